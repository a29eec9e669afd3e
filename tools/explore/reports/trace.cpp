// The trace: one sequence of searches, every rule side by side, and one optimal strategy.
#include "reports/format.h"
#include "reports/report.h"
#include "reports/rows.h"

#include <algorithm>
#include <iomanip>
#include <tuple>

namespace {

constexpr int ColumnWidth = 17;

std::string Spelled(const Arrangement &Order) {
  std::string Text;
  for (const std::int32_t Number : Order) {
    if (!Text.empty()) {
      Text += ' ';
    }
    Text += std::to_string(Number);
  }
  return Text;
}

// The optimal strategy to show beside the rules: none where the best possible was not
// found, or was found without one.
const std::vector<Arrangement> *ShownStrategy(const BestPossible &Best, std::size_t Searches) {
  const auto *Exact = std::get_if<ExactBest>(&Best);
  return Exact != nullptr && Exact->Arrangements.size() == Searches && Searches > 0
             ? &Exact->Arrangements
             : nullptr;
}

// A rule's column: its position, then its running total. The totals of a rule that draws on
// chance have two decimals, and room for them.
struct Columns {
  int At = ColumnWidth - 7;
  int Total = 7;
};
Columns ColumnsOf(Rule Kind) {
  return Randomised(Kind) ? Columns{.At = ColumnWidth - 7, .Total = 10} : Columns{};
}

// A position or a total: whole for a rule that decides without chance, which is always
// whole; to two decimals for BIT's and COMB's averages, whose steps are quarters and
// twentieths.
std::string Place(Rule Kind, double Value) {
  return Randomised(Kind) ? Fixed(Value, 2) : std::to_string(static_cast<std::uint64_t>(Value));
}

void WriteHeader(std::ostream &Output, const std::vector<Rule> &Rules, bool WithBest) {
  Output << TraceTitle() << "\n\n"
         << std::left << std::setw(8) << "search" << std::setw(8) << "number" << std::right;
  for (const Rule Kind : Rules) {
    const Columns Widths = ColumnsOf(Kind);
    Output << std::setw(Widths.At + Widths.Total) << RuleName(Kind);
  }
  Output << (WithBest ? "    best possible  arrangement" : "") << '\n' << std::string(16, ' ');
  for (const Rule Kind : Rules) {
    const Columns Widths = ColumnsOf(Kind);
    Output << std::setw(Widths.At) << "at" << std::setw(Widths.Total) << "total";
  }
  if (WithBest) {
    Output << std::setw(ColumnWidth - 7) << "at" << std::setw(7) << "total";
  }
  Output << '\n';
}

} // namespace

std::string_view TraceTitle() {
  return "Positions (0 = front) and running totals, search by search";
}

std::vector<TraceRow> TraceRows(const TraceFindings &Traced) {
  const auto &[Start, Searches, Positions, Best] =
      std::tie(Traced.Start, Traced.Searches, Traced.Positions, Traced.Best);
  const std::vector<Arrangement> *Strategy = ShownStrategy(Best, Searches.size());
  std::vector<TraceRow> Rows;
  PerRule<double> Totals;
  std::uint64_t StrategyTotal = 0;
  for (std::size_t Step = 0; Step < Searches.size(); ++Step) {
    TraceRow &Row = Rows.emplace_back(TraceRow{.Number = Searches[Step]});
    for (const Rule Kind : Traced.Rules) {
      Totals[Kind] += Positions[Kind][Step];
      Row.Rules[Kind] = {.Position = Positions[Kind][Step], .Total = Totals[Kind]};
    }
    if (Strategy != nullptr) {
      const Arrangement &Now = (*Strategy)[Step];
      const auto Position =
          static_cast<std::size_t>(std::find(Now.begin(), Now.end(), Searches[Step]) - Now.begin());
      StrategyTotal += ExchangeDistance(Step == 0 ? Start : (*Strategy)[Step - 1], Now);
      StrategyTotal += Position;
      Row.Strategy = StrategyPlace{.Position = Position, .Total = StrategyTotal};
      Row.StrategyIn = &Now;
    }
  }
  return Rows;
}

void WriteTrace(std::ostream &Output, const TraceFindings &Traced) {
  const BestPossible &Best = Traced.Best;
  const std::vector<Arrangement> *Strategy = ShownStrategy(Best, Traced.Searches.size());
  WriteHeader(Output, Traced.Rules, Strategy != nullptr);
  const std::vector<TraceRow> Rows = TraceRows(Traced);
  for (std::size_t Step = 0; Step < Rows.size(); ++Step) {
    const TraceRow &Row = Rows[Step];
    Output << std::left << std::setw(8) << Step + 1 << std::setw(8) << Row.Number << std::right;
    for (const Rule Kind : Traced.Rules) {
      const Columns Widths = ColumnsOf(Kind);
      Output << std::setw(Widths.At) << Place(Kind, Row.Rules[Kind].Position)
             << std::setw(Widths.Total) << Place(Kind, Row.Rules[Kind].Total);
    }
    if (Row.Strategy) {
      Output << std::setw(ColumnWidth - 7) << Row.Strategy->Position << std::setw(7)
             << Row.Strategy->Total << "  " << Spelled(*Row.StrategyIn);
    }
    Output << '\n';
  }
  Output << "\nbest possible: " << BestPossibleSummary(Best);
  if (Strategy != nullptr) {
    Output << ": one optimal strategy, which before each search exchanges neighbours (1\n"
              "       each) into the arrangement shown and searches there.\n";
  } else if (const auto *Bounded = std::get_if<BoundedBest>(&Best)) {
    Output << " (" << StrategyName(Bounded->Upper) << "); not found search by search:\n       "
           << WhyBounded(*Bounded, Traced.Start.size(), Traced.Searches.size()) << ".\n";
  } else {
    Output << ".\n";
  }
}
