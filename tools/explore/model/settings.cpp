// The explorer's settings and the one parser of their values.
#include "model/settings.h"

#include "model/rules.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>

namespace {

constexpr PatternKind ZipfOnly[] = {PatternKind::Zipf};
constexpr PatternKind GeometricOnly[] = {PatternKind::Geometric};
constexpr PatternKind PhasesOnly[] = {PatternKind::Phases};
constexpr PatternKind AdversaryOnly[] = {PatternKind::Adversary};
// The patterns that draw their searches, with runs to average and a seed; alternate and the
// adversary are one deterministic run each, with neither.
constexpr PatternKind SeededPatterns[] = {PatternKind::Zipf, PatternKind::Uniform,
                                          PatternKind::Geometric, PatternKind::Phases};

constexpr double SeedMost = static_cast<double>(std::numeric_limits<std::uint64_t>::max());

// The settings, the help's order. The seed's range is that of 64 bits, read exactly.
constexpr SettingInfo Settings[] = {
    {.Id = Setting::Pattern,
     .Kind = ValueKind::Word,
     .Name = "pattern",
     .Placeholder = "zipf|uniform|geometric|phases|alternate|adversary",
     .Meaning = "How numbers are searched",
     .Label = "Pattern",
     .Hint = "How each run chooses the numbers it searches for.",
     .Words = PatternWords,
     .Default = "zipf",
     .Page = OnPage::Field},
    {.Id = Setting::Exponent,
     .Kind = ValueKind::Real,
     .Name = "exponent",
     .Letter = "s",
     .Placeholder = "S",
     .Meaning = "zipf: number k is searched in proportion to 1/k^s",
     .Label = "How strongly small numbers are favoured (s)",
     .Hint = "How much more often the small numbers are searched: at 0 every number alike, and the "
             "larger it is, the more often the first few.",
     .Least = 0.0,
     .Most = 20.0,
     .Patterns = ZipfOnly,
     .Default = "1",
     .Page = OnPage::Field},
    {.Id = Setting::Ratio,
     .Kind = ValueKind::Real,
     .Name = "ratio",
     .Letter = "r",
     .Placeholder = "R",
     .Meaning = "geometric: number k in proportion to r^(k-1)",
     .Label = "Times as often as the number before (r)",
     .Hint = "Each number is searched this many times as often as the one before it: near 1 almost "
             "alike, and the smaller, the more often the first few.",
     .Least = 1e-6,
     .Most = 1.0,
     .Patterns = GeometricOnly,
     .Default = "0.5",
     .Page = OnPage::Field},
    {.Id = Setting::WorkingSet,
     .Kind = ValueKind::Count,
     .Name = "working-set",
     .Placeholder = "K",
     .Meaning = "phases: the numbers searched in a phase, drawn afresh for each",
     .Label = "Numbers searched in each phase",
     .Hint = "How many numbers a phase keeps searching before it moves on to others.",
     .Least = 1,
     .Most = 1000,
     .Patterns = PhasesOnly,
     .Default = "3",
     .Page = OnPage::Field},
    {.Id = Setting::PhaseLength,
     .Kind = ValueKind::Count,
     .Name = "phase-length",
     .Placeholder = "L",
     .Meaning = "phases: searches in a phase",
     .Label = "Phase length",
     .Hint = "How many searches each phase lasts.",
     .Least = 1,
     .Most = 100000000,
     .Patterns = PhasesOnly,
     .Default = "100",
     .Page = OnPage::Field},
    {.Id = Setting::Against,
     .Kind = ValueKind::Word,
     .Name = "against",
     .Placeholder = "RULE",
     .Meaning = "adversary: the rule whose last number each search is for, as its table stands: "
                "transposition, move-to-front, frequency-count or timestamp",
     .Label = "The rule to make pay",
     .Hint = "Each search is for the number this rule has put last, so that every search costs "
             "it the most it can.",
     .Words = FollowedWords,
     .Patterns = AdversaryOnly,
     .Default = "move-to-front",
     .Page = OnPage::Field},
    {.Id = Setting::Compare,
     .Kind = ValueKind::Word,
     .Name = "compare",
     .Placeholder = "usual|all",
     .Meaning = "The rules compared: the usual five, or all eight, with BIT, TIMESTAMP and COMB",
     .Label = "Rules compared",
     .Hint = "all adds three rules whose worst is proven: BIT and COMB, which toss coins, and "
             "TIMESTAMP.",
     .Words = ComparedWords,
     .Default = "usual",
     .Page = OnPage::Field},
    {.Id = Setting::Replay,
     .Kind = ValueKind::File,
     .Name = "replay",
     .Placeholder = "FILE",
     .Meaning = "Search the numbers in FILE (- for standard input) as typed into the program: "
                "white-space separated, up to the first 0",
     .Label = "Replay my searches",
     .Page = OnPage::Button},
    {.Id = Setting::Size,
     .Kind = ValueKind::Count,
     .Name = "size",
     .Letter = "n",
     .Placeholder = "N",
     .Meaning = "Numbers in the table; 11 starts from the program's order, others from 1..n "
                "shuffled by a fixed seed",
     .Label = "Numbers in the table",
     .Hint = "How many numbers the table holds; 11 is the program's own table.",
     .Least = 2,
     .Most = 1000,
     .Default = "11",
     .Page = OnPage::Field},
    {.Id = Setting::Searches,
     .Kind = ValueKind::Count,
     .Name = "accesses",
     .Letter = "t",
     .Placeholder = "N",
     .Meaning = "Accesses per run; checkpoints 1, 2, 5, 10, ...",
     .Label = "Searches per run",
     .Hint = "How many searches each run makes.",
     .Least = 1,
     .Most = 100000000,
     .Default = "1000",
     .Page = OnPage::Field},
    {.Id = Setting::Runs,
     .Kind = ValueKind::Count,
     .Name = "runs",
     .Placeholder = "N",
     .Meaning = "Independent runs averaged",
     .Label = "Runs",
     .Hint = "How many times the searches are simulated afresh and averaged: more runs give "
             "steadier figures and take longer.",
     .Least = 1,
     .Most = 10000000,
     .Patterns = SeededPatterns,
     .Default = "10000",
     .Page = OnPage::Field},
    {.Id = Setting::Seed,
     .Kind = ValueKind::Count,
     .Name = "seed",
     .Placeholder = "N",
     .Meaning = "Seed of the simulation",
     .Label = "Random start (seed)",
     .Hint = "The starting point of the random choices: the same number gives the same figures, "
             "another number fresh choices.",
     .Least = 0,
     .Most = SeedMost,
     .Patterns = SeededPatterns,
     .Default = "20261215",
     .Page = OnPage::Field},
    {.Id = Setting::Threads,
     .Kind = ValueKind::Count,
     .Name = "threads",
     .Placeholder = "N",
     .Meaning = "Threads to use",
     .Label = "Threads",
     .Least = 1,
     .Most = 256,
     .Page = OnPage::No},
    {.Id = Setting::Trace,
     .Kind = ValueKind::Count,
     .Name = "trace",
     .Placeholder = "N",
     .Meaning = "Instead: trace N searches (from --replay, or drawn) under every rule",
     .Label = "Trace",
     .Least = 1,
     .Most = 1000000,
     .Page = OnPage::Button},
    {.Id = Setting::Csv,
     .Kind = ValueKind::File,
     .Name = "csv",
     .Placeholder = "FILE",
     .Meaning = "Also write the figures to FILE as CSV",
     .Label = "CSV",
     .Page = OnPage::No},
    {.Id = Setting::Svg,
     .Kind = ValueKind::File,
     .Name = "svg",
     .Placeholder = "FILE",
     .Meaning = "Also draw the chart into FILE as SVG",
     .Label = "SVG",
     .Page = OnPage::No},
    {.Id = Setting::Json,
     .Kind = ValueKind::File,
     .Name = "json",
     .Placeholder = "FILE",
     .Meaning = "Also write the findings to FILE as JSON (with --trace, the trace); see JSON below",
     .Label = "JSON",
     .Page = OnPage::No},
    {.Id = Setting::XAxis,
     .Kind = ValueKind::Word,
     .Name = "x-axis",
     .Placeholder = "log|linear",
     .Meaning = "The chart's time axis: log, or linear (the default for phases and alternate)",
     .Label = "How the chart spreads the searches",
     .Hint = "log shows the first few searches in detail, linear every stretch of searches alike; "
             "the pattern's own choice if left alone.",
     .Words = AxisWords,
     .Page = OnPage::Field},
    {.Id = Setting::ChartWords,
     .Kind = ValueKind::Word,
     .Name = "chart-words",
     .Placeholder = "tool|plain",
     .Meaning = "The chart's words: the tool's own (the default), or plain ones for a class, as "
                "on the page",
     .Label = "Chart words",
     .Words = ChartWordings,
     .Page = OnPage::No},
};

// A count written in decimal digits and nothing else, as exact as 64 bits hold it.
std::optional<std::uint64_t> ParseCount(std::string_view Text) {
  if (Text.empty() || !std::all_of(Text.begin(), Text.end(),
                                   [](char Digit) { return Digit >= '0' && Digit <= '9'; })) {
    return std::nullopt;
  }
  std::uint64_t Value = 0;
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
    if (Digits() == 0) {
      return std::nullopt;
    }
  }
  if (At != Text.size()) {
    return std::nullopt;
  }
  const std::string Copy(Text);
  const double Value = std::strtod(Copy.c_str(), nullptr);
  if (!std::isfinite(Value)) {
    return std::nullopt;
  }
  return Value;
}

// A bound as a person writes it: 0.000001 rather than 1e-06, 100000000 rather than 1e+08.
std::string Bound(double Value) {
  std::ostringstream Text;
  if (Value == std::floor(Value)) {
    Text.precision(20);
    Text << Value;
  } else {
    Text << std::fixed;
    Text.precision(6);
    Text << Value;
    std::string Fixed = Text.str();
    Fixed.erase(Fixed.find_last_not_of('0') + 1);
    return Fixed;
  }
  return Text.str();
}

// A value as a refusal quotes it: the quote, the backslash and anything but printable
// ASCII as \xnn, and no more than its first 40 bytes.
std::string EscapedAndCut(std::string_view Text) {
  std::string Shown;
  for (const char Byte : Text.substr(0, 40)) {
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
  return Text.size() > 40 ? Shown + "..." : Shown;
}

// InfoOf finds a setting by its place in the list.
static_assert([] {
  for (std::size_t Index = 0; Index < std::size(Settings); ++Index) {
    if (static_cast<std::size_t>(Settings[Index].Id) != Index) {
      return false;
    }
  }
  return true;
}());

} // namespace

std::span<const SettingInfo> AllSettings() { return Settings; }

const SettingInfo &InfoOf(Setting Id) { return Settings[static_cast<std::size_t>(Id)]; }

const SettingInfo *SettingNamed(std::string_view Name) {
  const auto *Found = std::find_if(std::begin(Settings), std::end(Settings),
                                   [&](const SettingInfo &Info) { return Info.Name == Name; });
  return Found == std::end(Settings) ? nullptr : Found;
}

std::optional<SettingValue> ParseValue(const SettingInfo &Info, std::string_view Text) {
  switch (Info.Kind) {
  case ValueKind::Word: {
    const auto Found = std::find(Info.Words.begin(), Info.Words.end(), Text);
    if (Found == Info.Words.end()) {
      return std::nullopt;
    }
    return WordChoice{static_cast<std::size_t>(Found - Info.Words.begin())};
  }
  case ValueKind::Real: {
    const std::optional<double> Value = ParseReal(Text);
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
      Words += Index == 0 ? "" : Index + 1 == Info.Words.size() ? " or " : ", ";
      Words += Info.Words[Index];
    }
    return Words;
  }
  case ValueKind::Real:
    return "a number from " + Bound(Info.Least) + " to " + Bound(Info.Most);
  case ValueKind::Count:
    return "a whole number from " + Bound(Info.Least) + " to " +
           (Info.Most >= SeedMost ? std::to_string(std::numeric_limits<std::uint64_t>::max())
                                  : Bound(Info.Most));
  case ValueKind::File:
    return "the name of a file";
  }
  return {};
}

namespace {

std::string OptionName(const SettingInfo &Info) { return "--" + std::string(Info.Name); }
std::string OptionChoice(const SettingInfo &Info, std::string_view Word) {
  return OptionName(Info) + " " + std::string(Word);
}
std::string FieldName(const SettingInfo &Info) { return std::string(Info.Label); }
std::string FieldChoice(const SettingInfo &Info, std::string_view Word) {
  return FieldName(Info) + " " + std::string(Word);
}

std::string OptionSize(std::size_t Size) {
  return "the " + std::to_string(Size) + " numbers of the table given by --size";
}
std::string FieldSize(std::size_t Size) {
  return "the " + std::to_string(Size) + " numbers in the table";
}

} // namespace

const Wording &CommandLineWording() {
  static constexpr Wording Words{OptionName, OptionChoice, OptionSize};
  return Words;
}

const Wording &PageWording() {
  static constexpr Wording Words{FieldName, FieldChoice, FieldSize};
  return Words;
}

std::string ValueRefusal(const SettingInfo &Info, std::string_view Text, const Wording &Words) {
  return Words.Name(Info) + ": " + WhatItTakes(Info) + ", not \"" + EscapedAndCut(Text) + "\"";
}
