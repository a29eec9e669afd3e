#!/usr/bin/env python3
"""The explorer's memory does not grow with its runs: usage: explore_memory.py MAX-RSS PROGRAM

A million runs must peak where a thousand do, give or take the pages they happen to touch.
Keeping every block's sums until the end, as the explorer once did, cost a million runs of
10 searches 9 MB more than a thousand, and ten million runs of 1000 searches 1.8 GB, more
than the page's 32-bit WebAssembly can hold.
"""
import subprocess
import sys
import tempfile

FLAT_MB = 2.0


def peak_mb(launcher, program, runs):
    with tempfile.NamedTemporaryFile(mode="r") as report:
        result = subprocess.run([launcher, report.name, program, "--runs", str(runs),
                                 "--accesses", "10", "--threads", "2"],
                                capture_output=True, text=True, timeout=110, check=False)
        if result.returncode != 0:
            raise AssertionError(f"{runs} runs: exit status {result.returncode}: {result.stderr}")
        return int(report.read()) / 1024


def main(launcher, program):
    few, many = (peak_mb(launcher, program, runs) for runs in (1000, 1000000))
    print(f"max RSS: 1,000 runs {few:.1f} MB, 1,000,000 runs {many:.1f} MB")
    if many > few + FLAT_MB:
        raise AssertionError(f"a million runs peaked {many - few:.1f} MB above a thousand, "
                             f"more than {FLAT_MB} MB: memory grows with the runs")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
