// The explorer's computation for the web page: the settings come as "--name value" pairs,
// checked with the command line's limits and refusals; the table goes to standard output,
// the CSV to descriptor 3, the SVG to descriptor 4, and progress ("done total") to 5.
#include "exploration.h"

#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>

namespace {

constexpr int CsvDescriptor = 3;
constexpr int SvgDescriptor = 4;
constexpr int ProgressDescriptor = 5;

bool WriteAll(int Descriptor, std::string_view Bytes) {
  while (!Bytes.empty()) {
    const ssize_t Written = write(Descriptor, Bytes.data(), Bytes.size());
    if (Written <= 0) {
      return false;
    }
    Bytes.remove_prefix(static_cast<std::size_t>(Written));
  }
  return true;
}

// A whole number within Limit, and nothing else.
template <typename Whole> bool ParseWhole(std::string_view Text, Range Limit, Whole &Into) {
  std::uint64_t Value = 0;
  const auto [End, Error] = std::from_chars(Text.data(), Text.data() + Text.size(), Value);
  if (Error != std::errc() || End != Text.data() + Text.size() ||
      static_cast<double>(Value) < Limit.Least || static_cast<double>(Value) > Limit.Most) {
    return false;
  }
  Into = static_cast<Whole>(Value);
  return true;
}

// A decimal number within Limit, and nothing else.
bool ParseReal(const std::string &Text, Range Limit, double &Into) {
  char *End = nullptr;
  const double Value = std::strtod(Text.c_str(), &End);
  if (Text.empty() || End != Text.c_str() + Text.size() || !(Value >= Limit.Least) ||
      !(Value <= Limit.Most)) {
    return false;
  }
  Into = Value;
  return true;
}

// Takes one setting; false when its value is not one the setting takes.
bool Take(const std::string &Name, const std::string &Value, Options &Chosen) {
  const std::map<std::string, std::function<bool()>> Settings = {
      {"--pattern",
       [&] {
         Chosen.PatternName = Value;
         return Value == "zipf" || Value == "uniform" || Value == "geometric" ||
                Value == "phases" || Value == "alternate";
       }},
      {"--exponent", [&] { return ParseReal(Value, Limits::Exponent, Chosen.ZipfLaw.Exponent); }},
      {"--ratio", [&] { return ParseReal(Value, Limits::Ratio, Chosen.GeometricLaw.Ratio); }},
      {"--working-set",
       [&] { return ParseWhole(Value, Limits::WorkingSet, Chosen.Phases.WorkingSet); }},
      {"--phase-length",
       [&] { return ParseWhole(Value, Limits::PhaseLength, Chosen.Phases.PhaseLength); }},
      {"--size", [&] { return ParseWhole(Value, Limits::Size, Chosen.Size); }},
      {"--accesses", [&] { return ParseWhole(Value, Limits::Accesses, Chosen.Accesses); }},
      {"--runs", [&] { return ParseWhole(Value, Limits::Runs, Chosen.Runs); }},
      {"--seed",
       [&] {
         return ParseWhole(Value, {0, static_cast<double>(UINT64_MAX)}, Chosen.Seed);
       }},
      {"--trace", [&] { return ParseWhole(Value, Limits::Trace, Chosen.Trace); }},
      {"--replay",
       [&] {
         Chosen.ReplayFile = Value;
         return Value == "-"; // the page's typed numbers, on standard input
       }},
      {"--x-axis",
       [&] {
         Chosen.XAxis = Value;
         return Value == "log" || Value == "linear";
       }},
  };
  const auto Setting = Settings.find(Name);
  return Setting != Settings.end() && Setting->second();
}

int Refuse(const std::string &Why) {
  std::cerr << ProgramName << ": " << Why << '\n';
  return 2;
}

} // namespace

int main(int Count, char **Arguments) {
  Options Chosen;
  GivenOptions Given;
  for (int Index = 1; Index < Count; Index += 2) {
    const std::string Name = Arguments[Index];
    if (Index + 1 == Count) {
      return Refuse(Name + ": no value");
    }
    if (!Given.insert(Name).second) {
      return Refuse(Name + ": given twice");
    }
    if (!Take(Name, Arguments[Index + 1], Chosen)) {
      return Refuse(Name + ": not a setting, or not a value it takes: \"" +
                    std::string(Arguments[Index + 1]).substr(0, 40) + "\"");
    }
  }
  // The page always wants every report but the trace's.
  if (!Given.contains("--trace")) {
    Chosen.CsvFile = "csv";
    Chosen.SvgFile = "svg";
    Given.insert({"--csv", "--svg"});
  }
  const Pattern Searched = PatternOf(Chosen);
  if (const std::optional<std::string> Refusal = RefusalOf(Given, Chosen, Searched)) {
    return Refuse(*Refusal);
  }
  const auto File = [](const std::string &Name, const std::function<void(std::ostream &)> &Write) {
    std::ostringstream Document;
    Write(Document);
    return WriteAll(Name == "csv" ? CsvDescriptor : SvgDescriptor, Document.str());
  };
  int Shown = -1;
  const auto Progress = [&Shown](std::size_t Done, std::size_t Total) {
    const auto Percent = static_cast<int>(Done * 100 / Total);
    if (Percent != Shown) {
      Shown = Percent;
      WriteAll(ProgressDescriptor, std::to_string(Done) + ' ' + std::to_string(Total) + '\n');
    }
  };
  return Explore(Chosen, Searched, {std::cout, File, Progress});
}
