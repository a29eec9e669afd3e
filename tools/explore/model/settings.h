// The explorer's settings, in one list that every front end is made from: the command
// line's options and help, the page's front end, and what the page's form and links are
// checked against. Each setting's value is read by one parser, so that no setting is taken
// by one front end and refused by another.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

enum class Setting {
  Pattern,
  Exponent,
  Ratio,
  WorkingSet,
  PhaseLength,
  Against,
  Compare,
  Replay,
  Size,
  Searches,
  Runs,
  Seed,
  Threads,
  Trace,
  Csv,
  Svg,
  Json,
  XAxis,
  ChartWords,
};

// The patterns, by the words --pattern takes, in the order of PatternWords.
enum class PatternKind { Zipf, Uniform, Geometric, Phases, Alternate, Adversary };

// The chart's words, by the words --chart-words takes, in the order of ChartWordings: the
// tool's own terms, or plain words for a class, as the page draws it.
enum class ChartWording { Tool, Plain };

// What a value is read as. A count is a whole number written in decimal digits alone; a
// real number is decimal too, and finite; a word is one of the setting's words.
enum class ValueKind { Word, Real, Count, File };

// Where a setting can be given: the page's form and its links show a field for it; the
// page's front end takes a few more from the page's own buttons (a replay and its trace).
enum class OnPage { No, Field, Button };

struct SettingInfo {
  Setting Id;
  ValueKind Kind;
  std::string_view Name;        // the long option, without its dashes: "working-set"
  std::string_view Letter = {}; // the short option, or empty
  std::string_view Placeholder; // the value in the help and the manual: "N", "FILE"
  std::string_view Meaning;     // the help's sentence
  std::string_view Label;       // the page's label for its field, or for its refusals
  std::string_view Hint = {};   // the page's sentence under its field, for a reader who never
                                // used a command line
  double Least = 0;             // the range, for a real number or a count
  double Most = 0;
  std::span<const std::string_view> Words = {}; // for a word: the ones it takes
  std::span<const PatternKind> Patterns = {};   // the patterns it belongs to; empty: all
  std::string_view Default = {};                // as the help shows it; empty: none shown
  OnPage Page = OnPage::No;
};

inline constexpr std::string_view PatternWords[] = {"zipf",   "uniform",   "geometric",
                                                    "phases", "alternate", "adversary"};
// The rules compared, in the order of RulesCompared: the usual five, or all eight.
inline constexpr std::string_view ComparedWords[] = {"usual", "all"};
inline constexpr std::string_view AxisWords[] = {"log", "linear"};
inline constexpr std::string_view ChartWordings[] = {"tool", "plain"};

// Every setting, in the order the help lists them.
std::span<const SettingInfo> AllSettings();
const SettingInfo &InfoOf(Setting Id);
// The setting with this long name ("size", without dashes); none for another name.
const SettingInfo *SettingNamed(std::string_view Name);

// A value as read: a word's index among the setting's words, a real number, a count (the
// seed's 64 bits included), or a file's name.
struct WordChoice {
  std::size_t Index;
};
using SettingValue = std::variant<WordChoice, double, std::uint64_t, std::string>;

// The one parser of values: none for text the setting does not take. Counts are decimal
// digits and nothing else ("010" is ten, "0x10", "+5" and "-1" are refused); real numbers
// are decimal, and NaN and the infinities are refused; both within the setting's range.
std::optional<SettingValue> ParseValue(const SettingInfo &Info, std::string_view Text);

// What a setting takes, in words: "a number from 0 to 20", "a whole number from 2 to 1000",
// "zipf, uniform, geometric, phases or alternate".
std::string WhatItTakes(const SettingInfo &Info);

// How a refusal names a setting, and one of its words, for whoever reads it: the command
// line's "--size" and "--pattern alternate", the page's "Numbers in the table" and
// "Pattern alternate".
struct Wording {
  std::string (*Name)(const SettingInfo &Info);
  std::string (*Choice)(const SettingInfo &Info, std::string_view Word);
  // The table's numbers, as a setting above them is refused: "the 11 numbers of the table
  // given by --size", "the 11 numbers in the table".
  std::string (*TableSize)(std::size_t Size);
};
// Functions rather than variables, so that no other file's start-up can see them unmade.
const Wording &CommandLineWording();
const Wording &PageWording();

// A value refused, as Words put it: the setting, what it takes, and what was given.
std::string ValueRefusal(const SettingInfo &Info, std::string_view Text, const Wording &Words);
