// How the program reads a typed number, shared by its dialogue and the explorer's replay.
#pragma once

#include <array>
#include <charconv>
#include <cstdint>
#include <istream>
#include <optional>
#include <system_error>

// Everything here is inline: called from another file, the dialogue's every turn cost 3%
// more instructions (callgrind: 1,016 to 1,046 a turn).

// White space as the classic locale has it, which is what the number reads skip.
inline bool IsWhiteSpace(int Character) {
  return Character == ' ' || (Character >= '\t' && Character <= '\r');
}

inline bool IsDigit(int Character) { return Character >= '0' && Character <= '9'; }

// Takes the character just looked at, and looks at the next.
inline int AdvanceInput(std::istream &Input) {
  Input.ignore();
  return Input.peek();
}

// Reads a signed 32-bit number as formatted extraction does: an optional sign and the
// digits behind it, up to the first other character, which stays in the input for the next
// read ("7x" is 7, then "x"). One standard library's extraction keeps every character of
// the token, so that a token of millions of digits cost as much memory (libc++: a 2 MB
// token raised the peak from 2.5 to 5.9 MB); this keeps at most a number's worth.
inline std::optional<std::int32_t> ScanNumber(std::istream &Input) {
  std::array<char, 12> Text{}; // a sign and more digits than any 32-bit number has
  char *Next = Text.data();
  int Character = Input.peek();
  if (Character == '+' || Character == '-') {
    *Next = static_cast<char>(Character);
    Next += Character == '-' ? 1 : 0;
    Character = AdvanceInput(Input);
  }
  bool Zero = false; // leading zeros count as digits and change nothing
  for (; Character == '0'; Character = AdvanceInput(Input)) {
    Zero = true;
  }
  char *const Significant = Next;
  for (; IsDigit(Character) && Next != Text.data() + Text.size(); Character = AdvanceInput(Input)) {
    *Next++ = static_cast<char>(Character);
  }
  if (Next == Significant) {
    return Zero ? std::optional<std::int32_t>(0) : std::nullopt;
  }
  std::int32_t Number = 0;
  const auto [End, Error] = std::from_chars(Text.data(), Next, Number);
  return Error == std::errc() && !IsDigit(Character) ? std::optional(Number) : std::nullopt;
}

// Reads the number at the start of the input, as one turn of the dialogue does; white space
// in front of it is the caller's to skip. A token that is not a signed 32-bit number is
// discarded up to the next white space, so that a bad token costs one turn and never
// repeats.
inline std::optional<std::int32_t> ReadNumber(std::istream &Input) {
  const std::optional<std::int32_t> Number = ScanNumber(Input);
  while (!Number && !IsWhiteSpace(Input.peek()) && Input.good()) {
    Input.ignore();
  }
  return Number;
}
