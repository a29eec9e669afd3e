// transposition-explore: measures and plots where the transposition rule leads, how fast,
// and how it compares with move-to-front, frequency count and the static orders.
#include "exploration.h"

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
#include <thread>

namespace {

// A setting's range as CLI11 checks it, in the setting's own type.
template <typename Value> CLI::Range Within(Range Limit) {
  return CLI::Range(static_cast<Value>(Limit.Least), static_cast<Value>(Limit.Most));
}

void DefineOptions(CLI::App &App, Options &Chosen) {
  App.add_option("--pattern", Chosen.PatternName, "How numbers are searched")
      ->check(CLI::IsMember({"zipf", "uniform", "geometric", "phases", "alternate"}))
      ->capture_default_str();
  App.add_option("-s,--exponent", Chosen.ZipfLaw.Exponent,
                 "zipf: number k is searched in proportion to 1/k^s")
      ->check(Within<double>(Limits::Exponent))
      ->capture_default_str();
  App.add_option("-r,--ratio", Chosen.GeometricLaw.Ratio,
                 "geometric: number k in proportion to r^(k-1)")
      ->check(Within<double>(Limits::Ratio))
      ->capture_default_str();
  App.add_option("--working-set", Chosen.Phases.WorkingSet,
                 "phases: the numbers searched in a phase, drawn afresh for each")
      ->check(Within<std::size_t>(Limits::WorkingSet))
      ->capture_default_str();
  App.add_option("--phase-length", Chosen.Phases.PhaseLength, "phases: searches in a phase")
      ->check(Within<std::size_t>(Limits::PhaseLength))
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
      ->check(Within<std::size_t>(Limits::Size))
      ->capture_default_str();
  App.add_option("-t,--accesses", Chosen.Accesses, "Accesses per run; checkpoints 1, 2, 5, 10, ...")
      ->check(Within<std::size_t>(Limits::Accesses))
      ->capture_default_str();
  App.add_option("--runs", Chosen.Runs, "Independent runs averaged")
      ->check(Within<std::size_t>(Limits::Runs))
      ->capture_default_str();
  App.add_option("--seed", Chosen.Seed, "Seed of the simulation")->capture_default_str();
  App.add_option("--threads", Chosen.Threads, "Threads to use")
      ->check(Within<unsigned>(Limits::Threads))
      ->capture_default_str();
  App.add_option("--trace", Chosen.Trace,
                 "Instead: trace N searches (from --replay, or drawn) under every rule")
      ->check(Within<std::size_t>(Limits::Trace));
  App.add_option("--csv", Chosen.CsvFile, "Also write the figures to FILE as CSV");
  App.add_option("--svg", Chosen.SvgFile, "Also draw the chart into FILE as SVG");
  App.add_option("--x-axis", Chosen.XAxis,
                 "The chart's time axis: log, or linear (the default for phases and alternate)")
      ->check(CLI::IsMember({"log", "linear"}));
  App.set_version_flag("--version", std::string(ProgramName) + " " + TS_VERSION);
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

bool WriteReportFile(const std::string &Path, const std::function<void(std::ostream &)> &Write) {
  std::ofstream File(Path);
  Write(File);
  File.close();
  if (!File) {
    std::cerr << ProgramName << ": cannot write " << Path << '\n';
    return false;
  }
  return true;
}

} // namespace

// Only a failed allocation can escape, and ending the program is then the right answer.
int main(int Count, char **Arguments) { // NOLINT(bugprone-exception-escape)
  [[maybe_unused]] const Utf8Console Console;
  CLI::App App("Measures and plots what the transposition rule does to a self-organising table, "
               "beside move-to-front, frequency count and the static orders.",
               ProgramName);
  Options Chosen;
  Chosen.Threads = std::max(1U, std::thread::hardware_concurrency());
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
  GivenOptions Given;
  for (const CLI::Option *Option : App.get_options()) {
    if (Option->count() > 0) {
      Given.insert("--" + Option->get_lnames().front());
    }
  }
  if (const std::optional<std::string> Refusal = RefusalOf(Given, Chosen, Searched)) {
    std::cerr << ProgramName << ": " << *Refusal << " (try --help)\n";
    return 2;
  }
  return Explore(Chosen, Searched, {std::cout, WriteReportFile, ProgressBar()});
}
