// The trace: one sequence of searches, every rule side by side.
#include "report.h"

#include <iomanip>

namespace {

constexpr int ColumnWidth = 17;

} // namespace

void WriteTrace(std::ostream &Output, const std::vector<std::int32_t> &Searches,
                const PerRule<std::vector<std::size_t>> &Positions) {
  Output << "Positions (0 = front) and running totals, search by search\n\n"
         << std::left << std::setw(8) << "search" << std::setw(8) << "number" << std::right;
  for (const Rule Kind : AllRules) {
    Output << std::setw(ColumnWidth) << RuleName(Kind);
  }
  Output << '\n' << std::string(16, ' ');
  for (std::size_t Index = 0; Index < RuleCount; ++Index) {
    Output << std::setw(ColumnWidth - 7) << "at" << std::setw(7) << "total";
  }
  Output << '\n';
  PerRule<std::uint64_t> Totals;
  for (std::size_t Step = 0; Step < Searches.size(); ++Step) {
    Output << std::left << std::setw(8) << Step + 1 << std::setw(8) << Searches[Step] << std::right;
    for (const Rule Kind : AllRules) {
      const std::size_t Position = Positions[Kind][Step];
      Totals[Kind] += Position;
      Output << std::setw(ColumnWidth - 7) << Position << std::setw(7) << Totals[Kind];
    }
    Output << '\n';
  }
}
