// How the program reads a typed number, shared by its dialogue and the explorer's replay.
#include "number_reading.h"

#include <array>
#include <charconv>
#include <istream>
#include <system_error>

namespace {

bool IsDigit(int Character) { return Character >= '0' && Character <= '9'; }

// Takes the character just looked at, and looks at the next.
int Advance(std::istream &Input) {
  Input.ignore();
  return Input.peek();
}

// One standard library's extraction keeps every character of the token, so that a token of
// millions of digits cost as much memory (libc++: a 2 MB token raised the peak from 2.5 to
// 5.9 MB); this keeps at most a number's worth.
std::optional<std::int32_t> ScanNumber(std::istream &Input) {
  std::array<char, 12> Text{}; // a sign and more digits than any 32-bit number has
  char *Next = Text.data();
  int Character = Input.peek();
  if (Character == '+' || Character == '-') {
    *Next = static_cast<char>(Character);
    Next += Character == '-' ? 1 : 0;
    Character = Advance(Input);
  }
  bool Zero = false; // leading zeros count as digits and change nothing
  for (; Character == '0'; Character = Advance(Input)) {
    Zero = true;
  }
  char *const Significant = Next;
  for (; IsDigit(Character) && Next != Text.data() + Text.size(); Character = Advance(Input)) {
    *Next++ = static_cast<char>(Character);
  }
  if (Next == Significant) {
    return Zero ? std::optional<std::int32_t>(0) : std::nullopt;
  }
  std::int32_t Number = 0;
  const auto [End, Error] = std::from_chars(Text.data(), Next, Number);
  return Error == std::errc() && !IsDigit(Character) ? std::optional(Number) : std::nullopt;
}

} // namespace

std::optional<std::int32_t> ReadNumber(std::istream &Input) {
  const std::optional<std::int32_t> Number = ScanNumber(Input);
  while (!Number && !IsWhiteSpace(Input.peek()) && Input.good()) {
    Input.ignore();
  }
  return Number;
}
