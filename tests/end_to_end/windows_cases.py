#!/usr/bin/env python3
"""The Windows build under Wine: usage: windows_cases.py SEARCH.exe CASES [EXPLORE.exe EXPLORE]

Every recorded dialogue must come out byte for byte once CRLF is read as LF: Windows text
mode ends lines with CRLF, as the platform's console programs do. A full standard output
must end with status 1 and the message. Where the explorer was built, its figures must be
those of the native build (EXPLORE), since its random source and sums are the same.
Wine's prefix goes in a scratch folder of its own.

Now and then, on a fresh machine, Wine fails to start a program at all: a failed status,
and not a byte on either stream. Neither program can end so (each writes before anything
else, or says on standard error why it could not), so such a run is Wine's, and is tried
again.
"""
import os
import pathlib
import subprocess
import sys
import tempfile

TIMEOUT = 120  # Wine's first start sets up its prefix, which takes seconds
STARTS = 3


def wine(program, *arguments, stdin=None, stdout=subprocess.PIPE):
    for start in range(1, STARTS + 1):
        if stdin is not None:
            stdin.seek(0)
        run = subprocess.run(["wine", program, *arguments], stdin=stdin, stdout=stdout,
                             stderr=subprocess.PIPE, timeout=TIMEOUT, check=False)
        if run.returncode == 0 or run.stdout or run.stderr:
            return run
        print(f"    (Wine did not start {pathlib.Path(program).name}, try {start} of {STARTS})")
    return run


def check(name, failures):
    print(f"{name:40} {'ok' if not failures else 'FAILED'}")
    for failure in failures:
        print(f"    {failure}")
    return not failures


def recorded_case(program, case):
    with open(case.with_suffix(".in"), "rb") as typed:
        run = wine(program, stdin=typed)
    expected = case.with_suffix(".out").read_bytes()
    failures = []
    if run.stdout.replace(b"\r\n", b"\n") != expected:
        failures.append(f"stdout differs:\n expected {expected!r}\n got      {run.stdout!r}")
    if b"\n" in run.stdout.replace(b"\r\n", b""):
        failures.append("a line ends in LF alone")
    if run.returncode != 0:
        failures.append(f"exit status {run.returncode}: {run.stderr!r}")
    return check(f"dialogue {case.name}", failures)


def full_output(program, cases):
    with open(cases / "console-example.in", "rb") as typed, open("/dev/full", "wb") as full:
        run = wine(program, stdin=typed, stdout=full)
    message = b"transposition-search: write error: No space left on device"
    failures = []
    if run.returncode != 1:
        failures.append(f"exit status {run.returncode}, expected 1")
    if run.stderr.replace(b"\r\n", b"\n") != message + b"\n":
        failures.append(f"standard error {run.stderr!r}, expected {message!r}")
    return check("standard output full", failures)


def explorer_matches_native(windows, native):
    arguments = ["--runs", "300", "--accesses", "200", "--size", "9", "--threads", "2"]
    run = wine(windows, *arguments)
    expected = subprocess.run([native, *arguments], capture_output=True, timeout=TIMEOUT,
                              check=True).stdout
    failures = []
    if run.returncode != 0 or run.stdout.replace(b"\r\n", b"\n") != expected:
        failures.append(f"status {run.returncode}, output:\n{run.stdout.decode()}\n"
                        f"native:\n{expected.decode()}")
    return check("explorer's figures as on Linux", failures)


def main():
    search, cases = sys.argv[1], pathlib.Path(sys.argv[2])
    with tempfile.TemporaryDirectory() as prefix:
        os.environ.update(WINEPREFIX=prefix, WINEDEBUG="-all")
        subprocess.run(["wineboot", "--init"], capture_output=True, timeout=TIMEOUT, check=False)
        # The prefix is ready once the services wineboot started have stopped and their
        # server with them.
        subprocess.run(["wineserver", "--wait"], capture_output=True, timeout=TIMEOUT,
                       check=False)
        results = [recorded_case(search, case.with_suffix(""))
                   for case in sorted(cases.glob("*.in"))]
        results.append(full_output(search, cases))
        if len(sys.argv) == 5:
            results.append(explorer_matches_native(sys.argv[3], sys.argv[4]))
    return 0 if all(results) else 1


if __name__ == "__main__":
    sys.exit(main())
