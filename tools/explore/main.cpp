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

struct Options {
  std::string Pattern = "zipf";
  double Exponent = 1.0;
  double Ratio = 0.5;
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
};

void DefineOptions(CLI::App &App, Options &Chosen) {
  App.add_option("--pattern", Chosen.Pattern, "How numbers are searched")
      ->check(CLI::IsMember({"zipf", "uniform", "geometric", "phases", "alternate"}))
      ->capture_default_str();
  App.add_option("-s,--exponent", Chosen.Exponent,
                 "zipf: number k is searched in proportion to 1/k^s")
      ->check(CLI::Range(0.0, 20.0))
      ->capture_default_str();
  App.add_option("-r,--ratio", Chosen.Ratio, "geometric: number k in proportion to r^(k-1)")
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
                 "Search the numbers in FILE (white-space separated, as typed into the program)")
      ->check(CLI::ExistingFile);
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
  App.set_version_flag("--version", std::string(ProgramName) + " " + TS_VERSION);
}

Probabilities ChancesFor(const Options &Chosen) {
  if (Chosen.Pattern == "uniform") {
    return UniformProbabilities(Chosen.Size);
  }
  if (Chosen.Pattern == "geometric") {
    return GeometricProbabilities(Chosen.Size, Chosen.Ratio);
  }
  return ZipfProbabilities(Chosen.Size, Chosen.Exponent);
}

std::string Describe(const Options &Chosen, std::size_t Accesses, std::size_t Runs) {
  std::ostringstream Text;
  if (!Chosen.ReplayFile.empty()) {
    Text << "replay of " << Chosen.ReplayFile;
  } else if (Chosen.Pattern == "zipf") {
    Text << "zipf s=" << Chosen.Exponent;
  } else if (Chosen.Pattern == "geometric") {
    Text << "geometric r=" << Chosen.Ratio;
  } else if (Chosen.Pattern == "phases") {
    Text << "phases of " << Chosen.Phases.WorkingSet << " numbers, " << Chosen.Phases.PhaseLength
         << " searches each";
  } else if (Chosen.Pattern == "alternate") {
    Text << "alternate: the last two numbers of the start order in turn, deterministic";
  } else {
    Text << "uniform";
  }
  Text << ", " << Chosen.Size << " numbers, " << Runs << (Runs == 1 ? " run" : " runs") << " of "
       << Accesses << " accesses";
  if (Chosen.ReplayFile.empty() && Chosen.Pattern != "alternate") {
    Text << ", seed " << Chosen.Seed;
  }
  return Text.str();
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

// Reads the replay file; returns false, having said why, when there is nothing to replay.
bool LoadReplay(const Options &Chosen, std::vector<std::int32_t> &Numbers) {
  std::ifstream File(Chosen.ReplayFile);
  const std::string Text{std::istreambuf_iterator<char>(File), std::istreambuf_iterator<char>()};
  Replay Loaded = ParseReplay(Text, Chosen.Size);
  for (const std::string &Problem : Loaded.Problems) {
    std::cerr << ProgramName << ": " << Chosen.ReplayFile << ": " << Problem << '\n';
  }
  Numbers = std::move(Loaded.Numbers);
  if (Numbers.empty()) {
    std::cerr << ProgramName << ": " << Chosen.ReplayFile << ": no numbers to replay\n";
    return false;
  }
  return true;
}

// Where the searches come from: a replay file, the alternate pattern's fixed sequence, or
// drawn run by run. Returns false, having said why, when there is nothing to search.
bool FixedSearches(const Options &Chosen, const std::vector<std::int32_t> &Start,
                   std::vector<std::int32_t> &Searches) {
  if (!Chosen.ReplayFile.empty()) {
    return LoadReplay(Chosen, Searches);
  }
  if (Chosen.Pattern == "alternate") {
    Searches = AlternateSearches(Start, Chosen.Trace > 0 ? Chosen.Trace : Chosen.Accesses);
  }
  return true;
}

std::optional<Locality> PhasesFor(const Options &Chosen) {
  return Chosen.Pattern == "phases" ? std::optional(Chosen.Phases) : std::nullopt;
}

int Trace(const Options &Chosen, std::vector<std::int32_t> Searches, const Probabilities &Chances,
          const std::vector<std::int32_t> &Start) {
  if (Searches.empty()) {
    const NumberSampler Sampler(Chances);
    SearchStream Stream(Sampler, PhasesFor(Chosen), Chosen.Size, RunSource(Chosen.Seed, 0));
    std::generate_n(std::back_inserter(Searches), Chosen.Trace, [&] { return Stream.Next(); });
  }
  Searches.resize(std::min(Searches.size(), Chosen.Trace));
  WriteTrace(std::cout, Searches, Start, Chances);
  return std::cout.flush() ? 0 : 1;
}

int Explore(const Options &Chosen) {
  const std::vector<std::int32_t> Start = StartOrder(Chosen.Size);
  std::vector<std::int32_t> Fixed;
  if (!FixedSearches(Chosen, Start, Fixed)) {
    return 1;
  }
  // Only independent draws by fixed chances settle where an exact value says. Otherwise
  // the chances are the searches' overall frequencies, which the optimal order follows.
  const bool Independent = Fixed.empty() && Chosen.Pattern != "phases";
  const Probabilities Chances = Independent     ? ChancesFor(Chosen)
                                : Fixed.empty() ? UniformProbabilities(Chosen.Size)
                                                : ObservedProbabilities(Chosen.Size, Fixed);
  if (Chosen.Trace > 0) {
    return Trace(Chosen, Fixed, Chances, Start);
  }
  SimulationSettings Settings{.Chances = Chances,
                              .Start = Start,
                              .Accesses = Fixed.empty() ? Chosen.Accesses : Fixed.size(),
                              .Runs = Fixed.empty() ? Chosen.Runs : 1,
                              .Seed = Chosen.Seed,
                              .Threads = Chosen.Threads,
                              .Replayed = std::move(Fixed),
                              .Phases = PhasesFor(Chosen),
                              .LongRunValues = {}};
  for (const Rule Kind : AllRules) {
    Settings.LongRunValues.push_back(Independent ? ExactExpectedPosition(Kind, Chances, Start)
                                                 : std::nullopt);
  }
  const Findings Found{.Description = Describe(Chosen, Settings.Accesses, Settings.Runs),
                       .IndependentDraws = Independent,
                       .Exact = Settings.LongRunValues,
                       .Measured = Simulate(Settings, ProgressBar())};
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
  if (Chosen.Pattern == "phases" && Chosen.Phases.WorkingSet > Chosen.Size) {
    std::cerr << ProgramName << ": --working-set: " << Chosen.Phases.WorkingSet
              << " is more than the " << Chosen.Size << " numbers of the table (try --help)\n";
    return 2;
  }
  return Explore(Chosen);
}
