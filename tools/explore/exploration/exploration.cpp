// One exploration from its plan to its reports: what it searches, read or drawn, then the
// simulation or the trace, and each report through its front end's sinks.
#include "exploration/exploration.h"

#include "computation/exact.h"
#include "model/adversary.h"
#include "reports/json.h"
#include "reports/report.h"
#include "run/findings.h"
#include "run/plain_words.h"

#include <sstream>
#include <utility>
#include <vector>

namespace {

// Reads the replay; says what was skipped, and keeps it in Warnings for the JSON. None,
// having said why, when there is nothing to replay.
std::optional<Replay> LoadReplay(const ReplayOf &From, std::size_t Size, const ReportSinks &Sinks,
                                 std::vector<RunWarning> &Warnings) {
  Replay Loaded = ParseReplay(Sinks.Replay(From.File), Size);
  const std::string Name = ReplayName(From);
  for (const std::string &Problem : Loaded.Problems) {
    Sinks.Errors << ProgramName << ": " << Name << ": " << Problem << '\n';
    Warnings.push_back({.Kind = WarningKind::Skipped, .Source = Name, .Text = Problem});
  }
  if (Loaded.Skipped > Loaded.Problems.size()) {
    const std::size_t More = Loaded.Skipped - Loaded.Problems.size();
    const std::string Text = std::to_string(More) + " more tokens that are not numbers from 1 to " +
                             std::to_string(Size) + " skipped";
    Sinks.Errors << ProgramName << ": " << Name << ": " << Text << '\n';
    Warnings.push_back(
        {.Kind = WarningKind::SkippedMore, .Source = Name, .Text = Text, .Count = More});
  }
  if (Loaded.Numbers.empty()) {
    Sinks.Errors << ProgramName << ": " << Name << ": no numbers to replay\n";
    return std::nullopt;
  }
  return Loaded;
}

// What one exploration searches, where the searches come from, and the line that says so.
struct Exploration {
  Searched What;
  SearchSource Source;
  std::string Description;
};

std::string RunsOfDescription(const Plan &Planned, const SearchSource &Source) {
  const std::size_t Runs = RunsOf(Source);
  std::ostringstream Text;
  Text << ", " << Planned.Size << " numbers, " << Runs << (Runs == 1 ? " run" : " runs") << " of "
       << SearchesOf(Source) << " accesses";
  if (!std::holds_alternative<FixedSearches>(Source)) {
    Text << ", seed " << Planned.Seed;
  }
  return Text.str();
}

// How many searches a run makes and how many runs: a trace follows the first run.
Sampling SamplingOf(const Plan &Planned) {
  if (const auto *Trace = std::get_if<TracePlan>(&Planned.Work)) {
    return {.Searches = Trace->Searches, .Runs = 1, .Seed = Planned.Seed};
  }
  const auto &Simulation = std::get<SimulationPlan>(Planned.Work);
  return {.Searches = Simulation.Searches, .Runs = Simulation.Runs, .Seed = Planned.Seed};
}

// The searches of a replay. None, having said why, when there is nothing to replay.
std::optional<Exploration> ReplayExploration(const Plan &Planned, const ReplayOf &From,
                                             const ReportSinks &Sinks) {
  std::vector<RunWarning> Warnings;
  const std::optional<Replay> Loaded = LoadReplay(From, Planned.Size, Sinks, Warnings);
  if (!Loaded) {
    return std::nullopt;
  }
  const std::size_t Read = Loaded->Numbers.size();
  Exploration Found{
      .What = {.Planned = Planned,
               .PlainWords = ReplayInPlainWords(ReplayName(From), Read),
               .Warnings = std::move(Warnings),
               .Read = ReplayRead{.Numbers = Read, .EndedAtZero = Loaded->EndedAtZero}},
      .Source = FixedSearches{Loaded->Numbers},
      .Description = "replay of " + (From.Called.empty() ? From.File : From.Called) + " (" +
                     std::to_string(Read) + " numbers read" +
                     (Loaded->EndedAtZero ? ", up to its first 0)" : ")")};
  Found.Description += RunsOfDescription(Planned, Found.Source);
  return Found;
}

// The searches: a replay, the alternate pattern's fixed sequence, phases or independent
// draws. None, having said why, when there is nothing to search.
std::optional<Exploration> ExplorationOf(const Plan &Planned, const Arrangement &Start,
                                         const ReportSinks &Sinks) {
  if (const auto *From = std::get_if<ReplayOf>(&Planned.Searched)) {
    return ReplayExploration(Planned, *From, Sinks);
  }
  const Sampling Sampled = SamplingOf(Planned);
  const auto &Drawn = std::get<Pattern>(Planned.Searched);
  Exploration Found{.What = {.Planned = Planned, .PlainWords = PatternInPlainWords(Drawn)},
                    .Source = FixedSearches{},
                    .Description = DescribePattern(Drawn)};
  if (std::holds_alternative<Alternate>(Drawn)) {
    Found.Source = FixedSearches{AlternateSearches(Start, Sampled.Searches)};
  } else if (const auto *Against = std::get_if<Adversary>(&Drawn)) {
    Found.Source = FixedSearches{SearchesAtTheBack(Against->Followed, Start, Sampled.Searches)};
  } else if (const auto *Phases = std::get_if<PhasePattern>(&Drawn)) {
    Found.Source = PhaseDraws{*Phases, Sampled};
  } else {
    IndependentDraws Independent{*ChancesOf(Drawn, Planned.Size), Sampled, {}};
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

// Writes each report of the plan's files that Write writes; whether every one was written.
bool WriteFiles(const Plan &Planned, const ReportSinks &Sinks,
                const std::function<void(ReportFile, std::ostream &)> &Write) {
  bool Written = true;
  for (const ReportFile Kind : Planned.Files) {
    Written = Sinks.File(Kind, [&](std::ostream &Out) { Write(Kind, Out); }) && Written;
  }
  return Written;
}

int Trace(const TracePlan &Traced, Exploration &&Found, const Arrangement &Start,
          const ReportSinks &Sinks) {
  const Plan &Planned = Found.What.Planned;
  std::vector<std::int32_t> Searches = OneRunsSearches(Found.Source, Planned.Size, Traced.Searches);
  PerRule<std::vector<double>> Positions =
      TracePositions(Planned.Rules, Searches, Start, OverallChances(Found.Source, Planned.Size));
  BestPossible Best = BestPossibleCost(Start, Searches, true);
  std::vector<Rule> Rules = Planned.Rules; // before the plan moves with what was searched
  const TraceFindings Reported{.What = std::move(Found.What),
                               .Start = Start,
                               .Searches = std::move(Searches),
                               .Rules = std::move(Rules),
                               .Positions = std::move(Positions),
                               .Best = std::move(Best)};
  WriteTrace(Sinks.Text, Reported);
  const bool Shown = static_cast<bool>(Sinks.Text.flush());
  // A trace's one file is its JSON: the plan refuses the chart's files with a trace.
  const bool Written = WriteFiles(Reported.What.Planned, Sinks, [&](ReportFile, std::ostream &Out) {
    WriteTraceJson(Out, Reported);
  });
  return Shown && Written ? 0 : 1;
}

} // namespace

int Explore(const Plan &Planned, const ReportSinks &Sinks) {
  return Explore(Planned, Sinks,
                 [](const SimulationSettings &Settings,
                    const std::function<void(std::size_t, std::size_t)> &Progress) {
                   return std::optional(Simulate(Settings, Progress));
                 });
}

std::optional<SimulationSettings> SimulationOf(const Plan &Planned, const ReportSinks &Sinks) {
  const auto *Simulation = std::get_if<SimulationPlan>(&Planned.Work);
  if (Simulation == nullptr) {
    return std::nullopt;
  }
  Arrangement Start = StartOrder(Planned.Size);
  std::optional<Exploration> Found = ExplorationOf(Planned, Start, Sinks);
  if (!Found) {
    return std::nullopt;
  }
  return SimulationSettings{.Source = std::move(Found->Source),
                            .Start = std::move(Start),
                            .Rules = Planned.Rules,
                            .Threads = 1,
                            .Curve = Simulation->Axis};
}

int Explore(const Plan &Planned, const ReportSinks &Sinks, const Simulator &Simulating) {
  const Arrangement Start = StartOrder(Planned.Size);
  std::optional<Exploration> Found = ExplorationOf(Planned, Start, Sinks);
  if (!Found) {
    return 1;
  }
  if (const auto *Traced = std::get_if<TracePlan>(&Planned.Work)) {
    return Trace(*Traced, *std::move(Found), Start, Sinks);
  }
  const auto &Simulation = std::get<SimulationPlan>(Planned.Work);
  SimulationSettings Settings{.Source = std::move(Found->Source),
                              .Start = Start,
                              .Rules = Planned.Rules,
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
  std::string Plain = DescriptionInPlainWords(Found->What.PlainWords, Planned.Size,
                                              RunsOf(Settings.Source), SearchesOf(Settings.Source));
  const Findings Reported{.What = std::move(Found->What),
                          .Description = std::move(Found->Description),
                          .Settings = std::move(Settings),
                          .Measured = std::move(*Measured),
                          .Best = std::move(Best),
                          .PlainDescription = std::move(Plain)};
  WriteResults(Sinks.Text, Reported);
  const bool Shown = static_cast<bool>(Sinks.Text.flush());
  const bool Written = WriteFiles(Planned, Sinks, [&](ReportFile Kind, std::ostream &Out) {
    switch (Kind) {
    case ReportFile::Csv:
      WriteCsv(Out, Reported);
      break;
    case ReportFile::Svg:
      WriteSvg(Out, Reported, Simulation.ChartIn);
      break;
    case ReportFile::Json:
      WriteFindingsJson(Out, Reported);
      break;
    }
  });
  return Shown && Written ? 0 : 1;
}
