#!/usr/bin/env python3
"""The explorer's findings as JSON, read back with Python's own reader and held to the table
on standard output: usage: explore_json.py PROGRAM CASES_DIR CASE"""
import json
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
GOLDEN = os.path.join(HERE, "explore-console-example.json")


def run(program, *arguments, stdin=None):
    return subprocess.run([program, *arguments], capture_output=True, timeout=120, check=False,
                          input=stdin)


def expect(condition, message):
    if not condition:
        raise AssertionError(message)


def explored(program, *arguments, stdin=None):
    """The table on standard output, and the JSON written beside it, as bytes and read."""
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "findings.json")
        result = run(program, *arguments, "--json", path, stdin=stdin)
        expect(result.returncode == 0, result.stderr.decode())
        with open(path, "rb") as file:
            written = file.read()
    return result, written, json.loads(written.decode("utf-8"))


def cells(line):
    """A table line's label and cells: words one space apart, cells at least two apart."""
    return re.findall(r"\S+(?: \S+)*", line)


def console_example_replay_is_the_golden_file(program, cases):
    with open(os.path.join(cases, "console-example.in"), "rb") as typed:
        _, written, _ = explored(program, "--replay", "-", stdin=typed.read())
    with open(GOLDEN, "rb") as file:
        golden = file.read()
    expect(written == golden, f"the JSON differs from {GOLDEN}:\n{written.decode()}")
    expect(json.loads(golden.decode("utf-8"))["rows"][-1]["kind"] == "proven",
           "the golden file reads as JSON")


# Settings whose JSON is held to their table: every kind of row and cell, a note that
# goes on under another, bounds of the best possible, and a replay's warnings.
SETTINGS = [
    (["--runs", "300", "--accesses", "50"], None),
    (["--size", "25", "--runs", "20", "--accesses", "10"], None),
    (["--pattern", "phases", "--working-set", "2", "--phase-length", "10", "--runs", "50",
      "--accesses", "100"], None),
    (["--pattern", "geometric", "--size", "3", "--runs", "100", "--accesses", "20"], None),
    (["--pattern", "alternate", "--accesses", "30"], None),
    (["--replay", "-"], b"7\n7\n12\n0\n"),
    (["--replay", "-", "--size", "30"],
     "".join(f"{(step * step + step // 7) % 30 + 1}\n" for step in range(3000)).encode()),
    (["--replay", "-"], b"3 zero 12 x 4.5 99 -1 7\n5 5\n"),
    (["--runs", "200", "--accesses", "50", "--compare", "all"], None),
    (["--pattern", "adversary", "--against", "timestamp", "--accesses", "40", "--compare", "all"],
     None),
    (["--replay", "-", "--compare", "all"], b"3 4 5 3 3 9 1\n"),
]


def figure(text, places=3):
    return f"{float(text):.{places}f}"


def check_cell(cell, text, where):
    expect(cell["text"] == text, f"{where}: {cell['text']!r}, the table shows {text!r}")
    shown = text.removeprefix("≤ ").removeprefix("never above ").removesuffix(" (limit)")
    if "value" in cell:
        mean = shown.split(" ± ")[0]
        places = len(mean.partition(".")[2])
        expect(figure(cell["value"], places) == mean, f"{where}: value {cell['value']} vs {text!r}")
    if "half_width" in cell:
        expect(figure(cell["half_width"]) == shown.split(" ± ")[1], f"{where}: {cell} vs {text!r}")
    if "low" in cell:
        expect(f"{figure(cell['low'])} to {figure(cell['high'])}" == shown, f"{where}: {cell}")
    expect(cell.get("at_most", False) == text.startswith("≤ "), f"{where}: {cell}")
    expect(cell.get("limit", False) == text.endswith(" (limit)"), f"{where}: {cell}")
    if "settled" in cell:
        expect(text == ("yes" if cell["settled"] else "not yet"), f"{where}: {cell}")
    expect(("none" in cell) == (text in ("none", "not computed", "no ceiling")), f"{where}: {cell}")


def figures_equal_the_tables_cells(program, _cases):
    for arguments, stdin in SETTINGS:
        result, _, found = explored(program, *arguments, stdin=stdin)
        expect(found["format"] == "transposition-explore findings" and found["version"] == 1,
               found)
        lines = result.stdout.decode().splitlines()
        expect(found["title"] == lines[0], f"{arguments}: {found['title']!r}")
        table = lines[2:lines.index("", 2)]
        expect(cells(table[0]) == [found["row_header"], *[rule["name"] for rule in found["rules"]]],
               table[0])
        expect(len(found["rows"]) == len(table) - 1, f"{arguments}: {len(found['rows'])} rows")
        for row, line in zip(found["rows"], table[1:]):
            label, *shown = cells(line)
            expect(row["label"] == label, f"{arguments}: {row['label']!r} vs {label!r}")
            expect((row["kind"] == "checkpoint") == label.isdigit(), f"{arguments}: {row}")
            expect(row.get("search", int(label) if label.isdigit() else None) ==
                   (int(label) if label.isdigit() else None), f"{arguments}: {row}")
            compared = 8 if "--compare" in arguments else 5
            expect(len(row["cells"]) == len(shown) == len(found["rules"]) == compared,
                   f"{arguments}: {line}")
            for cell, text in zip(row["cells"], shown):
                check_cell(cell, text, f"{arguments} {label}")
        # The notes under the table are the JSON's, in order, each its label and its text:
        # no word lost or moved between label and text.
        notes = " ".join(" ".join(lines[lines.index("", 2) + 1:]).split())
        expect(" ".join(f"{note['label']}: {note['text']}" for note in found["notes"]) == notes,
               f"{arguments}: {found['notes']}\nvs {notes}")
        for note in found["notes"]:
            expect(all(kind in {row["kind"] for row in found["rows"]} for kind in note["rows"]),
                   note)
        warnings = [f"transposition-explore: {w['source']}: {w['text']}"
                    for w in found["warnings"]]
        expect(warnings == result.stderr.decode().splitlines(), f"{arguments}: {warnings}")
        for w in found["warnings"]:
            # A count for how many more were skipped, and for nothing else.
            expect(w["kind"] in ("skipped", "skipped-more"), w)
            expect(("count" in w) == (w["kind"] == "skipped-more"), w)
            expect("count" not in w or w["text"].startswith(f"{w['count']} more "), w)
        if "replay" in found["settings"]:
            # One replay, one name: the settings say what the warnings say.
            named = found["settings"]["replay"]["source"]
            expect(all(w["source"] == named for w in found["warnings"]),
                   f"{arguments}: {named!r} vs {found['warnings']}")
        best = found["best_possible"]
        expect(best["kind"] in ("exact", "bounds", "per-run-exact", "per-run-lower-bound"), best)
        if best["kind"] == "exact":
            expect(f"best possible is {best['value']}," in notes, f"{arguments}: {best}")
        if best["kind"] == "bounds":
            expect(f"between {best['lower']} (" in notes and f"and {best['upper']} (" in notes,
                   f"{arguments}: {best}")
            expect(best["why"] in ("not-sought", "bound-unreachable", "search-stopped"), best)


def the_trace_equals_the_traced_table(program, _cases):
    result, _, found = explored(program, "--replay", "-", "--trace", "10",
                                stdin=b"3 3\n3 zero 12\n10\n")
    lines = result.stdout.decode().splitlines()
    expect(found["title"] == lines[0] and "rows" not in found, found)
    rows = [line.split() for line in lines[4:lines.index("", 4)]]
    expect(len(found["trace"]) == len(rows) == 4, found["trace"])
    for search, row in zip(found["trace"], rows):
        shown = [search["search"], search["number"]]
        for rule in search["rules"]:
            shown += [rule["position"], rule["total"]]
        best = search["best_possible"]
        shown += [best["position"], best["total"], *best["arrangement"]]
        expect([str(figure) for figure in shown] == row, f"{search} vs {row}")
    expect(found["best_possible"] == {"kind": "exact", "value": 19, "how": "agreeing-pairs"},
           found["best_possible"])
    expect([warning["kind"] for warning in found["warnings"]] == ["skipped", "skipped"],
           found["warnings"])


def strings_are_escaped(program, _cases):
    # A replay's file name goes into the JSON as it is: quotes, a backslash, a tab, a
    # control character and a character beyond ASCII must all read back the same.
    with tempfile.TemporaryDirectory() as folder:
        name = os.path.join(folder, 'say "7"\\\t\x01±.txt')
        with open(name, "w") as file:
            file.write("7 7 zero\n")
        _, written, found = explored(program, "--replay", name, "--size", "12")
    expect(found["settings"]["replay"]["source"] == name, found["settings"])
    expect(found["warnings"][0]["source"] == name, found["warnings"])
    expect(b"\\u0001" in written and b"\\t" in written, written)


def unwritable_json_is_an_error(program, _cases):
    with tempfile.TemporaryDirectory() as folder:
        missing = os.path.join(folder, "no", "findings.json")
        for arguments, path, reason in [
            (["--runs", "10", "--accesses", "10"], "/dev/full", "No space left on device"),
            (["--runs", "10", "--accesses", "10"], missing, "No such file or directory"),
            (["--trace", "5"], "/dev/full", "No space left on device"),
        ]:
            result = run(program, *arguments, "--json", path)
            expect(result.returncode == 1, f"{arguments} {path}: exit status {result.returncode}")
            said = f"transposition-explore: cannot write {path}: {reason}\n"
            expect(result.stderr.decode() == said, result.stderr)


CASES = {case.__name__: case for case in [
    console_example_replay_is_the_golden_file, figures_equal_the_tables_cells,
    the_trace_equals_the_traced_table, strings_are_escaped, unwritable_json_is_an_error,
]}

if __name__ == "__main__":
    CASES[sys.argv[3]](sys.argv[1], sys.argv[2])
    print(f"{sys.argv[3]}: ok")
