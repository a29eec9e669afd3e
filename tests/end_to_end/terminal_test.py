#!/usr/bin/env python3
"""Drives the program inside a pseudo-terminal, typing as a person would.

Every wait is bounded: a scenario that hangs fails after its timeout instead of stalling
the suite. Usage: terminal_test.py PROGRAM SCENARIO
"""
import os
import select
import subprocess
import sys
import time

from dialogue_texts import CLOSING, LOCATION, OPENING, PROMPT, START_LINE

TIMEOUT = 10.0  # seconds for anything the program should do at once
QUIET = 0.5  # seconds of silence that show the program is waiting


class Terminal:
    """The program on the slave side of a pseudo-terminal; the test types on the master."""

    def __init__(self, program):
        master, slave = os.openpty()
        self.process = subprocess.Popen(
            [program], stdin=slave, stdout=slave, stderr=subprocess.PIPE,
            start_new_session=True)
        os.close(slave)
        self.master = master
        self.screen = b""  # everything shown so far, echo included, line ends as "\n"
        self.seen = 0  # how much of the screen the scenario has already looked at

    def _read(self, deadline):
        ready, _, _ = select.select([self.master], [], [], max(0.0, deadline - time.monotonic()))
        if not ready:
            return False
        try:
            data = os.read(self.master, 4096)
        except OSError:  # the program has gone and the terminal is closed
            data = b""
        self.screen += data.replace(b"\r\n", b"\n")
        return bool(data)

    def expect(self, text):
        """Waits until the screen, after what was already looked at, shows exactly text."""
        deadline = time.monotonic() + TIMEOUT
        wanted = self.seen + len(text)
        while len(self.screen) < wanted and time.monotonic() < deadline:
            if not self._read(deadline):
                break
        shown = self.screen[self.seen:wanted]
        assert shown == text, f"expected {text!r}\n     got {self.screen[self.seen:]!r}"
        self.seen = wanted

    def expect_quiet(self):
        """Checks that nothing new appears and the program is still running."""
        deadline = time.monotonic() + QUIET
        while time.monotonic() < deadline and self._read(deadline):
            pass
        assert self.screen[self.seen:] == b"", f"unexpected {self.screen[self.seen:]!r}"
        assert self.process.poll() is None, "the program ended instead of waiting"

    def type(self, keys):
        os.write(self.master, keys)

    def expect_exit(self):
        status = self.process.wait(timeout=TIMEOUT)
        assert status == 0, f"exit status {status}"
        assert self.process.stderr.read() == b"", "the program wrote to standard error"

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        os.close(self.master)


def start(program):
    terminal = Terminal(program)
    terminal.expect(OPENING)
    return terminal


def table_is_shown_before_anything_is_typed(terminal):
    terminal.expect_quiet()
    terminal.type(b"0\n")
    terminal.expect(b"0\n" + START_LINE + CLOSING)
    terminal.expect_quiet()
    terminal.type(b"\n")
    terminal.expect_exit()


def a_number_shows_its_location_and_the_new_table(terminal):
    terminal.type(b"7\n")
    terminal.expect(b"7\n" + LOCATION + b"2\n-11--7--1--5--8--2--9--4--6--3--10-" + PROMPT)
    terminal.expect_quiet()


def one_line_of_three_numbers_runs_three_turns_then_waits_for_enter(terminal):
    terminal.type(b"3 5 0\n")
    terminal.expect(b"3 5 0\n"
                    + LOCATION + b"9\n-11--1--7--5--8--2--9--4--3--6--10-" + PROMPT
                    + LOCATION + b"3\n-11--1--5--7--8--2--9--4--3--6--10-" + PROMPT
                    + b"-11--1--5--7--8--2--9--4--3--6--10-" + CLOSING)
    terminal.expect_quiet()
    terminal.type(b"\n")
    terminal.expect_exit()


def zero_and_a_letter_end_without_waiting(terminal):
    terminal.type(b"0 x\n")
    terminal.expect(b"0 x\n" + START_LINE + CLOSING)
    terminal.expect_exit()


def an_empty_line_shows_nothing_and_the_program_keeps_waiting(terminal):
    terminal.type(b"\n")
    terminal.expect(b"\n")  # the terminal's own echo
    terminal.expect_quiet()
    terminal.type(b"11\n")
    terminal.expect(b"11\n" + LOCATION + b"0\n" + START_LINE + PROMPT)


def end_of_input_at_a_prompt_closes_at_once(terminal):
    terminal.type(b"\x04")  # Ctrl-D
    terminal.expect(START_LINE + CLOSING)
    terminal.expect_exit()


def a_word_takes_a_turn_that_searches_nothing(terminal):
    terminal.type(b"seven\n")
    terminal.expect(b"seven\n" + START_LINE + PROMPT)
    terminal.expect_quiet()
    terminal.type(b"7\n")
    terminal.expect(b"7\n" + LOCATION + b"2\n")


SCENARIOS = {scenario.__name__: scenario for scenario in [
    table_is_shown_before_anything_is_typed,
    a_number_shows_its_location_and_the_new_table,
    one_line_of_three_numbers_runs_three_turns_then_waits_for_enter,
    zero_and_a_letter_end_without_waiting,
    an_empty_line_shows_nothing_and_the_program_keeps_waiting,
    end_of_input_at_a_prompt_closes_at_once,
    a_word_takes_a_turn_that_searches_nothing,
]}


def main():
    program, name = sys.argv[1], sys.argv[2]
    terminal = start(program)
    try:
        SCENARIOS[name](terminal)
    finally:
        terminal.close()
    print(f"{name}: ok")


if __name__ == "__main__":
    main()
