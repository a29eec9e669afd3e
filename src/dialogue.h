// The console dialogue: shows the table, searches every number read, and closes on 0.
#pragma once

#include <iosfwd>

// Runs the dialogue from its heading to the closing wait over Input and Output.
// Output is flushed after every location line and whenever the next read may wait, so a
// person always sees the whole dialogue before typing. Input that yields no number gets a
// turn that searches nothing; the end of input ends the search loop as 0 does. Once Output
// fails, the dialogue stops at once and leaves Output failed, without waiting for Enter.
void RunDialogue(std::istream &Input, std::ostream &Output);

// Runs the dialogue over the standard input and output.
void RunDialogue();
