// The console dialogue: its texts, its turns, and when it flushes.
#include "dialogue.h"

#include "table_line.h"
#include "transposition_search.h"

#include <cstddef>
#include <cstdint>
#include <iostream>
#include <optional>
#include <string_view>

namespace {

constexpr std::string_view Heading = "The Numbers In The Array Are:";
constexpr std::string_view Prompt = "Enter a Number From <1...11> To Search For OR <0> To Exit: ";
constexpr std::string_view LocationText = "The Location of The Number In The Array Is: ";
constexpr std::string_view ClosingMessage = "Press <Enter> To Exit";

// White space as the classic locale has it, which is what the number reads skip.
bool IsWhiteSpace(int Character) {
  return Character == ' ' || (Character >= '\t' && Character <= '\r');
}

// A read waits only when nothing is left in the input buffer but white space; only then
// must the dialogue so far be on the screen. Flushing before every read instead would
// cost a write call per turn when the input comes from a file or a pipe.
// Reading goes through the stream, never its buffer directly: the stream turns a failed
// read of the device into a failed state, where the buffer would throw.
void FlushBeforeWaiting(std::istream &Input, std::ostream &Output) {
  std::streamsize Available = Input.rdbuf()->in_avail();
  while (Available > 0 && IsWhiteSpace(Input.peek())) {
    Input.ignore();
    Available = Input.rdbuf()->in_avail();
  }
  if (Available <= 0) {
    Output.flush();
  }
}

// Skips white space, waiting for input if need be; true when no more input can be read,
// whether it has ended or the device failed.
bool AtEndOfInput(std::istream &Input) { return !(Input >> std::ws).good(); }

// Reads the next number. A token that is not a signed 32-bit number is discarded up to the
// next white space, so that a bad token costs one turn and never repeats.
std::optional<std::int32_t> ReadNumber(std::istream &Input) {
  std::int32_t Number = 0;
  if (Input >> Number) {
    return Number;
  }
  Input.clear(Input.rdstate() & ~std::ios_base::failbit);
  while (!IsWhiteSpace(Input.peek()) && Input.good()) {
    Input.ignore();
  }
  return std::nullopt;
}

// Runs the turn whose prompt has just been written; true when it is the last turn.
bool RunTurn(std::istream &Input, std::ostream &Output,
             std::array<std::int32_t, TableSize> &ArrayofIntegers, TableLine &Line) {
  FlushBeforeWaiting(Input, Output);
  const bool EndOfInput = AtEndOfInput(Input);
  const std::optional<std::int32_t> InputValue = EndOfInput ? std::nullopt : ReadNumber(Input);
  if (InputValue) {
    bool Found = false;
    TranspositionSearch(ArrayofIntegers, *InputValue, [&](std::size_t Position) {
      Output << LocationText << Position << '\n' << std::flush;
      Found = true;
    });
    // Only a match can change the table.
    if (Found) {
      Line = FormatTableLine(ArrayofIntegers);
    }
  }
  Output << Line.Text();
  return EndOfInput || InputValue == 0;
}

void Converse(std::istream &Input, std::ostream &Output) {
  std::array<std::int32_t, TableSize> ArrayofIntegers = InitialTable;
  TableLine Line = FormatTableLine(ArrayofIntegers);
  Output << Heading << '\n' << Line.Text();
  bool LastTurn = false;
  while (!LastTurn && Output) {
    Output << '\n' << Prompt;
    LastTurn = RunTurn(Input, Output, ArrayofIntegers, Line);
  }
  Output << '\n' << ClosingMessage << std::flush;
  // A dialogue nobody can read has no Enter to wait for.
  if (Output) {
    Input.get();
    Input.get();
  }
}

} // namespace

void RunDialogue(std::istream &Input, std::ostream &Output) {
  // The dialogue flushes exactly when it must; a tied stream would flush before every read.
  std::ostream *const TiedStream = Input.tie(nullptr);
  Converse(Input, Output);
  Input.tie(TiedStream);
}

void RunDialogue() {
  // Unsynchronised standard streams buffer their input, which lets the dialogue see when a
  // read would wait, and spares a call into C stdio for every character.
  std::ios_base::sync_with_stdio(false);
  RunDialogue(std::cin, std::cout);
}
