#!/usr/bin/env python3
"""Feeds one recorded case to the program through pipes: exact stdout, empty stderr, status 0.

Usage: pipe_case.py PROGRAM [ARGUMENT...] CASE, where CASE is a case's path without .in/.out.
"""
import subprocess
import sys


def main() -> int:
    command, case = sys.argv[1:-1], sys.argv[-1]
    with open(case + ".in", "rb") as typed, open(case + ".out", "rb") as expected_file:
        expected = expected_file.read()
        run = subprocess.run(command, stdin=typed, capture_output=True, timeout=60, check=False)
    failures = []
    if run.stdout != expected:
        failures.append(f"stdout differs:\n expected {expected!r}\n got      {run.stdout!r}")
    if run.stderr:
        failures.append(f"stderr is not empty: {run.stderr!r}")
    if run.returncode != 0:
        failures.append(f"exit status {run.returncode}, expected 0")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
