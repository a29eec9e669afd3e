#!/usr/bin/env python3
"""The explorer's peak memory against its runs: 10^3, 10^5 and 10^7 runs of 10 searches.

Usage: explore_memory.py BUILD-DIR [--accesses N] [--threads N]

Runs the built transposition-explore under the project's max-rss helper and prints each
run's wall time and peak resident memory, which should be the same at every count of runs.
10 searches a run keep ten million runs to some tens of seconds; the memory a run's sums
take grows with the searches, not with the runs. One thread, as the page has.
"""
import argparse
import os
import subprocess
import tempfile
import time

RUNS = [1000, 100000, 10000000]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--accesses", type=int, default=10)
    parser.add_argument("--threads", type=int, default=1)
    arguments = parser.parse_args()
    launcher = os.path.join(arguments.build, "tests", "max-rss")
    program = os.path.join(arguments.build, "tools", "explore", "transposition-explore")
    print(f"transposition-explore, {arguments.accesses} searches a run, "
          f"{arguments.threads} thread(s): peak memory (max RSS) against the runs")
    for runs in RUNS:
        with tempfile.NamedTemporaryFile(mode="r") as report:
            start = time.perf_counter()
            subprocess.run([launcher, report.name, program, "--runs", str(runs), "--accesses",
                            str(arguments.accesses), "--threads", str(arguments.threads)],
                           stdout=subprocess.DEVNULL, check=True)
            seconds = time.perf_counter() - start
            peak_mb = int(report.read()) / 1024
        print(f"  {runs:>10,} runs  {seconds:7.2f} s  max RSS {peak_mb:6.1f} MB")


if __name__ == "__main__":
    main()
