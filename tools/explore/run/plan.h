// What an exploration is to do, from the settings a front end read: what it searches, how
// many numbers, and whether it simulates many runs or traces one, with the reports it writes.
#pragma once

#include "computation/simulation.h"
#include "model/pattern.h"
#include "model/rules.h"
#include "model/settings.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <variant>

inline constexpr const char *ProgramName = "transposition-explore";

// The reports written besides the results or the trace, each where its front end puts it.
enum class ReportFile { Csv, Svg, Json };

// The settings as given, each in its own type; PlanOf checks them together. The command
// line keeps its reports' file names here; the page names none. DefaultOptions gives each
// setting the list's default, which is kept nowhere else; the two the list shows none for
// start at the page's: one thread (the command line gives as many as the cores), and the
// chart in the tool's words, its first choice.
struct Options {
  PatternKind PatternChosen{};
  Zipf ZipfLaw{};
  Geometric GeometricLaw{};
  PhasePattern Phases{};
  Adversary AgainstRule{Rule::MoveToFront};
  RulesCompared Compared = RulesCompared::Usual;
  std::string ReplayFile{}; // "-" for standard input
  std::size_t Size = 0;
  std::size_t Searches = 0;
  std::size_t Runs = 0;
  std::uint64_t Seed = 0;
  unsigned Threads = 1; // the page's; the command line's are as many as the cores
  std::size_t Trace = 0;
  std::string CsvFile{};
  std::string SvgFile{};
  std::string JsonFile{};
  std::optional<Spacing> XAxis{}; // by the pattern where not given
  ChartWording ChartIn = ChartWording::Tool;
};
Options DefaultOptions();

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

// What it does with them: the simulation with its chart, or a trace of one run.
struct SimulationPlan {
  std::size_t Searches = 0; // in each run
  std::size_t Runs = 0;
  unsigned Threads = 1;
  Spacing Axis = Spacing::Logarithmic;
  ChartWording ChartIn = ChartWording::Tool;
};
struct TracePlan {
  std::size_t Searches = 0;
};

// Settings that go together, checked.
struct Plan {
  SearchPlan Searched;
  std::size_t Size = 0;
  std::uint64_t Seed = 0;
  std::variant<SimulationPlan, TracePlan> Work;
  std::vector<Rule> Rules = RulesOf(RulesCompared::Usual); // those compared, in order
  std::set<ReportFile> Files{}; // the JSON holds the findings, or the trace
};

// The plan of the settings given; or why they cannot go together, in Words: a setting that
// would have no effect with the others, named with the one that leaves it nothing to do.
std::variant<Plan, std::string> PlanOf(const Options &Chosen, const GivenSettings &Names,
                                       const Wording &Words);
