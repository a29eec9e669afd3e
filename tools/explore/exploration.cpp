// One exploration from its settings to its reports.
#include "exploration.h"

#include "exact.h"
#include "plain_words.h"
#include "report.h"
#include "report_json.h"
#include "rules.h"
#include "simulation.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <vector>

namespace {

Pattern PatternOf(const Options &Chosen) {
  switch (Chosen.PatternChosen) {
  case PatternKind::Zipf:
    return Chosen.ZipfLaw;
  case PatternKind::Uniform:
    return Uniform{};
  case PatternKind::Geometric:
    return Chosen.GeometricLaw;
  case PatternKind::Phases:
    return Chosen.Phases;
  case PatternKind::Alternate:
    return Alternate{};
  }
  return Chosen.ZipfLaw;
}

// A count that ParseValue has held within its setting's range, which the type holds.
template <typename Whole> Whole Narrowed(const SettingValue &Value) {
  return static_cast<Whole>(std::get<std::uint64_t>(Value));
}

// An option given with others that leave it nothing to do, named with the one that does.
struct Refusal {
  Setting Subject;
  bool Refused;
  std::string Why;
};

} // namespace

void TakeValue(Options &Chosen, Setting Id, const SettingValue &Value) {
  switch (Id) {
  case Setting::Pattern:
    Chosen.PatternChosen = static_cast<PatternKind>(std::get<WordChoice>(Value).Index);
    break;
  case Setting::Exponent:
    Chosen.ZipfLaw.Exponent = std::get<double>(Value);
    break;
  case Setting::Ratio:
    Chosen.GeometricLaw.Ratio = std::get<double>(Value);
    break;
  case Setting::WorkingSet:
    Chosen.Phases.WorkingSet = Narrowed<std::size_t>(Value);
    break;
  case Setting::PhaseLength:
    Chosen.Phases.PhaseLength = Narrowed<std::size_t>(Value);
    break;
  case Setting::Replay:
    Chosen.ReplayFile = std::get<std::string>(Value);
    break;
  case Setting::Size:
    Chosen.Size = Narrowed<std::size_t>(Value);
    break;
  case Setting::Accesses:
    Chosen.Accesses = Narrowed<std::size_t>(Value);
    break;
  case Setting::Runs:
    Chosen.Runs = Narrowed<std::size_t>(Value);
    break;
  case Setting::Seed:
    Chosen.Seed = std::get<std::uint64_t>(Value);
    break;
  case Setting::Threads:
    Chosen.Threads = Narrowed<unsigned>(Value);
    break;
  case Setting::Trace:
    Chosen.Trace = Narrowed<std::size_t>(Value);
    break;
  case Setting::Csv:
    Chosen.CsvFile = std::get<std::string>(Value);
    break;
  case Setting::Svg:
    Chosen.SvgFile = std::get<std::string>(Value);
    break;
  case Setting::Json:
    Chosen.JsonFile = std::get<std::string>(Value);
    break;
  case Setting::XAxis:
    Chosen.XAxis = std::get<WordChoice>(Value).Index == 0 ? Spacing::Logarithmic : Spacing::Linear;
    break;
  case Setting::ChartWords:
    Chosen.ChartIn = static_cast<ChartWording>(std::get<WordChoice>(Value).Index);
    break;
  }
}

std::variant<Plan, std::string> PlanOf(const Options &Chosen, const GivenSettings &Names,
                                       const Wording &Words) {
  const auto Given = [&](Setting Id) { return Names.contains(Id); };
  const auto Name = [&](Setting Id) { return Words.Name(InfoOf(Id)); };
  const auto Only = [&](PatternKind Kind) {
    return "only with " +
           Words.Choice(InfoOf(Setting::Pattern), PatternWords[static_cast<std::size_t>(Kind)]);
  };
  const Pattern Searched = PatternOf(Chosen);
  const bool Replay = Given(Setting::Replay);
  const bool Alternating = Chosen.PatternChosen == PatternKind::Alternate;
  const bool OneRun = Replay || Alternating;
  const bool Trace = Given(Setting::Trace);
  const std::string Deterministic =
      Replay ? "not with " + Name(Setting::Replay) + ": a replay is one run of its own numbers"
             : "not with " + Words.Choice(InfoOf(Setting::Pattern), "alternate") +
                   ": it is one deterministic run";
  const auto NotWith = [&](Setting Id, const char *Why) {
    return "not with " + Name(Id) + ": " + Why;
  };
  const auto Foreign = [&](Setting Id, PatternKind Kind) {
    return Given(Id) && (Replay || Chosen.PatternChosen != Kind);
  };
  const std::vector<Refusal> Refusals = {
      {Setting::Pattern, Given(Setting::Pattern) && Replay,
       NotWith(Setting::Replay, "a replay is its own pattern")},
      {Setting::Exponent, Foreign(Setting::Exponent, PatternKind::Zipf), Only(PatternKind::Zipf)},
      {Setting::Ratio, Foreign(Setting::Ratio, PatternKind::Geometric),
       Only(PatternKind::Geometric)},
      {Setting::WorkingSet, Foreign(Setting::WorkingSet, PatternKind::Phases),
       Only(PatternKind::Phases)},
      {Setting::PhaseLength, Foreign(Setting::PhaseLength, PatternKind::Phases),
       Only(PatternKind::Phases)},
      {Setting::Runs, Given(Setting::Runs) && OneRun, Deterministic},
      {Setting::Seed, Given(Setting::Seed) && OneRun, Deterministic},
      {Setting::Threads, Given(Setting::Threads) && (OneRun || Trace),
       OneRun ? Deterministic : "not with " + Name(Setting::Trace)},
      {Setting::Runs, Given(Setting::Runs) && Trace,
       NotWith(Setting::Trace, "a trace follows one run")},
      {Setting::Accesses, Given(Setting::Accesses) && Replay,
       NotWith(Setting::Replay, "it searches its numbers")},
      {Setting::Accesses, Given(Setting::Accesses) && Trace,
       "not with " + Name(Setting::Trace) + ": " + Name(Setting::Trace) + " N counts them"},
      {Setting::Svg, Given(Setting::Svg) && Trace, NotWith(Setting::Trace, "a trace is a table")},
      {Setting::Csv, Given(Setting::Csv) && Trace, NotWith(Setting::Trace, "a trace is a table")},
      {Setting::XAxis, Given(Setting::XAxis) && !Given(Setting::Svg) && !Given(Setting::Csv),
       "only with " + Name(Setting::Svg) + " or " + Name(Setting::Csv) + ", whose curve it spaces"},
      {Setting::ChartWords, Given(Setting::ChartWords) && !Given(Setting::Svg),
       "only with " + Name(Setting::Svg) + ", whose words it sets"},
  };
  for (const Refusal &Case : Refusals) {
    if (Case.Refused) {
      return Name(Case.Subject) + ": " + Case.Why;
    }
  }
  if (Chosen.PatternChosen == PatternKind::Phases && Chosen.Phases.WorkingSet > Chosen.Size) {
    return Name(Setting::WorkingSet) + ": " + std::to_string(Chosen.Phases.WorkingSet) +
           " is more than " + Words.TableSize(Chosen.Size);
  }
  Plan Planned{.Searches = Searched,
               .Size = Chosen.Size,
               .Seed = Chosen.Seed,
               .Work = {},
               .JsonFile = Chosen.JsonFile};
  if (Replay) {
    Planned.Searches = ReplayOf{Chosen.ReplayFile};
  }
  if (Trace) {
    Planned.Work = TracePlan{Chosen.Trace};
  } else {
    const bool Repeating = !Replay && (Chosen.PatternChosen == PatternKind::Phases || Alternating);
    Planned.Work = SimulationPlan{
        .Accesses = Chosen.Accesses,
        .Runs = Chosen.Runs,
        .Threads = Chosen.Threads,
        .Axis = Chosen.XAxis.value_or(Repeating ? Spacing::Linear : Spacing::Logarithmic),
        .CsvFile = Chosen.CsvFile,
        .SvgFile = Chosen.SvgFile,
        .ChartIn = Chosen.ChartIn};
  }
  return Planned;
}

std::string ReplayName(const ReplayOf &From) {
  if (!From.Called.empty()) {
    return From.Called;
  }
  return From.File == "-" ? "standard input" : From.File;
}

namespace {

// Reads the replay, from standard input for "-"; says what was skipped, and keeps it in
// Warnings for the JSON. None, having said why, when there is nothing to replay.
std::optional<Replay> LoadReplay(const ReplayOf &From, std::size_t Size,
                                 std::vector<RunWarning> &Warnings) {
  const bool Standard = From.File == "-";
  std::ifstream File;
  if (!Standard) {
    File.open(From.File, std::ios::binary);
  }
  std::istream &Input = Standard ? std::cin : File;
  const std::string Text{std::istreambuf_iterator<char>(Input), std::istreambuf_iterator<char>()};
  Replay Loaded = ParseReplay(Text, Size);
  const std::string Name = ReplayName(From);
  for (const std::string &Problem : Loaded.Problems) {
    std::cerr << ProgramName << ": " << Name << ": " << Problem << '\n';
    Warnings.push_back({.Kind = WarningKind::Skipped, .Source = Name, .Text = Problem});
  }
  if (Loaded.Skipped > Loaded.Problems.size()) {
    const std::size_t More = Loaded.Skipped - Loaded.Problems.size();
    const std::string Text = std::to_string(More) + " more tokens that are not numbers from 1 to " +
                             std::to_string(Size) + " skipped";
    std::cerr << ProgramName << ": " << Name << ": " << Text << '\n';
    Warnings.push_back(
        {.Kind = WarningKind::SkippedMore, .Source = Name, .Text = Text, .Count = More});
  }
  if (Loaded.Numbers.empty()) {
    std::cerr << ProgramName << ": " << Name << ": no numbers to replay\n";
    return std::nullopt;
  }
  return Loaded;
}

// What one exploration searches, and the line that says so.
struct Exploration {
  SearchSource Source;
  std::string Description;
  std::vector<RunWarning> Warnings{}; // a replay's
  std::size_t NumbersRead = 0;
  bool EndedAtZero = false;
  std::string PlainSearched{}; // what was searched, in a class's words
};

std::string RunsOfDescription(const Plan &Planned, const SearchSource &Source) {
  const std::size_t Runs = RunsOf(Source);
  std::ostringstream Text;
  Text << ", " << Planned.Size << " numbers, " << Runs << (Runs == 1 ? " run" : " runs") << " of "
       << AccessesOf(Source) << " accesses";
  if (!std::holds_alternative<FixedSearches>(Source)) {
    Text << ", seed " << Planned.Seed;
  }
  return Text.str();
}

// How many searches a run makes and how many runs: a trace follows the first run.
Sampling SamplingOf(const Plan &Planned) {
  if (const auto *Trace = std::get_if<TracePlan>(&Planned.Work)) {
    return {.Accesses = Trace->Searches, .Runs = 1, .Seed = Planned.Seed};
  }
  const auto &Simulation = std::get<SimulationPlan>(Planned.Work);
  return {.Accesses = Simulation.Accesses, .Runs = Simulation.Runs, .Seed = Planned.Seed};
}

// The searches: a replay, the alternate pattern's fixed sequence, phases or independent
// draws. None, having said why, when there is nothing to search.
std::optional<Exploration> ExplorationOf(const Plan &Planned,
                                         const std::vector<std::int32_t> &Start) {
  const Sampling Draws = SamplingOf(Planned);
  if (const auto *From = std::get_if<ReplayOf>(&Planned.Searches)) {
    std::vector<RunWarning> Warnings;
    const std::optional<Replay> Loaded = LoadReplay(*From, Planned.Size, Warnings);
    if (!Loaded) {
      return std::nullopt;
    }
    Exploration Found{FixedSearches{Loaded->Numbers},
                      "replay of " + (From->Called.empty() ? From->File : From->Called) + " (" +
                          std::to_string(Loaded->Numbers.size()) + " numbers read" +
                          (Loaded->EndedAtZero ? ", up to its first 0)" : ")"),
                      std::move(Warnings), Loaded->Numbers.size(), Loaded->EndedAtZero};
    Found.Description += RunsOfDescription(Planned, Found.Source);
    Found.PlainSearched = ReplayInPlainWords(ReplayName(*From), Loaded->Numbers.size());
    return Found;
  }
  const auto &Searched = std::get<Pattern>(Planned.Searches);
  Exploration Found{FixedSearches{}, DescribePattern(Searched)};
  Found.PlainSearched = PatternInPlainWords(Searched);
  if (std::holds_alternative<Alternate>(Searched)) {
    Found.Source = FixedSearches{AlternateSearches(Start, Draws.Accesses)};
  } else if (const auto *Phases = std::get_if<PhasePattern>(&Searched)) {
    Found.Source = PhaseDraws{*Phases, Draws};
  } else {
    IndependentDraws Independent{*ChancesOf(Searched, Planned.Size), Draws, {}};
    // A trace shows no exact value, and transposition's costs a second at 24 numbers.
    if (std::holds_alternative<SimulationPlan>(Planned.Work)) {
      for (const Rule Kind : AllRules) {
        Independent.LongRunValues[Kind] = ExactExpectedPosition(Kind, Independent.Chances, Start);
      }
    }
    Found.Source = std::move(Independent);
  }
  Found.Description += RunsOfDescription(Planned, Found.Source);
  return Found;
}

JsonContext ContextOf(const Plan &Planned, const Exploration &Found) {
  return {.Planned = Planned,
          .Warnings = Found.Warnings,
          .NumbersRead = Found.NumbersRead,
          .EndedAtZero = Found.EndedAtZero,
          .PlainSearched = Found.PlainSearched};
}

int Trace(const Plan &Planned, const TracePlan &Traced, const Exploration &Found,
          const std::vector<std::int32_t> &Start, const ReportSinks &Sinks) {
  const std::vector<std::int32_t> Searches =
      OneRunsSearches(Found.Source, Planned.Size, Traced.Searches);
  const PerRule<std::vector<std::size_t>> Positions =
      TracePositions(Searches, Start, OverallChances(Found.Source, Planned.Size));
  const BestPossible Best = BestPossibleCost(Start, Searches, true);
  WriteTrace(Sinks.Text, Start, Searches, Positions, Best);
  bool Written = static_cast<bool>(Sinks.Text.flush());
  if (!Planned.JsonFile.empty()) {
    Written = Sinks.File(ReportFile::Json, Planned.JsonFile, [&](std::ostream &Out) {
      WriteTraceJson(Out, ContextOf(Planned, Found), Start, Searches, Positions, Best);
    }) && Written;
  }
  return Written ? 0 : 1;
}

} // namespace

int Explore(const Plan &Planned, const ReportSinks &Sinks) {
  return Explore(Planned, Sinks,
                 [](const SimulationSettings &Settings,
                    const std::function<void(std::size_t, std::size_t)> &Progress) {
                   return std::optional(Simulate(Settings, Progress));
                 });
}

std::optional<SimulationSettings> SimulationOf(const Plan &Planned) {
  const auto *Simulation = std::get_if<SimulationPlan>(&Planned.Work);
  if (Simulation == nullptr) {
    return std::nullopt;
  }
  std::vector<std::int32_t> Start = StartOrder(Planned.Size);
  std::optional<Exploration> Found = ExplorationOf(Planned, Start);
  if (!Found) {
    return std::nullopt;
  }
  return SimulationSettings{.Source = std::move(Found->Source),
                            .Start = std::move(Start),
                            .Threads = 1,
                            .Curve = Simulation->Axis};
}

int Explore(const Plan &Planned, const ReportSinks &Sinks, const Simulator &Simulating) {
  const std::vector<std::int32_t> Start = StartOrder(Planned.Size);
  std::optional<Exploration> Found = ExplorationOf(Planned, Start);
  if (!Found) {
    return 1;
  }
  if (const auto *Traced = std::get_if<TracePlan>(&Planned.Work)) {
    return Trace(Planned, *Traced, *Found, Start, Sinks);
  }
  const auto &Simulation = std::get<SimulationPlan>(Planned.Work);
  SimulationSettings Settings{.Source = std::move(Found->Source),
                              .Start = Start,
                              .Threads = Simulation.Threads,
                              .Curve = Simulation.Axis};
  std::optional<SimulationResult> Measured = Simulating(Settings, Sinks.Progress);
  if (!Measured) {
    return 1;
  }
  std::optional<BestPossible> Best;
  if (const auto *Fixed = std::get_if<FixedSearches>(&Settings.Source)) {
    Best = BestPossibleCost(Start, Fixed->Numbers);
  }
  std::string Plain = DescriptionInPlainWords(Found->PlainSearched, Planned.Size,
                                              RunsOf(Settings.Source), AccessesOf(Settings.Source));
  const Findings Reported{.Description = std::move(Found->Description),
                          .Settings = std::move(Settings),
                          .Measured = std::move(*Measured),
                          .Best = std::move(Best),
                          .PlainDescription = std::move(Plain)};
  WriteTable(Sinks.Text, Reported);
  bool Written = static_cast<bool>(Sinks.Text.flush());
  if (!Simulation.CsvFile.empty()) {
    Written = Sinks.File(ReportFile::Csv, Simulation.CsvFile, [&](std::ostream &Out) {
      WriteCsv(Out, Reported);
    }) && Written;
  }
  if (!Simulation.SvgFile.empty()) {
    Written = Sinks.File(ReportFile::Svg, Simulation.SvgFile, [&](std::ostream &Out) {
      WriteSvg(Out, Reported, Simulation.ChartIn);
    }) && Written;
  }
  if (!Planned.JsonFile.empty()) {
    Written = Sinks.File(ReportFile::Json, Planned.JsonFile, [&](std::ostream &Out) {
      WriteFindingsJson(Out, Reported, ContextOf(Planned, *Found));
    }) && Written;
  }
  return Written ? 0 : 1;
}
