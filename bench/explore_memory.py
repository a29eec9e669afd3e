#!/usr/bin/env python3
"""The explorer's peak memory against its runs: 10^3, 10^5 and 10^7 runs of 10 searches.

Usage: explore_memory.py BUILD-DIR [--accesses N] [--threads N] [--doc DOCUMENT --command COMMAND]

Runs the built transposition-explore under the project's max-rss helper and prints each
run's wall time and peak resident memory, which should be the same at every count of runs.
10 searches a run keep ten million runs to some tens of seconds; the memory a run's sums
take grows with the searches, not with the runs. One thread, as the page has. With --doc, the
table goes into the performance document too, naming COMMAND as what wrote it.
"""
import argparse
import os
import subprocess
import tempfile
import time

import report

RUNS = [1000, 100000, 10000000]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--accesses", type=int, default=10)
    parser.add_argument("--threads", type=int, default=1)
    parser.add_argument("--doc", help="the performance document to write the table into")
    parser.add_argument("--command", default="scripts/bench", help="what to name as the table's writer")
    arguments = parser.parse_args()
    launcher = os.path.join(arguments.build, "tests", "max-rss")
    program = os.path.join(arguments.build, "tools", "explore", "transposition-explore")
    print(f"transposition-explore, {arguments.accesses} searches a run, "
          f"{arguments.threads} thread(s): peak memory (max RSS) against the runs")
    rows = []
    for runs in RUNS:
        with tempfile.NamedTemporaryFile(mode="r") as measured:
            start = time.perf_counter()
            subprocess.run([launcher, measured.name, program, "--runs", str(runs), "--accesses",
                            str(arguments.accesses), "--threads", str(arguments.threads)],
                           stdout=subprocess.DEVNULL, check=True)
            seconds = time.perf_counter() - start
            peak_mb = int(measured.read()) / 1024
        print(f"  {runs:>10,} runs  {seconds:7.2f} s  max RSS {peak_mb:6.1f} MB")
        rows.append([f"{runs:,}", f"{seconds:.2f}", f"{peak_mb:.1f}"])
    if arguments.doc:
        table = {"header": ["runs", "wall time (s)", "max RSS (MB)"], "numeric": [True, True, True], "rows": rows}
        text = report.section_text(
            "explore-memory", f"The explorer's peak memory against its runs, {arguments.accesses} searches a run",
            arguments.command, report.machine(arguments.build), table,
            f"`transposition-explore --runs N --accesses {arguments.accesses} --threads {arguments.threads}` "
            "under the project's max-rss helper. The memory should be the same at every count of runs.")
        report.write_section(arguments.doc, "explore-memory", text)


if __name__ == "__main__":
    main()
