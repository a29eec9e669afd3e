#!/usr/bin/env python3
"""The explorer's command line, driven as a person would: usage: explore_cli.py PROGRAM CASE"""
import os
import re
import signal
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
    expect(row(phases.stdout, "phase, first 1").split()[3:] and
           row(phases.stdout, "phase, rest").split()[2:], phases.stdout)
    alternate = run(program, "--pattern", "alternate")
    expect(alternate.returncode == 0, alternate.stderr)
    expect(alternate.stdout.startswith("Position of the searched number (0 = front), one run;"),
           alternate.stdout)
    expect("deterministic, 11 numbers, 1 run of 1000 accesses" in alternate.stdout, alternate.stdout)
    expect("±" not in alternate.stdout, "one run has no confidence intervals")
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
    lines = result.stdout.splitlines()
    rows = [line.split() for line in lines[4:8]]
    # 3 starts at position 9 of the program's table, 10 at 10. Transposition moves 3 one
    # place a search; move-to-front and frequency count take it to the front at once; the
    # optimal order for these searches puts 3 first and 10 second. The best possible pays
    # 9 exchanges to bring 3 to the front before its first search, then 10 for 10 where
    # it stands: 19, less than any rule.
    arrangement = "3 11 1 7 5 8 2 9 4 6 10".split()
    expect(rows == [
        ["1", "3", "9", "9", "9", "9", "9", "9", "9", "9", "0", "0", "0", "9", *arrangement],
        ["2", "3", "8", "17", "0", "9", "0", "9", "9", "18", "0", "0", "0", "9", *arrangement],
        ["3", "3", "7", "24", "0", "9", "0", "9", "9", "27", "0", "0", "0", "9", *arrangement],
        ["4", "10", "10", "34", "10", "19", "10", "19", "10", "37", "1", "1", "10", "19", *arrangement],
    ], result.stdout)
    expect(lines[8:] == [
        "",
        "best possible: 19, exact: one optimal strategy, which before each search exchanges neighbours (1",
        "       each) into the arrangement shown and searches there.",
    ], result.stdout)


def a_replay_is_measured_against_the_best_possible(program):
    # The console example's searches: 7 twice, from the third place. Two exchanges bring 7
    # to the front, where both searches are free; transposition pays 2 and 1.
    result = run(program, "--replay", "-", stdin="7\n7\n12\n0\n")
    expect(result.returncode == 0, result.stderr)
    lines = result.stdout.splitlines()
    expect(lines[7:9] == [
        "cost                      3                2                2                4                0",
        "ratio                 1.500            1.000            1.000            2.000             none",
    ], result.stdout)
    expect("Here the best possible is 2, found by keeping" in result.stdout, result.stdout)

    # A million searches: the optimum is not sought, and the note says which figures are
    # given instead, and why.
    searches = "".join(f"{(step * step + step // 7) % 11 + 1}\n" for step in range(1_000_000))
    result = run(program, "--replay", "-", stdin=searches)
    expect(result.returncode == 0, result.stderr)
    ratio = next(line for line in result.stdout.splitlines() if line.startswith("ratio "))
    expect(re.fullmatch(r"ratio(\s+\d+\.\d{3} to \d+\.\d{3}){4}\s+none", ratio), ratio)
    note = " ".join(result.stdout.split())
    expect(re.search(r"Here it lies between \d+ \(the sum over every pair of numbers of the pair's"
                     r" own optimum\) and \d+ \([^)]+\), so each ratio lies between the two shown:"
                     r" not sought for 1000000 searches of 11 numbers", note), note)


def svg_of(path):
    namespace = "{http://www.w3.org/2000/svg}"
    root = ElementTree.parse(path).getroot()
    texts = [text.text for text in root.iter(f"{namespace}text")]
    dashes = sorted(line.get("stroke-dasharray")
                    for line in root.iter(f"{namespace}line") if line.get("stroke-dasharray"))
    bands = [polygon for polygon in root.iter(f"{namespace}polygon")
             if polygon.get("fill-opacity")]
    return root, namespace, texts, dashes, bands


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
        svg, namespace, texts, dashes, bands = svg_of(svg_path)
        expect(len(svg.findall(f".//{namespace}polyline")) == 5, "one line per rule")
        # Transposition's and move-to-front's exact lines, dashed, and their legend entry.
        # Frequency count's limit is the optimal order's value, on which a dotted line would
        # hide: a marker and a legend entry say so instead.
        expect(dashes == ["8 5"] * 3, dashes)
        expect("limit = optimal order" in texts and "limit, never reached" not in texts, texts)
        expect(len(bands) == 5 and "bands: 95% confidence" in texts, "bands wider than a pixel")
        unwritable = run(program, "--runs", "10", "--svg", os.path.join(folder, "no", "d.svg"))
        expect(unwritable.returncode == 1 and "cannot write" in unwritable.stderr, unwritable.stderr)


def charts_show_only_what_can_be_seen(program):
    with tempfile.TemporaryDirectory() as folder:
        svg_path = os.path.join(folder, "d.svg")
        # Bands of +-0.002 are thinner than a pixel: neither drawn nor named.
        thin = run(program, "--runs", "100000", "--accesses", "10", "--svg", svg_path)
        expect(thin.returncode == 0, thin.stderr)
        _, _, texts, _, bands = svg_of(svg_path)
        expect(not bands and "bands: 95% confidence" not in texts, texts)
        # One deterministic run: no bands, positions rather than means, a linear axis.
        alternate = run(program, "--pattern", "alternate", "--svg", svg_path)
        expect(alternate.returncode == 0, alternate.stderr)
        _, _, texts, dashes, bands = svg_of(svg_path)
        expect(not bands and "bands: 95% confidence" not in texts, texts)
        expect("position of the searched number (0 = front)" in texts, texts)
        expect("accesses so far" in texts and "exact long run" not in texts, texts)
        # Phases: a linear axis with a dashed line where each phase begins, in the legend.
        phases = run(program, "--pattern", "phases", "--runs", "200", "--svg", svg_path)
        expect(phases.returncode == 0, phases.stderr)
        _, _, texts, dashes, _ = svg_of(svg_path)
        expect(dashes.count("3 3") == 9 + 1 and "a new phase" in texts, dashes)
        logarithmic = run(program, "--pattern", "phases", "--runs", "200", "--x-axis", "log",
                          "--svg", svg_path)
        expect(logarithmic.returncode == 0, logarithmic.stderr)
        _, _, texts, dashes, _ = svg_of(svg_path)
        expect("accesses so far (logarithmic scale)" in texts and "3 3" not in dashes, texts)


# The chart for a class draws the same lines as the tool's, and says what they are in plain
# words: searches, not accesses; no sign a reader must know.
def the_chart_in_plain_words_draws_the_same(program):
    with tempfile.TemporaryDirectory() as folder:
        for settings in (["--runs", "200"], ["--pattern", "alternate"],
                         ["--pattern", "phases", "--runs", "200"]):
            charts = {}
            for words in ("tool", "plain"):
                path = os.path.join(folder, f"{words}.svg")
                result = run(program, *settings, "--svg", path, "--chart-words", words)
                expect(result.returncode == 0, result.stderr)
                root, namespace, texts, _, _ = svg_of(path)
                # The plot, not the key, whose entries sit lower where longer words wrap.
                drawn = [(element.tag, sorted(element.attrib.items())) for element in root.iter()
                         if element.tag in (f"{namespace}polyline", f"{namespace}circle",
                                            f"{namespace}line", f"{namespace}rect")
                         and float(element.get("x1", element.get("x", 0))) < 700]
                charts[words] = drawn, " ".join(texts)
            expect(charts["plain"][0] == charts["tool"][0], f"{settings}: the lines drawn differ")
            plain = charts["plain"][1]
            expect("searches so far" in plain and "access" not in plain, plain)
            expect("≤" not in plain and "mean position" not in plain, plain)


# Options that would have no effect with the others given: each refused, naming both.
REFUSED = [
    (["--pattern", "uniform", "--exponent", "2"], "--exponent", "--pattern zipf"),
    (["--ratio", "0.9"], "--ratio", "--pattern geometric"),
    (["--pattern", "zipf", "--working-set", "2"], "--working-set", "--pattern phases"),
    (["--phase-length", "50"], "--phase-length", "--pattern phases"),
    (["--pattern", "alternate", "--runs", "5"], "--runs", "--pattern alternate"),
    (["--pattern", "alternate", "--seed", "5"], "--seed", "--pattern alternate"),
    (["--pattern", "adversary", "--runs", "5"], "--runs", "--pattern adversary"),
    (["--pattern", "alternate", "--against", "timestamp"], "--against", "--pattern adversary"),
    (["--replay", "-", "--pattern", "phases"], "--pattern", "--replay"),
    (["--replay", "-", "--runs", "5"], "--runs", "--replay"),
    (["--replay", "-", "--accesses", "50"], "--accesses", "--replay"),
    (["--trace", "3", "--svg", "t.svg"], "--svg", "--trace"),
    (["--trace", "3", "--csv", "t.csv"], "--csv", "--trace"),
    (["--trace", "3", "--accesses", "50"], "--accesses", "--trace"),
    (["--x-axis", "linear"], "--x-axis", "--svg"),
    (["--chart-words", "plain"], "--chart-words", "--svg"),
]


def options_without_effect_are_refused(program):
    for arguments, option, other in REFUSED:
        result = run(program, *arguments, stdin="7\n")
        wrong_argument(result, option)
        expect(other in result.stderr, f"{arguments}: the line should name {other}")


def replay_is_read_as_typed_up_to_its_first_zero(program):
    typed = "3 3\n3 zero\n10 0 5 5 5\n"
    result = run(program, "--replay", "-", "--csv", "/dev/stdout", stdin=typed)
    expect(result.returncode == 0, result.stderr)
    expect("replay of - (4 numbers read, up to its first 0), 11 numbers, 1 run of 4 accesses"
           in result.stdout.splitlines()[0], result.stdout)
    expect(result.stderr == 'transposition-explore: standard input: line 2: "zero" is not a '
           'number from 1 to 11; skipped\n', result.stderr)
    binary = bytes(range(1, 256)) * 4 + b"\n7\n"
    noisy = subprocess.run([program, "--replay", "-"], input=binary, capture_output=True,
                           timeout=120, check=False)
    lines = noisy.stderr.decode("ascii").splitlines()
    expect(noisy.returncode == 0 and len(lines) == 6, lines)
    expect(lines[5].endswith("more tokens that are not numbers from 1 to 11 skipped"), lines)
    expect(all(32 <= byte < 127 or byte == 10 for byte in noisy.stderr), "escaped bytes only")


def unsettled_runs_are_flagged(program):
    with tempfile.TemporaryDirectory() as folder:
        csv_path = os.path.join(folder, "d.csv")
        result = run(program, "--exponent", "1.5", "--size", "20", "--runs", "2000",
                     "--csv", csv_path)
        expect(result.returncode == 0, result.stderr)
        expect(row(result.stdout, "settled").split()[1:4] == ["not", "yet", "yes"], result.stdout)
        with open(csv_path) as file:
            unsettled = [line for line in file if line.startswith("unsettled,")]
        expect(any(",transposition," in line for line in unsettled), unsettled)
    settled = run(program, "--runs", "2000")
    expect(row(settled.stdout, "settled").split()[1:3] == ["yes", "yes"], settled.stdout)


def groups(line):
    """The cells of a table line, as text and where each ends: a cell's words are one
    space apart, and cells are at least two spaces apart."""
    return [(match.group(), match.end()) for match in re.finditer(r"\S+(?: \S+)*", line)]


def the_table_fits_at_any_size(program):
    result = run(program, "--size", "1000", "--runs", "40", "--accesses", "300")
    expect(result.returncode == 0, result.stderr)
    lines = result.stdout.splitlines()
    table = lines[2:lines.index("", 2)]
    column_ends = [end for _, end in groups(table[0])[1:]]
    expect(len(column_ends) == 5, table[0])
    for line in table[1:]:
        cells = groups(line)
        # A label and a cell under every rule, each standing apart from its neighbours and
        # ending where its rule's name does: a blank cell would leave those after it under
        # the wrong rule for whoever reads the columns by their gaps.
        expect([end for _, end in cells[1:]] == column_ends, line)
    # The table ends with the last access; an interval only where the runs differ.
    expect([line.split()[0] for line in table[1:10]] == ["1", "2", "5", "10", "20", "50", "100",
                                                          "200", "300"], table)
    expect("±" not in table[1] and "±" not in row(result.stdout, "exact"), table)
    # Transposition has no exact value at this size, so neither overwork nor settling; the
    # static orders' overwork is the same in every run.
    overwork = [cell for cell, _ in groups(row(result.stdout, "overwork"))[1:]]
    expect(overwork[0] == "not computed" and all("±" in cell for cell in overwork[1:3]) and
           overwork[3:] == ["0.000", "0.000"], overwork)
    settled = [cell for cell, _ in groups(row(result.stdout, "settled"))[1:]]
    expect(settled[0] == "not computed" and settled[3:] == ["yes", "yes"], settled)


def a_long_run_says_how_long_and_ctrl_c_ends_it(program):
    # Ten million runs of a thousand searches: hours on one thread. The warning comes from
    # the first half second; a short run says nothing (default_run_prints_the_table).
    with subprocess.Popen([program, "--runs", "10000000", "--threads", "1"],
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True) as explorer:
        try:
            line = explorer.stderr.readline()
            expect(re.fullmatch(r"transposition-explore: this run will take about \d+ (s|min) more; "
                                r"Ctrl-C ends it\n", line), f"no warning of the time: {line!r}")
            explorer.send_signal(signal.SIGINT)
            expect(explorer.wait(timeout=10) == -signal.SIGINT, "Ctrl-C did not end the run")
        finally:
            explorer.kill()


CASES = {case.__name__: case for case in [
    a_long_run_says_how_long_and_ctrl_c_ends_it,
    default_run_prints_the_table, exact_row_says_not_computed_above_the_limit,
    patterns_with_memory_have_no_exact_values,
    wrong_arguments_get_one_line_and_status_two, help_and_version,
    trace_shows_every_rule_side_by_side, a_replay_is_measured_against_the_best_possible,
    csv_and_svg_are_written,
    charts_show_only_what_can_be_seen, options_without_effect_are_refused,
    replay_is_read_as_typed_up_to_its_first_zero, unsettled_runs_are_flagged,
    the_table_fits_at_any_size, the_chart_in_plain_words_draws_the_same,
]}

if __name__ == "__main__":
    CASES[sys.argv[2]](sys.argv[1])
    print(f"{sys.argv[2]}: ok")
