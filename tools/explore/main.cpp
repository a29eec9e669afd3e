// transposition-explore: measures and plots where the transposition rule leads, how fast,
// and how it compares with move-to-front, frequency count and the static orders.
#include "access_pattern.h"
#include "exact.h"
#include "report.h"
#include "rules.h"
#include "simulation.h"

#include <CLI/CLI.hpp>
#ifdef _WIN32
#ifndef NOMINMAX // CLI11 may have asked for it already
#define NOMINMAX
#endif
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <thread>

namespace {

constexpr const char *ProgramName = "transposition-explore";

// The command line as given; the pattern is made from it once, by PatternOf.
struct Options {
  std::string PatternName = "zipf";
  Zipf ZipfLaw;
  Geometric GeometricLaw;
  Locality Phases;
  std::string ReplayFile;
  std::size_t Size = 11;
  std::size_t Accesses = 1000;
  std::size_t Runs = 10000;
  std::uint64_t Seed = 20261215;
  unsigned Threads = std::max(1U, std::thread::hardware_concurrency());
  std::size_t Trace = 0;
  std::string CsvFile;
  std::string SvgFile;
  std::string XAxis; // by the pattern where not given
};

void DefineOptions(CLI::App &App, Options &Chosen) {
  App.add_option("--pattern", Chosen.PatternName, "How numbers are searched")
      ->check(CLI::IsMember({"zipf", "uniform", "geometric", "phases", "alternate"}))
      ->capture_default_str();
  App.add_option("-s,--exponent", Chosen.ZipfLaw.Exponent,
                 "zipf: number k is searched in proportion to 1/k^s")
      ->check(CLI::Range(0.0, 20.0))
      ->capture_default_str();
  App.add_option("-r,--ratio", Chosen.GeometricLaw.Ratio,
                 "geometric: number k in proportion to r^(k-1)")
      ->check(CLI::Range(1e-6, 1.0))
      ->capture_default_str();
  App.add_option("--working-set", Chosen.Phases.WorkingSet,
                 "phases: the numbers searched in a phase, drawn afresh for each")
      ->check(CLI::Range(1, 1000))
      ->capture_default_str();
  App.add_option("--phase-length", Chosen.Phases.PhaseLength, "phases: searches in a phase")
      ->check(CLI::Range(1, 100000000))
      ->capture_default_str();
  App.add_option("--replay", Chosen.ReplayFile,
                 "Search the numbers in FILE (- for standard input) as typed into the program: "
                 "white-space separated, up to the first 0")
      ->check(CLI::Validator(
          [](const std::string &Path) {
            return Path == "-" ? std::string() : CLI::ExistingFile(Path);
          },
          "FILE"));
  App.add_option("-n,--size", Chosen.Size,
                 "Numbers in the table; 11 starts from the program's order, others from 1..n "
                 "shuffled by a fixed seed")
      ->check(CLI::Range(2, 1000))
      ->capture_default_str();
  App.add_option("-t,--accesses", Chosen.Accesses, "Accesses per run; checkpoints 1, 2, 5, 10, ...")
      ->check(CLI::Range(1, 100000000))
      ->capture_default_str();
  App.add_option("--runs", Chosen.Runs, "Independent runs averaged")
      ->check(CLI::Range(1, 10000000))
      ->capture_default_str();
  App.add_option("--seed", Chosen.Seed, "Seed of the simulation")->capture_default_str();
  App.add_option("--threads", Chosen.Threads, "Threads to use")
      ->check(CLI::Range(1, 256))
      ->capture_default_str();
  App.add_option("--trace", Chosen.Trace,
                 "Instead: trace N searches (from --replay, or drawn) under every rule")
      ->check(CLI::Range(1, 1000000));
  App.add_option("--csv", Chosen.CsvFile, "Also write the figures to FILE as CSV");
  App.add_option("--svg", Chosen.SvgFile, "Also draw the chart into FILE as SVG");
  App.add_option("--x-axis", Chosen.XAxis,
                 "The chart's time axis: log, or linear (the default for phases and alternate)")
      ->check(CLI::IsMember({"log", "linear"}));
  App.set_version_flag("--version", std::string(ProgramName) + " " + TS_VERSION);
}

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

// An option given with others that leave it nothing to do, named with the one that does.
struct Refusal {
  const char *Option;
  bool Refused;
  std::string Why;
};

// Refuses, with one line naming both options, an option that would have no effect.
bool Refused(const CLI::App &App, const Options &Chosen, const Pattern &Searched) {
  const auto Given = [&](const char *Name) { return App.count(Name) > 0; };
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
      std::cerr << ProgramName << ": " << Case.Option << ": " << Case.Why << " (try --help)\n";
      return true;
    }
  }
  const auto *Phases = std::get_if<Locality>(&Searched);
  if (Phases != nullptr && Phases->WorkingSet > Chosen.Size) {
    std::cerr << ProgramName << ": --working-set: " << Phases->WorkingSet << " is more than the "
              << Chosen.Size << " numbers of the table given by --size (try --help)\n";
    return true;
  }
  return false;
}

bool StandardErrorIsTerminal() {
#ifdef _WIN32
  return _isatty(_fileno(stderr)) != 0;
#else
  return isatty(STDERR_FILENO) != 0;
#endif
}

// While it lives, a Windows console shows the UTF-8 the explorer writes ("±"), and gets its
// own code page back afterwards; a file or a pipe gets the same bytes either way. Standard
// output goes to a console in binary mode and fully buffered: in text mode the C runtime
// reads the bytes in the ANSI code page, and unbuffered it writes a character's two bytes
// in two calls, which the console cannot put together.
struct Utf8Console {
#ifdef _WIN32
  UINT Previous = GetConsoleOutputCP();
  bool Switched = GetFileType(GetStdHandle(STD_OUTPUT_HANDLE)) == FILE_TYPE_CHAR &&
                  SetConsoleOutputCP(CP_UTF8) != 0;
  Utf8Console() {
    if (Switched) {
      _setmode(_fileno(stdout), _O_BINARY);
      std::setvbuf(stdout, nullptr, _IOFBF, 1 << 14);
    }
  }
  Utf8Console(const Utf8Console &) = delete;
  Utf8Console &operator=(const Utf8Console &) = delete;
  ~Utf8Console() {
    if (Switched) {
      std::cout.flush();
      std::fflush(stdout);
      SetConsoleOutputCP(Previous);
    }
  }
#endif
};

// A bar on standard error while the runs go on, only where a person watches it.
std::function<void(std::size_t, std::size_t)> ProgressBar() {
  if (!StandardErrorIsTerminal()) {
    return {};
  }
  return [Shown = -1](std::size_t Done, std::size_t Total) mutable {
    const int Percent = static_cast<int>(Done * 100 / Total);
    if (Percent == Shown) {
      return;
    }
    Shown = Percent;
    const int Filled = Percent * 30 / 100;
    std::fprintf(stderr, "\r[%s%s] %3d%%",
                 std::string(static_cast<std::size_t>(Filled), '#').c_str(),
                 std::string(static_cast<std::size_t>(30 - Filled), '.').c_str(), Percent);
    if (Done == Total) {
      std::fputs("\r\033[K", stderr);
    }
    std::fflush(stderr);
  };
}

bool WriteFile(const std::string &Path, const std::function<void(std::ostream &)> &Write) {
  std::ofstream File(Path);
  Write(File);
  File.close();
  if (!File) {
    std::cerr << ProgramName << ": cannot write " << Path << '\n';
    return false;
  }
  return true;
}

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
    for (const Rule Kind : AllRules) {
      Independent.LongRunValues[Kind] = ExactExpectedPosition(Kind, Independent.Chances, Start);
    }
    Found.Source = std::move(Independent);
  }
  if (Found.Description.empty()) {
    Found.Description = DescribePattern(Searched);
  }
  Found.Description += RunsOfDescription(Chosen, Found.Source);
  return Found;
}

int Trace(const Options &Chosen, const SearchSource &Source,
          const std::vector<std::int32_t> &Start) {
  const std::vector<std::int32_t> Searches = OneRunsSearches(Source, Chosen.Size, Chosen.Trace);
  WriteTrace(std::cout, Searches,
             TracePositions(Searches, Start, OverallChances(Source, Chosen.Size)));
  return std::cout.flush() ? 0 : 1;
}

int Explore(const Options &Chosen, const Pattern &Searched) {
  const std::vector<std::int32_t> Start = StartOrder(Chosen.Size);
  std::optional<Exploration> Planned = ExplorationOf(Chosen, Searched, Start);
  if (!Planned) {
    return 1;
  }
  if (Chosen.Trace > 0) {
    return Trace(Chosen, Planned->Source, Start);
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
  const auto *Phases = std::get_if<PhaseDraws>(&Settings.Source);
  const std::size_t PhaseLength = Phases != nullptr ? Phases->Phases.PhaseLength : 0;
  SimulationResult Measured = Simulate(Settings, ProgressBar());
  const Findings Found{.Description = std::move(Planned->Description),
                       .Settings = std::move(Settings),
                       .Measured = std::move(Measured),
                       .PhaseLength = PhaseLength};
  WriteTable(std::cout, Found);
  bool Written = static_cast<bool>(std::cout.flush());
  if (!Chosen.CsvFile.empty()) {
    Written =
        WriteFile(Chosen.CsvFile, [&](std::ostream &Out) { WriteCsv(Out, Found); }) && Written;
  }
  if (!Chosen.SvgFile.empty()) {
    Written =
        WriteFile(Chosen.SvgFile, [&](std::ostream &Out) { WriteSvg(Out, Found); }) && Written;
  }
  return Written ? 0 : 1;
}

} // namespace

// Only a failed allocation can escape, and ending the program is then the right answer.
int main(int Count, char **Arguments) { // NOLINT(bugprone-exception-escape)
  [[maybe_unused]] const Utf8Console Console;
  CLI::App App("Measures and plots what the transposition rule does to a self-organising table, "
               "beside move-to-front, frequency count and the static orders.",
               ProgramName);
  Options Chosen;
  DefineOptions(App, Chosen);
  try {
    App.parse(Count, Arguments);
  } catch (const CLI::CallForHelp &Request) {
    return App.exit(Request);
  } catch (const CLI::CallForVersion &Request) {
    return App.exit(Request);
  } catch (const CLI::ParseError &Error) {
    std::cerr << ProgramName << ": " << Error.what() << " (try --help)\n";
    return 2;
  }
  const Pattern Searched = PatternOf(Chosen);
  if (Refused(App, Chosen, Searched)) {
    return 2;
  }
  return Explore(Chosen, Searched);
}
