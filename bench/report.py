#!/usr/bin/env python3
"""Writes a benchmark's table into the performance document, between generated markers.

Usage: report.py DOCUMENT --section NAME --title TITLE --command COMMAND [--build DIR]
                 [--also TEXT] [--note TEXT] (--table FILE | --google-benchmark FILE)

A section is replaced where its markers already stand, and added at the end where they do
not, so that the prose around it stays as written and a figure changes only by measuring it
again. Each section carries the date, the machine (processor, cores, system, compiler, and
the load at the time, for a machine shared with other work) and the command that measured it.

--table FILE is JSON: {"header": [...], "numeric": [false, true, ...], "rows": [[...], ...]},
every cell already formatted; a numeric column holds plain numbers (units go in the header).
--google-benchmark FILE is Google Benchmark's own JSON output (--benchmark_format=json).
The same module gives the checks that the document's test applies (check_document).
"""
import argparse
import datetime
import json
import math
import os
import platform
import re
import subprocess
import sys

NUMBER = re.compile(r"^-?\d{1,3}(,\d{3})*(\.\d+)?$|^-?\d+(\.\d+)?$")
BEGIN = "<!-- generated: {} -->"
END = "<!-- end of generated: {} -->"
SECTION = re.compile(r"<!-- generated: ([\w-]+) -->\n(.*?)<!-- end of generated: \1 -->\n", re.S)
COMMAND_LINE = re.compile(r"^Written by: `([^`]+)`$", re.M)
MEASURED_LINE = re.compile(r"^Measured \d{4}-\d{2}-\d{2} \d{2}:\d{2} UTC on .+$", re.M)


def processor():
    try:
        with open("/proc/cpuinfo") as file:
            for line in file:
                if line.startswith("model name"):
                    return line.split(":", 1)[1].strip()
    except OSError:
        pass
    return platform.processor() or platform.machine()


def system():
    try:
        with open("/etc/os-release") as file:
            fields = dict(line.rstrip("\n").split("=", 1) for line in file if "=" in line)
        name = fields.get("PRETTY_NAME", "").strip('"')
    except OSError:
        name = ""
    return f"{name or platform.system()}, {platform.system()} {platform.release()}"


def compiler(build):
    """The C++ compiler the build folder was configured with, as it names itself."""
    try:
        with open(os.path.join(build, "CMakeCache.txt")) as file:
            cache = file.read()
        path = re.search(r"^CMAKE_CXX_COMPILER:\w+=(.+)$", cache, re.M).group(1)
        version = subprocess.run([path, "--version"], capture_output=True, text=True, check=True)
        return version.stdout.splitlines()[0]
    except (OSError, AttributeError, subprocess.CalledProcessError, IndexError):
        return None


def machine(build=None, also=()):
    load = os.getloadavg()[0]
    parts = [processor(), f"{os.cpu_count()} cores", system()]
    if build and compiler(build):
        parts.append(compiler(build))
    parts.extend(also)
    return f"{', '.join(parts)}; load average {load:.1f} at the start (the machine shared with other work)"


def markdown_table(table):
    header, numeric, rows = table["header"], table["numeric"], table["rows"]
    if len(numeric) != len(header):
        raise ValueError("numeric must say, for each column of the header, whether it holds numbers")
    for row in rows:
        if len(row) != len(header):
            raise ValueError(f"row {row} has {len(row)} cells for {len(header)} columns")
        for cell, is_number in zip(row, numeric):
            if is_number and not NUMBER.match(str(cell)):
                raise ValueError(f"{cell!r} stands in a column of numbers")
    lines = ["| " + " | ".join(header) + " |",
             "|" + "|".join("---:" if is_number else "---" for is_number in numeric) + "|"]
    lines += ["| " + " | ".join(str(cell) for cell in row) + " |" for row in rows]
    return "\n".join(lines)


def figure(value):
    """A measured value to four significant digits, as a plain number (no exponent)."""
    if value == 0:
        return "0"
    decimals = max(0, 3 - math.floor(math.log10(abs(value))))
    return f"{value:,.{decimals}f}"


def google_benchmark_table(path):
    """One row a benchmark: its name, real and CPU time a call in its own unit, iterations."""
    with open(path) as file:
        report = json.load(file)
    rows = []
    for run in report["benchmarks"]:
        if run.get("run_type", "iteration") != "iteration":
            continue
        unit = run.get("time_unit", "ns")
        rows.append([f"`{run['name']}`", unit, figure(run["real_time"]), figure(run["cpu_time"]),
                     f"{run['iterations']:,}"])
    return {"header": ["benchmark", "unit", "real time", "CPU time", "iterations"],
            "numeric": [False, False, True, True, True], "rows": rows}


def section_text(name, title, command, machine_line, table, note=None):
    now = datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M")
    parts = [BEGIN.format(name), f"### {title}", "",
             f"Measured {now} UTC on {machine_line}.", "", f"Written by: `{command}`", "",
             markdown_table(table), ""]
    if note:
        parts += [note, ""]
    parts.append(END.format(name))
    return "\n".join(parts) + "\n"


def write_section(document, name, text):
    try:
        with open(document) as file:
            content = file.read()
    except FileNotFoundError:
        content = "# Performance\n\n"
    for found in SECTION.finditer(content):
        if found.group(1) == name:
            content = content[:found.start()] + text + content[found.end():]
            break
    else:
        content = content.rstrip("\n") + "\n\n" + text
    with open(document, "w") as file:
        file.write(content)


def check_document(content):
    """Every fault of the document's generated sections, as lines; none where all is well.
    A section with nothing between its markers has not been measured yet, and is let be."""
    faults = []
    sections = list(SECTION.finditer(content))
    if not sections:
        faults.append("no generated section")
    if content.count("<!-- generated:") != len(sections):
        faults.append("a generated section's markers do not pair up")
    for found in sections:
        name, body = found.group(1), found.group(2)
        if not body.strip():
            continue  # not measured yet: its command, named beside it, writes it
        if not COMMAND_LINE.search(body):
            faults.append(f"{name}: names no command that wrote it (Written by: `...`)")
        if not MEASURED_LINE.search(body):
            faults.append(f"{name}: gives no date and machine (Measured YYYY-MM-DD HH:MM UTC on ...)")
        table = [line for line in body.splitlines() if line.startswith("|")]
        if len(table) < 3:
            faults.append(f"{name}: holds no table with a row")
            continue
        cells = [[cell.strip() for cell in line.strip().strip("|").split("|")] for line in table]
        header, rule, rows = cells[0], cells[1], cells[2:]
        if len(rule) != len(header) or not all(re.fullmatch(r":?-{3,}:?", cell) for cell in rule):
            faults.append(f"{name}: the line under the header is not a rule of {len(header)} columns")
            continue
        for number, row in enumerate(rows, 1):
            if len(row) != len(header):
                faults.append(f"{name}: row {number} has {len(row)} cells for {len(header)} columns")
                continue
            for cell, align in zip(row, rule):
                if align.endswith(":") and not NUMBER.match(cell):
                    faults.append(f"{name}: row {number}: {cell!r} stands in a column of numbers")
    return faults


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("document")
    parser.add_argument("--section", required=True)
    parser.add_argument("--title", required=True)
    parser.add_argument("--command", required=True)
    parser.add_argument("--build")
    parser.add_argument("--also", action="append", default=[], help="more of the machine, e.g. a browser")
    parser.add_argument("--note")
    source = parser.add_mutually_exclusive_group(required=True)
    source.add_argument("--table")
    source.add_argument("--google-benchmark")
    arguments = parser.parse_args()
    if arguments.table:
        with open(arguments.table) as file:
            table = json.load(file)
    else:
        table = google_benchmark_table(arguments.google_benchmark)
    text = section_text(arguments.section, arguments.title, arguments.command,
                        machine(arguments.build, arguments.also), table, arguments.note)
    write_section(arguments.document, arguments.section, text)
    print(f"report.py: {arguments.section} written into {arguments.document}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
