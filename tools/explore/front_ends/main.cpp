// transposition-explore: measures and plots where the transposition rule leads, how fast,
// and how it compares with move-to-front, frequency count and the static orders.
#include "exploration/exploration.h"
#include "front_ends/front_ends.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <thread>

namespace {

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
    return [](std::size_t, std::size_t) {};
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

// Says once, on standard error, how long a run will take when that is more than ten
// seconds, judged from its first half second: a run within the limits can outlast a
// lesson, and whoever waits should know it, and how to end it, before waiting.
std::function<void(std::size_t, std::size_t)> TimeWarning() {
  constexpr double JudgedAfter = 0.5;
  constexpr double WorthSaying = 10.0;
  return [Start = std::chrono::steady_clock::now(), Judged = false](std::size_t Done,
                                                                    std::size_t Total) mutable {
    const std::chrono::duration<double> Elapsed = std::chrono::steady_clock::now() - Start;
    if (Judged || Done == 0 || Done == Total || Elapsed.count() < JudgedAfter) {
      return;
    }
    Judged = true;
    const double Left =
        Elapsed.count() / static_cast<double>(Done) * static_cast<double>(Total - Done);
    if (Left > WorthSaying) {
      const bool Minutes = Left >= 90;
      std::fprintf(stderr, "%s%s: this run will take about %.0f %s more; Ctrl-C ends it\n",
                   StandardErrorIsTerminal() ? "\r\033[K" : "", ProgramName,
                   Minutes ? Left / 60 : Left, Minutes ? "min" : "s");
      std::fflush(stderr);
    }
  };
}

// The progress bar and the warning of a long run, both.
std::function<void(std::size_t, std::size_t)> ProgressReport() {
  return
      [Bar = ProgressBar(), Warning = TimeWarning()](std::size_t Done, std::size_t Total) mutable {
        Warning(Done, Total);
        Bar(Done, Total);
      };
}

// A file that cannot be written is named with the system's reason: a missing folder, a
// full disk, a file that may not be written.
bool WriteReportFile(const std::string &Path, const std::function<void(std::ostream &)> &Write) {
  errno = 0;
  std::ofstream File(Path);
  if (File) {
    Write(File);
    File.close();
  }
  if (!File) {
    const int Reason = errno;
    std::cerr << ProgramName << ": cannot write " << Path;
    if (Reason != 0) {
      std::cerr << ": " << std::strerror(Reason);
    }
    std::cerr << '\n';
    return false;
  }
  return true;
}

// A replay's text, from standard input for "-". The command line has made sure that a file
// named was there; one that cannot be read gives nothing to replay, which is said.
std::string ReadReplay(const std::string &File) {
  std::ifstream Opened;
  if (File != "-") {
    Opened.open(File, std::ios::binary);
  }
  std::istream &Input = File == "-" ? std::cin : Opened;
  return {std::istreambuf_iterator<char>(Input), std::istreambuf_iterator<char>()};
}

} // namespace

// Only a failed allocation can escape, and ending the program is then the right answer.
int main(int Count, char **Arguments) { // NOLINT(bugprone-exception-escape)
  [[maybe_unused]] const Utf8Console Console;
  std::variant<CommandLineRun, FrontEndEnded> Read =
      CommandLinePlan(std::span<const char *const>(Arguments, static_cast<std::size_t>(Count)),
                      std::max(1U, std::thread::hardware_concurrency()));
  if (const auto *Ended = std::get_if<FrontEndEnded>(&Read)) {
    std::cout << Ended->Output << std::flush;
    std::cerr << Ended->Errors;
    return Ended->Status;
  }
  const CommandLineRun &Run = std::get<CommandLineRun>(Read);
  return Explore(Run.Planned,
                 {.Text = std::cout,
                  .Errors = std::cerr,
                  .Replay = ReadReplay,
                  .File =
                      [&Run](ReportFile Kind, const std::function<void(std::ostream &)> &Write) {
                        return WriteReportFile(Run.Files.at(Kind), Write);
                      },
                  .Progress = ProgressReport()});
}
