#!/usr/bin/env python3
"""The performance document's generated tables parse and name the command that wrote them.

Usage: performance_document.py DOCUMENT

Each generated section must give its date and machine, the command that wrote it, and one
table whose rows all have the header's number of cells, with plain numbers in the columns
aligned as numbers. The checks are first tried on broken sections, each of which they must
refuse, so that a check that passes everything fails here. Nothing is measured.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "bench"))
import report  # noqa: E402  (found through the path just set)

GOOD = """<!-- generated: sample -->
### A sample

Measured 2026-01-01 00:00 UTC on a machine; load average 1.0 at the start.

Written by: `scripts/bench --turns 1000`

| | program | floor |
|---|---:|---:|
| wall time (s) | 1.740 | 1.490 |
| turns per second | 576,000 | -3 |
<!-- end of generated: sample -->
"""

# Each broken section, made from the good one, and the words the checks must say of it.
BROKEN = [
    (GOOD.replace("| 1.740 | 1.490 |", "| 1.740 |"), "row 1 has 2 cells for 3 columns"),
    (GOOD.replace("| 1.740 | 1.490 |", "| 1.740 | 1.490 | 2 |"), "row 1 has 4 cells for 3 columns"),
    (GOOD.replace("576,000", "576 k"), "'576 k' stands in a column of numbers"),
    (GOOD.replace("1.490", "1.74 s"), "'1.74 s' stands in a column of numbers"),
    (GOOD.replace("576,000", ""), "'' stands in a column of numbers"),
    (GOOD.replace("Written by: `scripts/bench --turns 1000`", "Written by hand"), "names no command"),
    (GOOD.replace("Measured 2026-01-01 00:00 UTC on", "Measured on"), "gives no date and machine"),
    (GOOD.replace("|---|---:|---:|", "|---|---:|"), "not a rule of 3 columns"),
    (GOOD.replace("<!-- end of generated: sample -->\n", ""), "no generated section"),
    (GOOD + "<!-- generated: stray -->\n", "markers do not pair up"),
    ("# Performance\n\nNo tables yet.\n", "no generated section"),
]


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.splitlines()[2])
    failures = []
    if report.check_document(GOOD):
        failures.append(f"the good sample is refused: {report.check_document(GOOD)}")
    for text, expected in BROKEN:
        faults = report.check_document(text)
        if not any(expected in fault for fault in faults):
            failures.append(f"a broken sample is not refused with {expected!r}; said: {faults}")
    with open(sys.argv[1]) as file:
        content = file.read()
    failures += [f"{sys.argv[1]}: {fault}" for fault in report.check_document(content)]
    for failure in failures:
        print(failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
