// The explorer's computation for the web page: the settings come as "--name value" pairs,
// read with the command line's table of settings and refused in the page's words; the table
// goes to standard output, the CSV to descriptor 3, the SVG to descriptor 4, progress
// ("done total") to 5, and the findings (or the trace) as JSON to 6. "--settings" alone prints the
// table of settings as JSON instead.
#include "front_ends.h"

#include <unistd.h>

#include <algorithm>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int CsvDescriptor = 3;
constexpr int SvgDescriptor = 4;
constexpr int ProgressDescriptor = 5;
constexpr int JsonDescriptor = 6;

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
  const auto File = [](const std::string &Name, const std::function<void(std::ostream &)> &Write) {
    std::ostringstream Document;
    Write(Document);
    const int Descriptor = Name == "csv"   ? CsvDescriptor
                           : Name == "svg" ? SvgDescriptor
                                           : JsonDescriptor;
    return WriteAll(Descriptor, Document.str());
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
