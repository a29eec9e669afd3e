#!/usr/bin/env python3
"""Feeds the built program hostile input and hostile output, and checks how each run ends.

Usage: hostile_input.py MAX-RSS PROGRAM [--full] [CASE ...]
By default every case runs scaled down, as the test suite runs it. --full runs the sizes
that show the program stays flat (hundreds of MB, ten million turns). Each case prints its
wall time and max RSS, and fails if its peak memory is more than FLAT_MB above that of a
run with empty input: the program's memory must not grow with its input. Large inputs are
generated on the fly, never stored.
"""
import argparse
import os
import random
import signal
import subprocess
import sys
import tempfile
import threading
import time

from dialogue_texts import CLOSING, OPENING, PROMPT, START_LINE

# The whole dialogue when no number can be read: one turn, and the end of input ends it.
NOTHING_READ = OPENING + START_LINE + CLOSING
# A token that is not a number takes one turn of its own first.
ONE_BAD_TOKEN = OPENING + START_LINE + PROMPT + START_LINE + CLOSING
MB = 1 << 20
CHUNK = 1 << 16
KEEP = 4096  # bytes of output kept from each end
# The program's buffers are fixed, so any case peaks where an empty run does, give or take
# the pages it happens to touch. Keeping a 2 MB token (the scaled-down digit_token) would
# cost 2 MB or more above it.
FLAT_MB = 1.0


def repeated(pattern, size):
    """Yields size bytes of pattern, repeated, in chunks."""
    block = pattern * (CHUNK // len(pattern) + 1)
    while size > 0:
        yield block[:min(size, CHUNK)]
        size -= CHUNK


def random_bytes(size):
    """Any byte, NUL included, but the digit 0: no 0 can end the run before the input does."""
    generator = random.Random(20261215)
    while size > 0:
        yield generator.randbytes(min(size, CHUNK)).replace(b"0", b"\0")
        size -= CHUNK


def valid_turns(turns):
    """Hits and misses, ten a line, no 0: the end of input ends the loop."""
    line = b"7 3 12 5 11 -4 9 10 2 1\n"
    yield from repeated(line, turns // 10 * len(line))


class Run:
    """One run of the program: how it ended, what it wrote, its wall time and max RSS.

    stdin is a file object, or a function returning chunks to pipe in. With stdout left
    as a pipe, the output is read; a reader that quits early stops after reader_limit bytes.
    """

    launcher = None  # the max-rss program, which starts every run

    def __init__(self, argv, stdin, stdout=subprocess.PIPE, reader_limit=None):
        report = tempfile.NamedTemporaryFile(mode="r")
        argv = [*argv[:-1], Run.launcher, report.name, argv[-1]]
        start = time.monotonic()
        process = subprocess.Popen(argv, stdin=subprocess.PIPE if callable(stdin) else stdin,
                                   stdout=stdout, stderr=subprocess.PIPE)
        self.head, self.tail, self.size, self.stderr = b"", b"", 0, b""
        work = [(self._errors, process.stderr)]
        if callable(stdin):
            work.append((self._feed, process.stdin, stdin()))
        if stdout == subprocess.PIPE:
            work.append((self._drain, process.stdout, reader_limit))
        threads = [threading.Thread(target=job[0], args=job[1:]) for job in work]
        for thread in threads:
            thread.start()
        status = process.wait()
        for thread in threads:
            thread.join()
        self.seconds = time.monotonic() - start
        self.max_rss_mb = int(report.read() or 0) / 1024
        # The launcher exits with 128 + the signal that ended the program.
        self.status = status if status <= 128 else -(status - 128)

    @staticmethod
    def _feed(pipe, chunks):
        try:
            for chunk in chunks:
                pipe.write(chunk)
            pipe.close()
        except BrokenPipeError:  # the program may end before it has read everything
            pass

    def _drain(self, pipe, limit):
        while chunk := pipe.read1(CHUNK):
            if len(self.head) < KEEP:
                self.head += chunk[:KEEP - len(self.head)]
            self.tail = (self.tail + chunk)[-KEEP:]
            self.size += len(chunk)
            if limit is not None and self.size >= limit:
                break
        pipe.close()

    def _errors(self, pipe):
        self.stderr = pipe.read()


def expect(condition, message):
    if not condition:
        raise AssertionError(message)


def ends_normally(run, whole_output=None):
    expect(run.status == 0, f"exit status {run.status}, expected 0")
    expect(run.stderr == b"", f"standard error: {run.stderr!r}")
    if whole_output is not None:
        expect(run.size == len(whole_output) and run.head == whole_output,
               f"output {run.head[:300]!r}... ({run.size} bytes)")
    expect(run.tail.endswith(CLOSING), f"output ends {run.tail[-200:]!r}")
    return run


def fails_to_write(run, cause):
    expect(run.status == 1, f"exit status {run.status}, expected 1")
    line = f"transposition-search: write error: {cause}\n".encode()
    expect(run.stderr == line, f"standard error {run.stderr!r}, expected {line!r}")
    return run


def with_closed(program, stream):
    """Runs the program with a standard stream closed, which Popen itself cannot do."""
    return ["/bin/sh", "-c", f'exec "$@" {stream}>&-', "sh", program]


def digit_token(program, scale):
    return ends_normally(Run([program], lambda: repeated(b"1234567890", 200 * MB // scale)),
                         ONE_BAD_TOKEN)


def white_space(program, scale):
    return ends_normally(Run([program], lambda: repeated(b" \t\n\r\v\f", 200 * MB // scale)),
                         NOTHING_READ)


def random_input(program, scale):
    return ends_normally(Run([program], lambda: random_bytes(50 * MB // scale)))


def valid_input(program, scale):
    return ends_normally(Run([program], lambda: valid_turns(10_000_000 // scale)))


def stdin_closed(program, _):
    return ends_normally(Run(with_closed(program, 0), subprocess.DEVNULL), NOTHING_READ)


def stdin_empty(program, _):
    return ends_normally(Run([program], subprocess.DEVNULL), NOTHING_READ)


def stdin_directory(program, _):
    directory = os.open("/", os.O_RDONLY)
    try:
        return ends_normally(Run([program], directory), NOTHING_READ)
    finally:
        os.close(directory)


def stdout_closed(program, scale):
    return fails_to_write(Run(with_closed(program, 1), lambda: valid_turns(10_000_000 // scale),
                              stdout=None), "Bad file descriptor")


def stdout_full(program, scale):
    with open("/dev/full", "wb") as full:
        return fails_to_write(Run([program], lambda: valid_turns(10_000_000 // scale),
                                  stdout=full), "No space left on device")


def reader_quits_early(program, scale):
    run = Run([program], lambda: valid_turns(10_000_000 // scale), reader_limit=1000)
    expect(run.status == -signal.SIGPIPE, f"exit status {run.status}, expected SIGPIPE")
    expect(run.stderr == b"", f"standard error: {run.stderr!r}")
    return run


CASES = {case.__name__: case for case in [
    digit_token, white_space, random_input, valid_input,
    stdin_closed, stdin_empty, stdin_directory,
    stdout_closed, stdout_full, reader_quits_early,
]}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("launcher", help="the max-rss program")
    parser.add_argument("program")
    parser.add_argument("cases", nargs="*", metavar="CASE", help=", ".join(CASES))
    parser.add_argument("--full", action="store_true", help="full sizes instead of 1/100")
    arguments = parser.parse_intermixed_args()
    for name in arguments.cases:
        if name not in CASES:
            parser.error(f"no case {name!r}")
    scale = 1 if arguments.full else 100
    Run.launcher = os.path.abspath(arguments.launcher)
    empty_run_mb = Run([arguments.program], subprocess.DEVNULL).max_rss_mb
    failed = 0
    for name in arguments.cases or CASES:
        try:
            run = CASES[name](arguments.program, scale)
            expect(run.max_rss_mb <= empty_run_mb + FLAT_MB,
                   f"max RSS {run.max_rss_mb:.1f} MB, more than {FLAT_MB} MB above an empty "
                   f"run's {empty_run_mb:.1f} MB")
            print(f"{name:20} ok    {run.seconds:7.2f} s  max RSS {run.max_rss_mb:5.1f} MB"
                  f"  {run.size:>13,} bytes out", flush=True)
        except AssertionError as failure:
            failed += 1
            print(f"{name:20} FAILED: {failure}", flush=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
