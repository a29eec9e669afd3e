// The explorer's computation for the web page: the settings come as "--name value" pairs,
// read with the command line's list of settings and refused in the page's words; the results
// go to standard output, and the CSV, the SVG, progress ("done total") and the findings (or
// the trace) as JSON each to the descriptor page_contract.h names for it. "--settings" alone
// prints the list of settings as JSON instead, and "--rules" alone the rules.
//
// A simulation may be shared out among workers: "--share FIRST STRIDE END" before the
// settings runs only that share of the blocks of runs (First, First + Stride, and so on,
// below End) and writes their sums, and "--total" before
// them takes every block's sums, added in order, on standard input and writes the reports
// as a whole run would.
#include "exploration/exploration.h"
#include "front_ends/front_ends.h"
#include "page_contract.h"

#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

static_assert(ResultsDescriptor == STDOUT_FILENO && ErrorsDescriptor == STDERR_FILENO,
              "the results and the errors go to standard output and standard error");

int DescriptorOf(ReportFile Kind) {
  switch (Kind) {
  case ReportFile::Csv:
    return CsvDescriptor;
  case ReportFile::Svg:
    return SvgDescriptor;
  case ReportFile::Json:
    return JsonDescriptor;
  }
  return JsonDescriptor;
}

bool WriteAll(int Descriptor, std::string_view Bytes) {
  while (!Bytes.empty()) {
    const ssize_t Written = write(Descriptor, Bytes.data(), Bytes.size());
    if (Written <= 0) {
      return false;
    }
    Bytes.remove_prefix(static_cast<std::size_t>(Written));
  }
  return true;
}

static_assert(std::endian::native == std::endian::little, "the sums go out as they lie in memory");

bool WriteNumbers(std::span<const double> Numbers) {
  std::string Bytes(Numbers.size_bytes(), '\0');
  std::memcpy(Bytes.data(), Numbers.data(), Bytes.size());
  return WriteAll(BlocksDescriptor, Bytes);
}

// The share's blocks' sums, after their counts.
int RunTheShare(const Plan &Planned, RunShare Share, const ReportSinks &Sinks) {
  const std::optional<SimulationSettings> Settings = SimulationOf(Planned, Sinks);
  if (!Settings) {
    Sinks.Errors << ProgramName << ": only a simulation's runs are shared out\n";
    return 2;
  }
  const std::vector<double> Counts = {static_cast<double>(SumsNumbers(*Settings)),
                                      static_cast<double>(BlocksOf(*Settings))};
  bool Written = WriteNumbers(Counts);
  std::vector<double> Record;
  SimulateShare(
      *Settings, Share,
      [&](std::size_t Block, std::span<const double> Sums) {
        Record.assign(1, static_cast<double>(Block));
        Record.insert(Record.end(), Sums.begin(), Sums.end());
        Written = WriteNumbers(Record) && Written;
      },
      Sinks.Progress);
  return Written ? 0 : 1;
}

std::string StandardInput() { return {std::istreambuf_iterator<char>(std::cin), {}}; }

// Every block's sums, added in order, from standard input.
std::vector<double> TotalRead() {
  const std::string Bytes = StandardInput();
  std::vector<double> Total(Bytes.size() / sizeof(double));
  std::memcpy(Total.data(), Bytes.data(), Total.size() * sizeof(double));
  return Total;
}

// A position given on the command line, as the page writes it.
std::optional<std::size_t> Count(const std::string &Text) {
  if (Text.empty() || Text.size() > 9 || !std::all_of(Text.begin(), Text.end(), [](char Digit) {
        return Digit >= '0' && Digit <= '9';
      })) {
    return std::nullopt;
  }
  return std::stoul(Text);
}

// The page's sinks: the results and the errors to standard output and standard error, each
// report to its own descriptor, progress in thousandths (a long run's first report, from
// which the page tells the time left, comes within a thousandth of the run, not a
// hundredth), and a replay from standard input, since the page has no files.
ReportSinks PageSinks() {
  return {.Text = std::cout,
          .Errors = std::cerr,
          .Replay = [](const std::string & /*File*/) { return StandardInput(); },
          .File =
              [](ReportFile Kind, const std::function<void(std::ostream &)> &Write) {
                std::ostringstream Document;
                Write(Document);
                return WriteAll(DescriptorOf(Kind), Document.str());
              },
          .Progress =
              [Shown = -1](std::size_t Done, std::size_t Total) mutable {
                const auto PerMille = static_cast<int>(Done * 1000 / Total);
                if (PerMille != Shown) {
                  Shown = PerMille;
                  WriteAll(ProgressDescriptor,
                           std::to_string(Done) + ' ' + std::to_string(Total) + '\n');
                }
              }};
}

// How the page asks for its runs, ahead of their settings: a share of them, their total, or
// (neither) a whole run here.
struct Sharing {
  std::optional<RunShare> Share{};
  bool FromTotal = false;
};

// The way of sharing that Given begins with, taken off it; none, having said why, for a
// share that cannot be read.
std::optional<Sharing> TakeSharing(std::vector<std::string> &Given) {
  if (Given.size() >= 4 && Given[0] == "--share") {
    const std::optional<std::size_t> First = Count(Given[1]);
    const std::optional<std::size_t> Stride = Count(Given[2]);
    const std::optional<std::size_t> End = Count(Given[3]);
    if (!First || !Stride || !End || *Stride == 0) {
      std::cerr << ProgramName << ": --share FIRST STRIDE END, STRIDE at least 1\n";
      return std::nullopt;
    }
    Given.erase(Given.begin(), Given.begin() + 4);
    return Sharing{.Share = RunShare{.First = *First, .Stride = *Stride, .End = *End}};
  }
  if (!Given.empty() && Given[0] == "--total") {
    Given.erase(Given.begin());
    return Sharing{.FromTotal = true};
  }
  return Sharing{};
}

// The reports of a run from every block's sums, read from standard input.
int ExploreFromTotal(const Plan &Planned, const ReportSinks &Sinks) {
  const std::vector<double> Total = TotalRead();
  return Explore(Planned, Sinks,
                 [&](const SimulationSettings &Settings,
                     const std::function<void(std::size_t, std::size_t)> & /*Progress*/) {
                   std::optional<SimulationResult> Result = SimulationFromSums(Settings, Total);
                   if (!Result) {
                     Sinks.Errors << ProgramName
                                  << ": the sums given are not those of these settings\n";
                   }
                   return Result;
                 });
}

} // namespace

int main(int Count, char **Arguments) {
  std::vector<std::string> Given(Arguments + std::min(Count, 1), Arguments + Count);
  if (Given == std::vector<std::string>{"--settings"} ||
      Given == std::vector<std::string>{"--rules"}) {
    std::cout << (Given[0] == "--settings" ? SettingsJson() : RulesJson());
    return std::cout.flush() ? 0 : 1;
  }
  const std::optional<Sharing> Shared = TakeSharing(Given);
  if (!Shared) {
    return 2;
  }
  std::variant<Plan, FrontEndEnded> Read = PagePlan(Given);
  if (const auto *Ended = std::get_if<FrontEndEnded>(&Read)) {
    std::cerr << Ended->Errors;
    return Ended->Status;
  }
  const ReportSinks Sinks = PageSinks();
  if (Shared->Share) {
    return RunTheShare(std::get<Plan>(Read), *Shared->Share, Sinks);
  }
  if (Shared->FromTotal) {
    return ExploreFromTotal(std::get<Plan>(Read), Sinks);
  }
  return Explore(std::get<Plan>(Read), Sinks);
}
