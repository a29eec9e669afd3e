#!/usr/bin/env python3
"""Counts the program's write calls on a batch run through a pipe: usage: write_count.py PROGRAM

Input that is all there when the program reads it never makes a read wait, so the only
writes due are one per location line (each is flushed at once) and one at the end.
"""
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile

from dialogue_texts import CLOSING, LOCATION

TURNS = 5000
SKIPPED = 77  # ctest's SKIP_RETURN_CODE for this test


def batch_input():
    """Hits, misses, signs and words, a few to a line, then 0 and the Enter of the close."""
    generator = random.Random(20261215)
    tokens = [generator.choice(["1", "2", "3", "5", "7", "+9", "10", "11", "12", "-4", "x"])
              for _ in range(TURNS)]
    lines = [" ".join(tokens[start:start + generator.randint(1, 4)])
             for start in range(0, TURNS, 4)]
    return ("\n".join(lines) + "\n0\n\n").encode()


def main():
    program = sys.argv[1]
    if shutil.which("strace") is None:
        print("strace is missing: apt-get install strace (scripts/test-all does)")
        return 1
    # A sandbox may forbid tracing altogether; then this count cannot be made here.
    probe = subprocess.run(["strace", "-qq", "-e", "trace=none", "true"], capture_output=True,
                           timeout=60, check=False)
    if probe.returncode != 0:
        # Where every test must run (the test command says so), a count not made fails.
        every = bool(os.environ.get("TS_EVERY_TEST"))
        print(f"{'failed' if every else 'skipped'}: strace cannot trace here: "
              f"{probe.stderr.decode().strip()}")
        return 1 if every else SKIPPED
    data = batch_input()
    # All of it waits in the pipe before the program starts, so no read can wait.
    assert len(data) < 65536, "the input must fit in a pipe's buffer"
    reader, writer = os.pipe()
    os.write(writer, data)
    os.close(writer)
    # LeakSanitizer cannot work under ptrace; the other tests look for leaks.
    environment = dict(os.environ, ASAN_OPTIONS="detect_leaks=0")
    with tempfile.NamedTemporaryFile(mode="r") as trace:
        run = subprocess.run(["strace", "-qq", "-e", "trace=write", "-o", trace.name, program],
                             stdin=reader, capture_output=True, timeout=60, check=False,
                             env=environment)
        os.close(reader)
        writes = sum(1 for line in trace if re.match(r"write\(1,", line))
    locations = run.stdout.count(LOCATION)
    print(f"{TURNS} turns, {locations} location lines, {writes} writes to standard output")
    failures = []
    if run.returncode != 0:
        failures.append(f"exit status {run.returncode}: {run.stderr!r}")
    if not run.stdout.endswith(CLOSING):
        failures.append(f"output ends {run.stdout[-100:]!r}")
    if writes != locations + 1:
        failures.append(f"{writes} writes, expected {locations} + 1")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
