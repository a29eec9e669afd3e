// One exploration from its settings to its reports.
#include "exploration.h"

#include "exact.h"
#include "report.h"
#include "rules.h"
#include "simulation.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <vector>

Pattern PatternOf(const Options &Chosen) {
  if (Chosen.PatternName == "uniform") {
    return Uniform{};
  }
  if (Chosen.PatternName == "geometric") {
    return Chosen.GeometricLaw;
  }
  if (Chosen.PatternName == "phases") {
    return Chosen.Phases;
  }
  if (Chosen.PatternName == "alternate") {
    return Alternate{};
  }
  return Chosen.ZipfLaw;
}

namespace {

// An option given with others that leave it nothing to do, named with the one that does.
struct Refusal {
  const char *Option;
  bool Refused;
  std::string Why;
};

} // namespace

std::optional<std::string> RefusalOf(const GivenOptions &Names, const Options &Chosen,
                                     const Pattern &Searched) {
  const auto Given = [&](const char *Name) { return Names.contains(Name); };
  const bool Replay = Given("--replay");
  const bool OneRun = Replay || std::holds_alternative<Alternate>(Searched);
  const bool Trace = Given("--trace");
  const std::string Deterministic =
      Replay ? "not with --replay: a replay is one run of its own numbers"
             : "not with --pattern alternate: it is one deterministic run";
  const std::vector<Refusal> Refusals = {
      {"--pattern", Given("--pattern") && Replay, "not with --replay: a replay is its own pattern"},
      {"--exponent", Given("--exponent") && (Replay || !std::holds_alternative<Zipf>(Searched)),
       "only with --pattern zipf"},
      {"--ratio", Given("--ratio") && (Replay || !std::holds_alternative<Geometric>(Searched)),
       "only with --pattern geometric"},
      {"--working-set",
       Given("--working-set") && (Replay || !std::holds_alternative<Locality>(Searched)),
       "only with --pattern phases"},
      {"--phase-length",
       Given("--phase-length") && (Replay || !std::holds_alternative<Locality>(Searched)),
       "only with --pattern phases"},
      {"--runs", Given("--runs") && OneRun, Deterministic},
      {"--seed", Given("--seed") && OneRun, Deterministic},
      {"--threads", Given("--threads") && (OneRun || Trace),
       OneRun ? Deterministic : "not with --trace"},
      {"--runs", Given("--runs") && Trace, "not with --trace: a trace follows one run"},
      {"--accesses", Given("--accesses") && Replay, "not with --replay: it searches its numbers"},
      {"--accesses", Given("--accesses") && Trace, "not with --trace: --trace N counts them"},
      {"--svg", Given("--svg") && Trace, "not with --trace: a trace is a table"},
      {"--csv", Given("--csv") && Trace, "not with --trace: a trace is a table"},
      {"--x-axis", Given("--x-axis") && !Given("--svg") && !Given("--csv"),
       "only with --svg or --csv, whose curve it spaces"},
  };
  for (const Refusal &Case : Refusals) {
    if (Case.Refused) {
      return std::string(Case.Option) + ": " + Case.Why;
    }
  }
  const auto *Phases = std::get_if<Locality>(&Searched);
  if (Phases != nullptr && Phases->WorkingSet > Chosen.Size) {
    return "--working-set: " + std::to_string(Phases->WorkingSet) + " is more than the " +
           std::to_string(Chosen.Size) + " numbers of the table given by --size";
  }
  return std::nullopt;
}

namespace {

// Reads the replay, from standard input for "-"; says what was skipped. None, having said
// why, when there is nothing to replay.
std::optional<Replay> LoadReplay(const Options &Chosen) {
  const bool Standard = Chosen.ReplayFile == "-";
  std::ifstream File;
  if (!Standard) {
    File.open(Chosen.ReplayFile, std::ios::binary);
  }
  std::istream &Input = Standard ? std::cin : File;
  const std::string Text{std::istreambuf_iterator<char>(Input), std::istreambuf_iterator<char>()};
  Replay Loaded = ParseReplay(Text, Chosen.Size);
  const std::string Name = Standard ? "standard input" : Chosen.ReplayFile;
  for (const std::string &Problem : Loaded.Problems) {
    std::cerr << ProgramName << ": " << Name << ": " << Problem << '\n';
  }
  if (Loaded.Skipped > Loaded.Problems.size()) {
    std::cerr << ProgramName << ": " << Name << ": " << Loaded.Skipped - Loaded.Problems.size()
              << " more tokens that are not numbers from 1 to " << Chosen.Size << " skipped\n";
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
};

std::string RunsOfDescription(const Options &Chosen, const SearchSource &Source) {
  const std::size_t Runs = RunsOf(Source);
  std::ostringstream Text;
  Text << ", " << Chosen.Size << " numbers, " << Runs << (Runs == 1 ? " run" : " runs") << " of "
       << AccessesOf(Source) << " accesses";
  if (!std::holds_alternative<FixedSearches>(Source)) {
    Text << ", seed " << Chosen.Seed;
  }
  return Text.str();
}

// The searches: a replay, the alternate pattern's fixed sequence, phases or independent
// draws. None, having said why, when there is nothing to search.
std::optional<Exploration> ExplorationOf(const Options &Chosen, const Pattern &Searched,
                                         const std::vector<std::int32_t> &Start) {
  const Sampling Draws{.Accesses = Chosen.Trace > 0 ? Chosen.Trace : Chosen.Accesses,
                       .Runs = Chosen.Runs,
                       .Seed = Chosen.Seed};
  Exploration Found{FixedSearches{}, ""};
  if (!Chosen.ReplayFile.empty()) {
    const std::optional<Replay> Loaded = LoadReplay(Chosen);
    if (!Loaded) {
      return std::nullopt;
    }
    Found.Source = FixedSearches{Loaded->Numbers};
    Found.Description = "replay of " + Chosen.ReplayFile + " (" +
                        std::to_string(Loaded->Numbers.size()) + " numbers read" +
                        (Loaded->EndedAtZero ? ", up to its first 0)" : ")");
  } else if (std::holds_alternative<Alternate>(Searched)) {
    Found.Source = FixedSearches{AlternateSearches(Start, Draws.Accesses)};
  } else if (const auto *Phases = std::get_if<Locality>(&Searched)) {
    Found.Source = PhaseDraws{*Phases, Draws};
  } else {
    IndependentDraws Independent{*ChancesOf(Searched, Chosen.Size), Draws, {}};
    // A trace shows no exact value, and transposition's costs a second at 24 numbers.
    if (Chosen.Trace == 0) {
      for (const Rule Kind : AllRules) {
        Independent.LongRunValues[Kind] = ExactExpectedPosition(Kind, Independent.Chances, Start);
      }
    }
    Found.Source = std::move(Independent);
  }
  if (Found.Description.empty()) {
    Found.Description = DescribePattern(Searched);
  }
  Found.Description += RunsOfDescription(Chosen, Found.Source);
  return Found;
}

int Trace(const Options &Chosen, const SearchSource &Source, const std::vector<std::int32_t> &Start,
          std::ostream &Output) {
  const std::vector<std::int32_t> Searches = OneRunsSearches(Source, Chosen.Size, Chosen.Trace);
  WriteTrace(Output, Searches,
             TracePositions(Searches, Start, OverallChances(Source, Chosen.Size)));
  return Output.flush() ? 0 : 1;
}

} // namespace

int Explore(const Options &Chosen, const Pattern &Searched, const ReportSinks &Sinks) {
  const std::vector<std::int32_t> Start = StartOrder(Chosen.Size);
  std::optional<Exploration> Planned = ExplorationOf(Chosen, Searched, Start);
  if (!Planned) {
    return 1;
  }
  if (Chosen.Trace > 0) {
    return Trace(Chosen, Planned->Source, Start, Sinks.Table);
  }
  const bool Repeating = Chosen.ReplayFile.empty() && (std::holds_alternative<Locality>(Searched) ||
                                                       std::holds_alternative<Alternate>(Searched));
  const Spacing Axis = Chosen.XAxis.empty() ? (Repeating ? Spacing::Linear : Spacing::Logarithmic)
                       : Chosen.XAxis == "linear" ? Spacing::Linear
                                                  : Spacing::Logarithmic;
  SimulationSettings Settings{.Source = std::move(Planned->Source),
                              .Start = Start,
                              .Threads = Chosen.Threads,
                              .Curve = Axis};
  SimulationResult Measured = Simulate(Settings, Sinks.Progress);
  const Findings Found{.Description = std::move(Planned->Description),
                       .Settings = std::move(Settings),
                       .Measured = std::move(Measured)};
  WriteTable(Sinks.Table, Found);
  bool Written = static_cast<bool>(Sinks.Table.flush());
  if (!Chosen.CsvFile.empty()) {
    Written =
        Sinks.File(Chosen.CsvFile, [&](std::ostream &Out) { WriteCsv(Out, Found); }) && Written;
  }
  if (!Chosen.SvgFile.empty()) {
    Written =
        Sinks.File(Chosen.SvgFile, [&](std::ostream &Out) { WriteSvg(Out, Found); }) && Written;
  }
  return Written ? 0 : 1;
}
