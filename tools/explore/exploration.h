// One exploration from its settings to its reports, whatever gave the settings: the
// command line, or the web page.
#pragma once

#include "access_pattern.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <set>
#include <string>

inline constexpr const char *ProgramName = "transposition-explore";

// The settings as given; the pattern is made from them once, by PatternOf.
struct Options {
  std::string PatternName = "zipf";
  Zipf ZipfLaw;
  Geometric GeometricLaw;
  Locality Phases;
  std::string ReplayFile; // "-" for standard input
  std::size_t Size = 11;
  std::size_t Accesses = 1000;
  std::size_t Runs = 10000;
  std::uint64_t Seed = 20261215;
  unsigned Threads = 1;
  std::size_t Trace = 0;
  std::string CsvFile;
  std::string SvgFile;
  std::string XAxis; // by the pattern where not given
};

// The range every way of giving a setting accepts.
struct Range {
  double Least;
  double Most;
};
namespace Limits {
inline constexpr Range Exponent{0.0, 20.0};
inline constexpr Range Ratio{1e-6, 1.0};
inline constexpr Range WorkingSet{1, 1000};
inline constexpr Range PhaseLength{1, 100000000};
inline constexpr Range Size{2, 1000};
inline constexpr Range Accesses{1, 100000000};
inline constexpr Range Runs{1, 10000000};
inline constexpr Range Threads{1, 256};
inline constexpr Range Trace{1, 1000000};
} // namespace Limits

// The options given, by their long names ("--ratio").
using GivenOptions = std::set<std::string>;

Pattern PatternOf(const Options &Chosen);

// Why the options given cannot go together, naming both: an option that would have no
// effect with the others. None when they can.
std::optional<std::string> RefusalOf(const GivenOptions &Names, const Options &Chosen,
                                     const Pattern &Searched);

// Where the reports go: the table to a stream, the CSV and the SVG through File (the name
// given for each, and what writes it; false when it could not be written).
struct ReportSinks {
  std::ostream &Table;
  std::function<bool(const std::string &Name, const std::function<void(std::ostream &)> &Write)>
      File;
  std::function<void(std::size_t, std::size_t)> Progress;
};

// Runs the exploration, or the trace, and writes its reports; the exit status: 0, or 1
// when there was nothing to replay or a report could not be written.
int Explore(const Options &Chosen, const Pattern &Searched, const ReportSinks &Sinks);
