#!/usr/bin/env python3
"""Whole-program batch benchmark: the program against the floor of its own output.

Usage: batch_bench.py BUILD-DIR [--turns N] [--runs N] [--doc DOCUMENT --command COMMAND]

Generates a deterministic input of N turns (hits and misses, then a final 0), runs the built
program on it through pipes, and beside it the floor: a tiny program that writes the same
bytes with one write call per location line and one at the end, copying each chunk; and,
for comparison, a plain straightforward version of the dialogue. Prints wall time (median
of interleaved runs), turns per second, write calls, user-space instructions (callgrind)
at start-up and per turn, and max RSS, with each one's ratio to the floor. With --doc, the
table goes into the performance document too, naming COMMAND as what wrote it.
"""
import argparse
import os
import random
import re
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import time

import report

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "end_to_end"))
from dialogue_texts import LOCATION  # noqa: E402  (found through the path just set)

LOCATION_LINE = re.compile(re.escape(LOCATION) + rb"\d+\n")


def generate_input(path, turns, seed=20261215):
    """One number a line, as typed: three in four are hits, the rest misses of all kinds."""
    generator = random.Random(seed)
    misses = [12, 13, 40, 99, -1, -7, 2147483647]
    with open(path, "w") as file:
        for _ in range(turns):
            hit = generator.random() < 0.75
            file.write(f"{generator.randint(1, 11) if hit else generator.choice(misses)}\n")
        file.write("0\n\n")


def write_chunks(output_path, chunk_path):
    """Splits the output where the dialogue must flush: after each location line, and at
    the end. Returns the number of location lines."""
    with open(output_path, "rb") as file:
        output = file.read()
    ends = [match.end() for match in LOCATION_LINE.finditer(output)]
    location_lines = len(ends)
    ends.append(len(output))  # the closing message always comes last
    lengths = [end - start for start, end in zip([0, *ends], ends)]
    with open(chunk_path, "wb") as file:
        file.write(struct.pack(f"={len(lengths)}I", *lengths))
    return location_lines


def timed_pipe(command, stdin_path):
    """Wall time of `command < stdin_path | cat > /dev/null`."""
    with open(stdin_path, "rb") as stdin, open(os.devnull, "wb") as sink:
        start = time.perf_counter()
        producer = subprocess.Popen(command, stdin=stdin, stdout=subprocess.PIPE)
        consumer = subprocess.Popen(["cat"], stdin=producer.stdout, stdout=sink)
        producer.stdout.close()
        consumer.wait()
        producer.wait()
        return time.perf_counter() - start


def count_writes(command, stdin_path, workdir):
    trace = os.path.join(workdir, "strace.txt")
    with open(stdin_path, "rb") as stdin, open(os.devnull, "wb") as sink:
        subprocess.run(["strace", "-f", "-e", "trace=write", "-o", trace, *command],
                       stdin=stdin, stdout=sink, check=True)
    with open(trace) as file:
        return sum(1 for line in file if re.search(r"\bwrite\(1,", line))


def instructions(command, stdin_path, workdir):
    """User-space instructions from start to exit, counted by callgrind."""
    out = os.path.join(workdir, "callgrind.out")
    with open(stdin_path, "rb") as stdin, open(os.devnull, "wb") as sink:
        run = subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}",
                              *command], stdin=stdin, stdout=sink, stderr=subprocess.PIPE,
                             check=True, text=True)
    return int(re.search(r"Collected : (\d+)", run.stderr).group(1))


def max_rss_kb(launcher, command, stdin_path, workdir):
    report = os.path.join(workdir, "rss.txt")
    with open(stdin_path, "rb") as stdin, open(os.devnull, "wb") as sink:
        subprocess.run([launcher, report, *command], stdin=stdin, stdout=sink, check=True)
    with open(report) as file:
        return int(file.read())


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", help="the build folder, e.g. build/default")
    parser.add_argument("--turns", type=int, default=1_000_000)
    parser.add_argument("--runs", type=int, default=7, help="timed runs of each, interleaved")
    parser.add_argument("--doc", help="the performance document to write the table into")
    parser.add_argument("--command", default="scripts/bench", help="what to name as the table's writer")
    arguments = parser.parse_args()
    for tool in ("strace", "valgrind"):
        if not shutil.which(tool):
            sys.exit(f"batch_bench.py: needs {tool}")
    program = [os.path.join(arguments.build, "src", "transposition-search")]
    plain = [os.path.join(arguments.build, "bench", "plain-dialogue")]
    floor_binary = os.path.join(arguments.build, "bench", "floor")
    launcher = os.path.join(arguments.build, "tests", "max-rss")

    with tempfile.TemporaryDirectory() as work:
        def path(name):
            return os.path.join(work, name)

        def floor_for(input_path, tag):
            """Runs the program once for its output, and returns the floor's command for it."""
            with open(input_path, "rb") as stdin, open(path(tag + ".out"), "wb") as out:
                subprocess.run(program, stdin=stdin, stdout=out, check=True)
            location_lines = write_chunks(path(tag + ".out"), path(tag + ".chunks"))
            return [floor_binary, path(tag + ".out"), path(tag + ".chunks")], location_lines

        generate_input(path("million.in"), arguments.turns)
        generate_input(path("small.in"), 20_000)
        with open(path("zero.in"), "w") as file:
            file.write("0\n\n")
        floor, location_lines = floor_for(path("million.in"), "million")
        floor_small, _ = floor_for(path("small.in"), "small")
        floor_zero, _ = floor_for(path("zero.in"), "zero")

        outputs = set()
        for command in (program, plain, floor):
            with open(path("million.in"), "rb") as stdin:
                outputs.add(subprocess.run(command, stdin=stdin, stdout=subprocess.PIPE,
                                           check=True).stdout)
        identical = len(outputs) == 1

        # Each command with its inputs: the million turns, 20,000 turns, and "0" alone.
        commands = {"program": (program, program, program),
                    "plain": (plain, plain, plain),
                    "floor": (floor, floor_small, floor_zero)}
        times = {name: [] for name in commands}
        for _ in range(arguments.runs):
            for name, (million, _, _) in commands.items():
                times[name].append(timed_pipe(million, path("million.in")))
        wall = {name: statistics.median(values) for name, values in times.items()}
        writes, start_up, per_turn, rss = {}, {}, {}, {}
        for name, (million, small, zero) in commands.items():
            writes[name] = count_writes(million, path("million.in"), work)
            start_up[name] = instructions(zero, path("zero.in"), work)
            per_turn[name] = (instructions(small, path("small.in"), work) - start_up[name]) / 20_000
            rss[name] = max_rss_kb(launcher, million, path("million.in"), work)

    turns = arguments.turns
    print(f"input: {turns:,} turns + the final 0; {location_lines:,} location lines;"
          f" the three outputs identical: {'yes' if identical else 'NO'}")
    print(f"{'':38}{'program':>12}{'plain':>12}{'floor':>12}{'program/floor':>15}"
          f"{'plain/floor':>13}")
    rows = [
        ("wall time, median of %d (s)" % arguments.runs, wall, "{:.3f}"),
        ("turns per second", {k: turns / v for k, v in wall.items()}, "{:,.0f}"),
        ("write calls", writes, "{:,}"),
        ("instructions, start-up to exit on 0", start_up, "{:,}"),
        ("instructions per turn", per_turn, "{:,.0f}"),
        ("max RSS (KB)", rss, "{:,}"),
    ]
    for label, values, form in rows:
        cells = "".join(f"{form.format(values[name]):>12}" for name in ("program", "plain", "floor"))
        print(f"{label:38}{cells}{values['program'] / values['floor']:>15.2f}"
              f"{values['plain'] / values['floor']:>13.2f}")
    print(f"mandated minimum of write calls: {location_lines + 1:,}")
    if arguments.doc:
        names = ("program", "plain", "floor")
        table = {"header": ["", "program", "plain version", "floor"], "numeric": [False, True, True, True],
                 "rows": [[label, *(form.format(values[name]) for name in names)]
                          for label, values, form in rows]}
        table["rows"].append(["write calls mandated (one per location line + 1)", *[f"{location_lines + 1:,}"] * 3])
        text = report.section_text(
            "batch", f"The program through a pipe: {turns:,} turns", arguments.command,
            report.machine(arguments.build), table,
            f"Three in four turns are hits, one number a line. Wall time is the median of "
            f"{arguments.runs} runs of each, interleaved; instructions are user-space instructions "
            f"counted by callgrind: start-up to exit on \"0\" and Enter, and per turn from a "
            f"20,000-turn run less the \"0\" run. The three outputs are identical: "
            f"{'yes' if identical else 'NO'}.")
        report.write_section(arguments.doc, "batch", text)
    return 0 if identical else 1


if __name__ == "__main__":
    sys.exit(main())
