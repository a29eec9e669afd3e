// The explorer's settings and the one parser of their values.
#include "settings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>

namespace {

// Keeps one table row per setting and derives the handling of typed values from it. A front end
// finds a row by name or Id and passes it with the text to ParseValue, which picks a parser by the
// row's kind and checks the row's bounds or words. When that yields nothing, ValueRefusal builds
// the message from the same row, so what is accepted and what is explained stay in step. The two
// Wording objects supply how a setting is named, on the command line or on the page.
constexpr PatternKind ZipfOnly[] = {PatternKind::Zipf};
constexpr PatternKind GeometricOnly[] = {PatternKind::Geometric};
constexpr PatternKind PhasesOnly[] = {PatternKind::Phases};
// Alternate is one deterministic run: it has no runs to average and nothing to seed.
constexpr PatternKind Drawn[] = {PatternKind::Zipf, PatternKind::Uniform, PatternKind::Geometric,
                                 PatternKind::Phases};

// The largest 64-bit number has no exact double and rounds up to 2^64, which is why WhatItTakes
// prints this bound from the integer limits.
constexpr double SeedMost = static_cast<double>(std::numeric_limits<std::uint64_t>::max());

// The settings, the help's order. The seed's range is that of 64 bits, read exactly.
constexpr SettingInfo Table[] = {
    {Setting::Pattern,
     "pattern",
     "",
     "zipf|uniform|geometric|phases|alternate",
     "How numbers are searched",
     "Pattern",
     ValueKind::Word,
     0,
     0,
     PatternWords,
     {},
     "zipf",
     OnPage::Field},
    {Setting::Exponent,
     "exponent",
     "s",
     "S",
     "zipf: number k is searched in proportion to 1/k^s",
     "Exponent s",
     ValueKind::Real,
     0.0,
     20.0,
     {},
     ZipfOnly,
     "1",
     OnPage::Field},
    {Setting::Ratio,
     "ratio",
     "r",
     "R",
     "geometric: number k in proportion to r^(k-1)",
     "Ratio r",
     ValueKind::Real,
     1e-6,
     1.0,
     {},
     GeometricOnly,
     "0.5",
     OnPage::Field},
    {Setting::WorkingSet,
     "working-set",
     "",
     "K",
     "phases: the numbers searched in a phase, drawn afresh for each",
     "Working set",
     ValueKind::Count,
     1,
     1000,
     {},
     PhasesOnly,
     "3",
     OnPage::Field},
    {Setting::PhaseLength,
     "phase-length",
     "",
     "L",
     "phases: searches in a phase",
     "Phase length",
     ValueKind::Count,
     1,
     100000000,
     {},
     PhasesOnly,
     "100",
     OnPage::Field},
    {Setting::Replay,
     "replay",
     "",
     "FILE",
     "Search the numbers in FILE (- for standard input) as typed into the program: "
     "white-space separated, up to the first 0",
     "Replay my searches",
     ValueKind::File,
     0,
     0,
     {},
     {},
     "",
     OnPage::Button},
    {Setting::Size,
     "size",
     "n",
     "N",
     "Numbers in the table; 11 starts from the program's order, others from 1..n shuffled by a "
     "fixed seed",
     "Numbers in the table",
     ValueKind::Count,
     2,
     1000,
     {},
     {},
     "11",
     OnPage::Field},
    {Setting::Accesses,
     "accesses",
     "t",
     "N",
     "Accesses per run; checkpoints 1, 2, 5, 10, ...",
     "Searches per run",
     ValueKind::Count,
     1,
     100000000,
     {},
     {},
     "1000",
     OnPage::Field},
    {Setting::Runs,
     "runs",
     "",
     "N",
     "Independent runs averaged",
     "Runs",
     ValueKind::Count,
     1,
     10000000,
     {},
     Drawn,
     "10000",
     OnPage::Field},
    {Setting::Seed,
     "seed",
     "",
     "N",
     "Seed of the simulation",
     "Seed",
     ValueKind::Count,
     0,
     SeedMost,
     {},
     Drawn,
     "20261215",
     OnPage::Field},
    {Setting::Threads,
     "threads",
     "",
     "N",
     "Threads to use",
     "Threads",
     ValueKind::Count,
     1,
     256,
     {},
     {},
     "",
     OnPage::No},
    {Setting::Trace,
     "trace",
     "",
     "N",
     "Instead: trace N searches (from --replay, or drawn) under every rule",
     "Trace",
     ValueKind::Count,
     1,
     1000000,
     {},
     {},
     "",
     OnPage::Button},
    {Setting::Csv,
     "csv",
     "",
     "FILE",
     "Also write the figures to FILE as CSV",
     "CSV",
     ValueKind::File,
     0,
     0,
     {},
     {},
     "",
     OnPage::No},
    {Setting::Svg,
     "svg",
     "",
     "FILE",
     "Also draw the chart into FILE as SVG",
     "SVG",
     ValueKind::File,
     0,
     0,
     {},
     {},
     "",
     OnPage::No},
    {Setting::XAxis,
     "x-axis",
     "",
     "log|linear",
     "The chart's time axis: log, or linear (the default for phases and alternate)",
     "Time axis",
     ValueKind::Word,
     0,
     0,
     AxisWords,
     {},
     "",
     OnPage::Field},
};

// A count written in decimal digits and nothing else, as exact as 64 bits hold it.
std::optional<std::uint64_t> ParseCount(std::string_view Text) {
  // The empty text is tested apart because all_of holds for an empty range. Signs, blanks and
  // exponents are refused, so "+5" and "1e3" fail, while "007" is read as 7.
  if (Text.empty() || !std::all_of(Text.begin(), Text.end(),
                                   [](char Digit) { return Digit >= '0' && Digit <= '9'; })) {
    return std::nullopt;
  }
  std::uint64_t Value = 0;
  // Overflow is left to from_chars: 18446744073709551615 is read, and one more comes back as an
  // error.
  const auto [End, Error] = std::from_chars(Text.data(), Text.data() + Text.size(), Value);
  if (Error != std::errc() || End != Text.data() + Text.size()) {
    return std::nullopt; // more than 64 bits hold
  }
  return Value;
}

// A real number in decimal: an optional minus, digits with at most one point among them,
// an optional exponent. The shape is checked first, since strtod would also take hex,
// "nan", "inf" and leading blanks; the value is then finite unless it overflows.
std::optional<double> ParseReal(std::string_view Text) {
  std::size_t At = 0;
  // Moves At past a stretch of digits and returns how many there were, so callers can tell an
  // absent part from a present one.
  const auto Digits = [&] {
    const std::size_t From = At;
    while (At < Text.size() && Text[At] >= '0' && Text[At] <= '9') {
      ++At;
    }
    return At - From;
  };
  if (At < Text.size() && Text[At] == '-') {
    ++At;
  }
  // Digits on both sides of the point are counted together, so "5." and ".5" pass but "." and "-"
  // do not.
  std::size_t Mantissa = Digits();
  if (At < Text.size() && Text[At] == '.') {
    ++At;
    Mantissa += Digits();
  }
  if (Mantissa == 0) {
    return std::nullopt;
  }
  if (At < Text.size() && (Text[At] == 'e' || Text[At] == 'E')) {
    ++At;
    if (At < Text.size() && (Text[At] == '+' || Text[At] == '-')) {
      ++At;
    }
    // An exponent mark needs digits after it; strtod alone would read "1e" as 1 and stop before
    // the "e".
    if (Digits() == 0) {
      return std::nullopt;
    }
  }
  // Whatever is left over spoils the number, as the second point does in "1.2.3".
  if (At != Text.size()) {
    return std::nullopt;
  }
  // strtod reads up to a terminating null, which a string_view need not have.
  const std::string Copy(Text);
  const double Value = std::strtod(Copy.c_str(), nullptr);
  // The shape can be right and the value still too large: "1e999" becomes infinity here.
  if (!std::isfinite(Value)) {
    return std::nullopt;
  }
  return Value;
}

// A bound as a person writes it: 0.000001 rather than 1e-06, 100000000 rather than 1e+08.
std::string Bound(double Value) {
  std::ostringstream Text;
  if (Value == std::floor(Value)) {
    // Twenty significant digits keep whole bounds out of exponent form, up to 2^64, which has
    // exactly twenty.
    Text.precision(20);
    Text << Value;
  } else {
    Text << std::fixed;
    // Six places are just enough for the table's smallest bound, 1e-6; a finer one would need
    // more.
    Text.precision(6);
    Text << Value;
    std::string Fixed = Text.str();
    // Drops trailing zeros: 0.5 is first written as "0.500000" and ends as "0.5". Whole values
    // took the other branch, so a nonzero digit is left after the point.
    Fixed.erase(Fixed.find_last_not_of('0') + 1);
    return Fixed;
  }
  return Text.str();
}

// Makes typed text fit to stand between quotes in a one-line message. Control bytes, bytes beyond
// ASCII, quotes and backslashes become hex, so a tab shows as \x09.
std::string Escaped(std::string_view Text) {
  std::string Shown;
  for (const char Byte : Text.substr(0, 40)) {
    // A plain char may be signed; a negative value would give a negative index into Hex.
    const auto Code = static_cast<unsigned char>(Byte);
    if (Code < 32 || Code >= 127 || Byte == '"' || Byte == '\\') {
      static constexpr char Hex[] = "0123456789abcdef";
      Shown += "\\x";
      Shown += Hex[Code / 16];
      Shown += Hex[Code % 16];
    } else {
      Shown += Byte;
    }
  }
  // The limit counts bytes of the input, so forty escaped bytes can still show as 160 characters
  // before the dots.
  return Text.size() > 40 ? Shown + "..." : Shown;
}

// InfoOf finds a setting by its place in the table.
static_assert([] {
  // A row inserted out of the enum's order stops the build here, rather than making InfoOf return
  // another setting's row.
  for (std::size_t Index = 0; Index < std::size(Table); ++Index) {
    if (static_cast<std::size_t>(Table[Index].Id) != Index) {
      return false;
    }
  }
  return true;
}());

} // namespace

std::span<const SettingInfo> SettingsTable() { return Table; }

const SettingInfo &InfoOf(Setting Id) { return Table[static_cast<std::size_t>(Id)]; }

// Compares the bare name, without the dashes that CommandLineWording adds. The pointer refers into
// the static table, so it stays valid, and is null for an unknown name.
const SettingInfo *SettingNamed(std::string_view Name) {
  const auto *Found = std::find_if(std::begin(Table), std::end(Table),
                                   [&](const SettingInfo &Info) { return Info.Name == Name; });
  return Found == std::end(Table) ? nullptr : Found;
}

// The kind decides which type the returned value holds: a word's index, a double, a 64-bit count
// or a string. Nothing is returned for text that is malformed or out of range.
std::optional<SettingValue> ParseValue(const SettingInfo &Info, std::string_view Text) {
  switch (Info.Kind) {
  case ValueKind::Word: {
    // The whole word must match, in the same case; abbreviations are refused.
    const auto Found = std::find(Info.Words.begin(), Info.Words.end(), Text);
    if (Found == Info.Words.end()) {
      return std::nullopt;
    }
    // The position in the row's list is what is kept, so reordering that list changes what a
    // choice means.
    return WordChoice{static_cast<std::size_t>(Found - Info.Words.begin())};
  }
  case ValueKind::Real: {
    const std::optional<double> Value = ParseReal(Text);
    // Both bounds are themselves allowed: a ratio of 1 passes, 0 does not.
    if (!Value || *Value < Info.Least || *Value > Info.Most) {
      return std::nullopt;
    }
    return *Value;
  }
  case ValueKind::Count: {
    const std::optional<std::uint64_t> Value = ParseCount(Text);
    // The bounds are whole numbers exact as doubles (the seed's is 2^64, which no count
    // reaches), so a count compares with them as a double as it would exactly.
    if (!Value || static_cast<double>(*Value) < Info.Least ||
        static_cast<double>(*Value) > Info.Most) {
      return std::nullopt;
    }
    return *Value;
  }
  case ValueKind::File:
    // Just the name's presence is checked here; the file is not opened.
    if (Text.empty()) {
      return std::nullopt;
    }
    return std::string(Text);
  }
  return std::nullopt;
}

std::string WhatItTakes(const SettingInfo &Info) {
  switch (Info.Kind) {
  case ValueKind::Word: {
    std::string Words;
    for (std::size_t Index = 0; Index < Info.Words.size(); ++Index) {
      // Testing for the first word before the last keeps a lone word free of " or ". Three words
      // read "a, b or c", two read "a or b".
      Words += Index == 0 ? "" : Index + 1 == Info.Words.size() ? " or " : ", ";
      Words += Info.Words[Index];
    }
    return Words;
  }
  case ValueKind::Real:
    return "a number from " + Bound(Info.Least) + " to " + Bound(Info.Most);
  case ValueKind::Count:
    // Bound would show the seed's limit as 2^64, one more than ParseCount can read, so the exact
    // integer is printed.
    return "a whole number from " + Bound(Info.Least) + " to " +
           (Info.Most >= SeedMost ? std::to_string(std::numeric_limits<std::uint64_t>::max())
                                  : Bound(Info.Most));
  case ValueKind::File:
    return "the name of a file";
  }
  return {};
}

// Names settings as typed on a command line: "--pattern", or "--pattern zipf" with a word.
const Wording CommandLineWording{
    [](const SettingInfo &Info) { return "--" + std::string(Info.Name); },
    [](const SettingInfo &Info, std::string_view Word) {
      return "--" + std::string(Info.Name) + " " + std::string(Word);
    }};

// Uses the label in place of the option's name, giving "Pattern zipf" for the same choice.
const Wording PageWording{[](const SettingInfo &Info) { return std::string(Info.Label); },
                          [](const SettingInfo &Info, std::string_view Word) {
                            return std::string(Info.Label) + " " + std::string(Word);
                          }};

// With the command line's wording, a size of 1 gives: --size: a whole number from 2 to 1000, not
// "1".
std::string ValueRefusal(const SettingInfo &Info, std::string_view Text, const Wording &Words) {
  return Words.Name(Info) + ": " + WhatItTakes(Info) + ", not \"" + Escaped(Text) + "\"";
}
