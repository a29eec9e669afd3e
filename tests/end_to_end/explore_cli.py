#!/usr/bin/env python3
"""The explorer's command line, driven as a person would: usage: explore_cli.py PROGRAM CASE"""
import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

RULES = ["transposition", "move-to-front", "frequency count", "start order", "optimal order"]


def run(program, *arguments, stdin=None):
    return subprocess.run([program, *arguments], capture_output=True, text=True, timeout=120,
                          check=False, input=stdin)


def expect(condition, message):
    if not condition:
        raise AssertionError(message)


def wrong_argument(run_result, name):
    expect(run_result.returncode == 2, f"exit status {run_result.returncode}, expected 2")
    lines = run_result.stderr.splitlines()
    expect(len(lines) == 1, f"expected one line on standard error, got {run_result.stderr!r}")
    expect(name in lines[0] and "--help" in lines[0], f"the line should name {name} and --help")
    expect(run_result.stdout == "", "nothing on standard output")


def default_run_prints_the_table(program):
    result = run(program, "--runs", "500")
    expect(result.returncode == 0, result.stderr)
    lines = result.stdout.splitlines()
    expect(lines[0].startswith("Mean position of the searched number (0 = front); zipf s=1, 11 numbers"),
           lines[0])
    expect(all(rule in lines[2] for rule in RULES), lines[2])
    expect([line.split()[0] for line in lines[3:13]] == ["1", "2", "5", "10", "20", "50", "100",
                                                         "200", "500", "1000"], result.stdout)
    expect([line.split()[0] for line in lines[13:16]] == ["long", "exact", "overwork"],
           result.stdout)
    # Frequency count's exact value is its limit, and says so.
    expect(lines[14].split()[3:5] == ["2.643", "(limit)"], lines[14])
    expect(result.stderr == "", "no progress bar when standard error is not a terminal")


def row(output, label):
    return next(line for line in output.splitlines() if line.startswith(label))


def exact_row_says_not_computed_above_the_limit(program):
    at_limit = run(program, "--size", "24", "--runs", "20", "--accesses", "10")
    expect(at_limit.returncode == 0, at_limit.stderr)
    expect(row(at_limit.stdout, "exact").split()[1] == "5.688", row(at_limit.stdout, "exact"))
    above = run(program, "--size", "25", "--runs", "20", "--accesses", "10")
    expect(above.returncode == 0, above.stderr)
    expect(row(above.stdout, "exact").split()[1:3] == ["not", "computed"], above.stdout)
    expect("transposition: not computed above 24 searched numbers" in above.stdout, above.stdout)


def patterns_with_memory_have_no_exact_values(program):
    phases = run(program, "--pattern", "phases", "--working-set", "2", "--phase-length", "10",
                 "--runs", "50", "--accesses", "100")
    expect(phases.returncode == 0, phases.stderr)
    expect("phases of 2 numbers, 10 searches each" in phases.stdout.splitlines()[0], phases.stdout)
    expect(row(phases.stdout, "exact").split()[1:] == ["none"] * 5, phases.stdout)
    expect("not independent draws" in phases.stdout and "overwork" not in phases.stdout,
           phases.stdout)
    alternate = run(program, "--pattern", "alternate", "--runs", "50")
    expect(alternate.returncode == 0, alternate.stderr)
    expect("deterministic, 11 numbers, 1 run of 1000 accesses" in alternate.stdout, alternate.stdout)
    expect(row(alternate.stdout, "long run").split()[2:] == ["10.000", "1.000", "0.500", "9.500",
                                                             "0.500"], alternate.stdout)
    wrong_argument(run(program, "--pattern", "phases", "--size", "4", "--working-set", "5"),
                   "--working-set")


def wrong_arguments_get_one_line_and_status_two(program):
    wrong_argument(run(program, "--bogus"), "--bogus")
    wrong_argument(run(program, "--size", "5000"), "--size")
    wrong_argument(run(program, "--pattern", "triangle"), "--pattern")
    wrong_argument(run(program, "--runs", "many"), "--runs")
    wrong_argument(run(program, "--replay", "/no/such/file"), "--replay")


def help_and_version(program):
    help_text = run(program, "--help")
    expect(help_text.returncode == 0 and "--trace" in help_text.stdout and "--svg" in help_text.stdout,
           help_text.stdout)
    version = run(program, "--version")
    expect(version.returncode == 0 and re.fullmatch(r"transposition-explore \d+\.\d+\.\d+\n",
                                                    version.stdout), version.stdout)


def trace_shows_every_rule_side_by_side(program):
    with tempfile.NamedTemporaryFile("w", suffix=".txt") as replay:
        replay.write("3 3\n3 zero 12\n10\n")
        replay.flush()
        result = run(program, "--replay", replay.name, "--trace", "10")
    expect(result.returncode == 0, result.stderr)
    expect(result.stderr.splitlines() == [
        f'transposition-explore: {replay.name}: line 2: "zero" is not a number from 1 to 11; skipped',
        f'transposition-explore: {replay.name}: line 2: "12" is not a number from 1 to 11; skipped',
    ], result.stderr)
    rows = [line.split() for line in result.stdout.splitlines()[4:]]
    # 3 starts at position 9 of the program's table, 10 at 10. Transposition moves 3 one
    # place a search; move-to-front and frequency count take it to the front at once; the
    # optimal order for these searches puts 3 first and 10 second.
    expect(rows == [
        ["1", "3", "9", "9", "9", "9", "9", "9", "9", "9", "0", "0"],
        ["2", "3", "8", "17", "0", "9", "0", "9", "9", "18", "0", "0"],
        ["3", "3", "7", "24", "0", "9", "0", "9", "9", "27", "0", "0"],
        ["4", "10", "10", "34", "10", "19", "10", "19", "10", "37", "1", "1"],
    ], result.stdout)


def csv_and_svg_are_written(program):
    with tempfile.TemporaryDirectory() as folder:
        csv_path, svg_path = os.path.join(folder, "d.csv"), os.path.join(folder, "d.svg")
        result = run(program, "--runs", "200", "--accesses", "100", "--csv", csv_path, "--svg", svg_path)
        expect(result.returncode == 0, result.stderr)
        with open(csv_path) as file:
            rows = file.read().splitlines()
        expect(rows[0] == "series,accesses,rule,mean,ci_low,ci_high", rows[0])
        series = [line.split(",")[0] for line in rows[1:]]
        expect(series.count("checkpoint") == 5 * 7 and series.count("long-run") == 5, rows)
        expect(series.count("exact") == 5 and series.count("overwork") == 5, rows)
        expect(series.count("curve") > 5 * 60, "some dozens of curve points a decade")
        svg = ElementTree.parse(svg_path).getroot()
        namespace = "{http://www.w3.org/2000/svg}"
        expect(len(svg.findall(f".//{namespace}polyline")) == 5, "one line per rule")
        dashes = [line.get("stroke-dasharray")
                  for line in svg.findall(f".//{namespace}line[@stroke-dasharray]")]
        # A dashed exact line per rule, frequency count's limit dotted; both in the legend.
        expect(sorted(dashes) == ["2 4"] * 2 + ["8 5"] * 5, dashes)
        unwritable = run(program, "--runs", "10", "--svg", os.path.join(folder, "no", "d.svg"))
        expect(unwritable.returncode == 1 and "cannot write" in unwritable.stderr, unwritable.stderr)


CASES = {case.__name__: case for case in [
    default_run_prints_the_table, exact_row_says_not_computed_above_the_limit,
    patterns_with_memory_have_no_exact_values,
    wrong_arguments_get_one_line_and_status_two, help_and_version,
    trace_shows_every_rule_side_by_side, csv_and_svg_are_written,
]}

if __name__ == "__main__":
    CASES[sys.argv[2]](sys.argv[1])
    print(f"{sys.argv[2]}: ok")
