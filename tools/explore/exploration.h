// One exploration from its settings to its reports, whatever gave the settings: the
// command line, or the web page.
#pragma once

#include "access_pattern.h"
#include "settings.h"
#include "simulation.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <variant>

inline constexpr const char *ProgramName = "transposition-explore";

// The settings as given, each in its own type; PlanOf checks them together.
struct Options {
  PatternKind PatternChosen = PatternKind::Zipf;
  Zipf ZipfLaw;
  Geometric GeometricLaw;
  PhasePattern Phases;
  std::string ReplayFile; // "-" for standard input
  std::size_t Size = 11;
  std::size_t Accesses = 1000;
  std::size_t Runs = 10000;
  std::uint64_t Seed = 20261215;
  unsigned Threads = 1;
  std::size_t Trace = 0;
  std::string CsvFile;
  std::string SvgFile;
  std::string JsonFile;
  std::optional<Spacing> XAxis; // by the pattern where not given
  ChartWording ChartIn = ChartWording::Tool;
};

// Sets a value that ParseValue read for Id.
void TakeValue(Options &Chosen, Setting Id, const SettingValue &Value);

// The settings given, which PlanOf checks for ones that would have no effect.
using GivenSettings = std::set<Setting>;

// What an exploration searches: a pattern, or the numbers of a replay.
struct ReplayOf {
  std::string File;     // "-" for standard input
  std::string Called{}; // how the reports and warnings name it, where not by File
};
// What a replay read, as its warnings and the JSON name it: Called where given, and "-" as
// "standard input", a name for a reader rather than for the command line. The title keeps
// the name as given ("replay of -").
std::string ReplayName(const ReplayOf &From);
using SearchPlan = std::variant<Pattern, ReplayOf>;

// What it does with them: the simulation with its reports, or a trace of one run.
struct SimulationPlan {
  std::size_t Accesses = 1000;
  std::size_t Runs = 10000;
  unsigned Threads = 1;
  Spacing Axis = Spacing::Logarithmic;
  std::string CsvFile; // none where empty
  std::string SvgFile;
  ChartWording ChartIn = ChartWording::Tool;
};
struct TracePlan {
  std::size_t Searches = 0;
};

// Settings that go together, checked.
struct Plan {
  SearchPlan Searches;
  std::size_t Size = 11;
  std::uint64_t Seed = 0;
  std::variant<SimulationPlan, TracePlan> Work;
  std::string JsonFile{}; // the findings, or the trace, as JSON; none where empty
};

// The plan of the settings given; or why they cannot go together, in Words: a setting that
// would have no effect with the others, named with the one that leaves it nothing to do.
std::variant<Plan, std::string> PlanOf(const Options &Chosen, const GivenSettings &Names,
                                       const Wording &Words);

// The reports written as files of their own, besides the table.
enum class ReportFile { Csv, Svg, Json };

// Where the reports go: the text, the table or the trace, to a stream; the CSV, the SVG and
// the JSON through File (which report, the name given for it, and what writes it; false when
// it could not be written).
struct ReportSinks {
  std::ostream &Text;
  std::function<bool(ReportFile Kind, const std::string &Name,
                     const std::function<void(std::ostream &)> &Write)>
      File;
  std::function<void(std::size_t, std::size_t)> Progress;
};

// Runs the exploration, or the trace, and writes its reports; the exit status: 0, or 1
// when there was nothing to replay or a report could not be written.
int Explore(const Plan &Planned, const ReportSinks &Sinks);

// How an exploration gets its simulation's result: by running it here, or from runs made
// elsewhere; none when it could not get one, having said why.
using Simulator = std::function<std::optional<SimulationResult>(
    const SimulationSettings &, const std::function<void(std::size_t, std::size_t)> &)>;
int Explore(const Plan &Planned, const ReportSinks &Sinks, const Simulator &Simulating);

// The simulation a plan makes, for a front end that shares its runs out: none for a trace,
// or where there was nothing to search (having said why).
std::optional<SimulationSettings> SimulationOf(const Plan &Planned);
