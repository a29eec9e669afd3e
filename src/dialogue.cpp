// The console dialogue: its texts, its turns, and when it flushes.
#include "dialogue.h"

#include "descriptor_input.h"
#include "dialogue_texts.h"
#include "number_reading.h"
#include "table_line.h"
#include "transposition_search.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <optional>
#include <string_view>

namespace {

static_assert(Prompt.size() <= MaxFollowingText);

void Write(std::ostream &Output, std::string_view Text) {
  Output.write(Text.data(), static_cast<std::streamsize>(Text.size()));
}

// Makes sure the next read has a token to read, or learns that the input has ended.
// A read waits only when nothing but white space is left in the input buffer; only then
// must the dialogue so far be on the screen. Flushing before every read instead would cost
// a write call per turn when the input comes from a file or a pipe.
// Reading goes through the stream, never its buffer directly: the stream turns a failed
// read of the device into a failed state, where the buffer would throw.
bool AtEndOfInput(std::istream &Input, std::ostream &Output) {
  std::streamsize Available = Input.rdbuf()->in_avail();
  while (Available > 0 && IsWhiteSpace(Input.peek())) {
    Input.ignore();
    Available = Input.rdbuf()->in_avail();
  }
  if (Available > 0) {
    return false;
  }
  Output.flush();
  // A device that fails ends the input as surely as its end does.
  return !(Input >> std::ws).good();
}

// Writes the location line and flushes it, composed first so that it costs one write
// into the stream rather than one per piece.
void WriteLocationLine(std::ostream &Output, std::size_t Position) {
  static_assert(TableSize <= 100, "a position has at most two digits");
  std::array<char, LocationText.size() + 3> Line{};
  char *Next = std::copy(LocationText.begin(), LocationText.end(), Line.data());
  Next = std::to_chars(Next, Line.data() + Line.size() - 1, Position).ptr;
  *Next++ = '\n';
  Write(Output, {Line.data(), Next});
  Output.flush();
}

// Runs the turn whose prompt has just been written, and writes the table line with the
// next turn's prompt; true when it was the last turn, whose table line stands alone.
bool RunTurn(std::istream &Input, std::ostream &Output,
             std::array<std::int32_t, TableSize> &ArrayofIntegers, TableLine &Line) {
  const bool EndOfInput = AtEndOfInput(Input, Output);
  const std::optional<std::int32_t> InputValue = EndOfInput ? std::nullopt : ReadNumber(Input);
  if (InputValue) {
    std::size_t LastMatch = 0;
    TranspositionSearch(ArrayofIntegers, *InputValue, [&](std::size_t Position) {
      WriteLocationLine(Output, Position);
      LastMatch = Position;
    });
    // The search moves its last match one place forward; the text follows it.
    if (LastMatch > 0) {
      ExchangeCells(Line, LastMatch);
    }
  }
  const bool LastTurn = EndOfInput || InputValue == 0;
  Write(Output, LastTurn ? Line.Text() : Line.TextAndFollowing());
  return LastTurn;
}

void Converse(std::istream &Input, std::ostream &Output) {
  std::array<std::int32_t, TableSize> ArrayofIntegers = InitialTable;
  // Every table line but the last is followed by the next prompt.
  TableLine Line = FormatTableLine(ArrayofIntegers, Prompt);
  Write(Output, Heading);
  Write(Output, Line.TextAndFollowing());
  bool LastTurn = false;
  while (!LastTurn && Output) {
    LastTurn = RunTurn(Input, Output, ArrayofIntegers, Line);
  }
  Write(Output, ClosingMessage);
  Output.flush();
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
  // Unsynchronised, std::cout keeps a buffer of its own instead of calling into C stdio
  // for every write.
  std::ios_base::sync_with_stdio(false);
  // Descriptor 0 is standard input on every platform the program runs on.
  DescriptorInput StandardInputBuffer(0);
  std::istream StandardInput(&StandardInputBuffer);
  RunDialogue(StandardInput, std::cout);
}
