// The judge reads the input by its own rules, kept apart from the dialogue's code on purpose.
#include "dialogue_check.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace {

using Table = std::array<std::int64_t, 11>;

constexpr Table StartTable = {11, 1, 7, 5, 8, 2, 9, 4, 6, 3, 10};
constexpr std::string_view Heading = "The Numbers In The Array Are:\n";
constexpr std::string_view Prompt = "\nEnter a Number From <1...11> To Search For OR <0> To Exit: ";
constexpr std::string_view Location = "The Location of The Number In The Array Is: ";
constexpr std::string_view Closing = "\nPress <Enter> To Exit";

// The range runs over codes 9 to 13, so line feed, vertical tab and form feed count as white space
// too.
bool IsSpace(char C) { return C == ' ' || (C >= '\t' && C <= '\r'); }
bool IsDigit(char C) { return C >= '0' && C <= '9'; }

// One turn's read: a number, or none (a bad token, or the end of input).
struct Read {
  std::optional<std::int64_t> Number;
  bool EndOfInput = false;
};

// Takes the next turn's read off the front of Rest, as the dialogue's reading rules have it.
Read NextRead(std::string_view &Rest) {
  while (!Rest.empty() && IsSpace(Rest.front())) {
    Rest.remove_prefix(1);
  }
  // White space with nothing behind it is the end of input, not a bad token: "5 \n" gives 5, then
  // the end.
  if (Rest.empty()) {
    return {std::nullopt, true};
  }
  std::size_t End = (Rest.front() == '+' || Rest.front() == '-') ? 1 : 0;
  const std::size_t FirstDigit = End;
  std::int64_t Magnitude = 0;
  for (; End < Rest.size() && IsDigit(Rest[End]); ++End) {
    // Capping at 2^40 keeps a digit string of any length from overflowing, and a capped value
    // still lies outside the 32-bit range, so it stays invalid.
    Magnitude = std::min<std::int64_t>(Magnitude * 10 + (Rest[End] - '0'), INT64_C(1) << 40);
  }
  const std::int64_t Value = Rest.front() == '-' ? -Magnitude : Magnitude;
  // A sign without digits leaves End at FirstDigit and is no number. The 64-bit magnitude lets
  // -2147483648 pass while 2147483648 fails.
  const bool Valid = End > FirstDigit && Value >= INT32_MIN && Value <= INT32_MAX;
  if (!Valid) {
    // Only a bad token is dropped up to the next white space. After a valid number the rest stays
    // for the next turn: "7x" reads as 7, then as a bad token.
    while (End < Rest.size() && !IsSpace(Rest[End])) {
      ++End;
    }
  }
  Rest.remove_prefix(End);
  return {Valid ? std::optional(Value) : std::nullopt, false};
}

bool Take(std::string_view &Rest, std::string_view Text) {
  if (!Rest.starts_with(Text)) {
    return false;
  }
  Rest.remove_prefix(Text.size());
  return true;
}

// Reads a table line off the front of Rest.
std::optional<Table> TakeTable(std::string_view &Rest) {
  Table Cells{};
  for (std::int64_t &Cell : Cells) {
    // Each cell carries both its dashes, so 11 and 1 read "-11--1-"; a negative value fails at its
    // own minus sign.
    if (!Take(Rest, "-") || Rest.empty() || !IsDigit(Rest.front())) {
      return std::nullopt;
    }
    Cell = 0;
    // Three digits at most keep Cell small; a fourth makes the closing dash fail to match.
    for (int Digits = 0; !Rest.empty() && IsDigit(Rest.front()) && Digits < 3; ++Digits) {
      Cell = Cell * 10 + (Rest.front() - '0');
      Rest.remove_prefix(1);
    }
    if (!Take(Rest, "-")) {
      return std::nullopt;
    }
  }
  // Sorted, the cells must read 1 to 11, which rules out duplicates and strangers at once.
  Table Sorted = Cells;
  std::sort(Sorted.begin(), Sorted.end());
  for (std::size_t Index = 0; Index < Sorted.size(); ++Index) {
    if (Sorted[Index] != static_cast<std::int64_t>(Index) + 1) {
      return std::nullopt;
    }
  }
  return Cells;
}

// Reads an optional location line off the front of Rest; fails on a malformed one.
bool TakeLocation(std::string_view &Rest, std::optional<std::size_t> &Position) {
  // No location line is no failure here: Position stays empty, and CheckTurn decides whether one
  // was due.
  if (!Take(Rest, Location)) {
    return true;
  }
  // A digit and its line end need two characters, which also keeps Rest[0] valid once the first
  // digit is gone.
  if (Rest.size() < 2 || !IsDigit(Rest[0])) {
    return false;
  }
  auto Value = static_cast<std::size_t>(Rest[0] - '0');
  Rest.remove_prefix(1);
  if (IsDigit(Rest[0])) {
    Value = Value * 10 + static_cast<std::size_t>(Rest[0] - '0');
    Rest.remove_prefix(1);
  }
  Position = Value;
  // The bound makes Position a valid index into Cells: 10 passes, 11 fails.
  return Value < 11 && Take(Rest, "\n");
}

// Checks one turn, from its prompt to its table line; advances Cells past it.
std::string CheckTurn(std::string_view &Rest, const Read &Turn, Table &Cells) {
  std::optional<std::size_t> Position;
  if (!Take(Rest, Prompt) || !TakeLocation(Rest, Position)) {
    return "expected a prompt, then a table line or one location line";
  }
  const bool Found =
      Turn.Number && std::find(Cells.begin(), Cells.end(), *Turn.Number) != Cells.end();
  if (Found != Position.has_value()) {
    return "a location line where none belongs, or none where one does";
  }
  // Position is set only if Found holds by now, so Turn.Number has a value here.
  if (Position && Cells[*Position] != *Turn.Number) {
    return "the location line names a cell that does not hold the number read";
  }
  // Searching 7 in the start table reports position 2 and turns 11, 1, 7 into 11, 7, 1; a match at
  // position 0 stays put.
  if (Position && *Position > 0) {
    std::swap(Cells[*Position - 1], Cells[*Position]);
  }
  const std::optional<Table> Shown = TakeTable(Rest);
  if (!Shown || *Shown != Cells) {
    return "the table line is not the table after the turn's exchange";
  }
  return "";
}

} // namespace

std::string FindDialogueFault(std::string_view Input, std::string_view Output) {
  std::string_view Rest = Output;
  if (!Take(Rest, Heading) || TakeTable(Rest) != StartTable) {
    return "the dialogue does not open with the heading and the start table";
  }
  Table Cells = StartTable;
  for (bool LastTurn = false; !LastTurn;) {
    const Read Turn = NextRead(Input);
    if (std::string Fault = CheckTurn(Rest, Turn, Cells); !Fault.empty()) {
      return Fault + " (at output byte " + std::to_string(Output.size() - Rest.size()) + ")";
    }
    // A bad token holds no number, which never equals 0, so the turns go on. The last turn has
    // been checked like the others.
    LastTurn = Turn.EndOfInput || Turn.Number == 0;
  }
  if (Rest != Closing) {
    return "the closing message does not follow the last turn, or something follows it";
  }
  return "";
}
