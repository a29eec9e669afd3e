// The explorer's computation for the web page: the settings come as "--name value" pairs,
// read with the command line's table of settings and refused in the page's words; the table
// goes to standard output, and the CSV, the SVG, progress ("done total") and the findings (or
// the trace) as JSON each to the descriptor page_contract.h names for it. "--settings" alone
// prints the table of settings as JSON instead.
#include "front_ends.h"
#include "page_contract.h"

#include <unistd.h>

#include <algorithm>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

static_assert(TableDescriptor == STDOUT_FILENO && ErrorsDescriptor == STDERR_FILENO,
              "the table and the errors go to standard output and standard error");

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

} // namespace

int main(int Count, char **Arguments) {
  const std::vector<std::string> Given(Arguments + std::min(Count, 1), Arguments + Count);
  if (Given == std::vector<std::string>{"--settings"}) {
    std::cout << SettingsJson();
    return std::cout.flush() ? 0 : 1;
  }
  std::variant<Plan, FrontEndEnded> Read = PagePlan(Given);
  if (const auto *Ended = std::get_if<FrontEndEnded>(&Read)) {
    std::cerr << Ended->Errors;
    return Ended->Status;
  }
  const auto File = [](ReportFile Kind, const std::string & /*Name*/,
                       const std::function<void(std::ostream &)> &Write) {
    std::ostringstream Document;
    Write(Document);
    return WriteAll(DescriptorOf(Kind), Document.str());
  };
  // In thousandths: a long run's first report, from which the page tells the time left,
  // comes within a thousandth of the run, not a hundredth.
  int Shown = -1;
  const auto Progress = [&Shown](std::size_t Done, std::size_t Total) {
    const auto PerMille = static_cast<int>(Done * 1000 / Total);
    if (PerMille != Shown) {
      Shown = PerMille;
      WriteAll(ProgressDescriptor, std::to_string(Done) + ' ' + std::to_string(Total) + '\n');
    }
  };
  return Explore(std::get<Plan>(Read), {std::cout, File, Progress});
}
