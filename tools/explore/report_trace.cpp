// The trace: one sequence of searches, every rule side by side, and one optimal strategy.
#include "report.h"

#include <algorithm>
#include <iomanip>

namespace {

// The 17 columns of one rule are split 10 for the position and 7 for the running total. The rule's
// name above spans both, so the header and the figures line up only while they share this width.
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
  // WriteTrace reads one arrangement for each search by index, so a list of any other length
  // counts as no strategy. The pointer leads into Best and is good only as long as Best lives.
  const auto *Exact = std::get_if<ExactBest>(&Best);
  return Exact != nullptr && Exact->Arrangements.size() == Searches && Searches > 0
             ? &Exact->Arrangements
             : nullptr;
}

void WriteHeader(std::ostream &Output, bool WithBest) {
  Output << TraceTitle() << "\n\n"
         << std::left << std::setw(8) << "search" << std::setw(8) << "number" << std::right;
  for (const Rule Kind : AllRules) {
    Output << std::setw(ColumnWidth) << RuleName(Kind);
  }
  // Four spaces and "best possible" fill 17 columns like a rule's name; the two spaces after it
  // match those written before each arrangement.
  Output << (WithBest ? "    best possible  arrangement" : "") << '\n' << std::string(16, ' ');
  for (std::size_t Index = 0; Index < RuleCount + (WithBest ? 1 : 0); ++Index) {
    Output << std::setw(ColumnWidth - 7) << "at" << std::setw(7) << "total";
  }
  Output << '\n';
}

} // namespace

std::string_view TraceTitle() {
  return "Positions (0 = front) and running totals, search by search";
}

void WriteTrace(std::ostream &Output, const Arrangement &Start,
                const std::vector<std::int32_t> &Searches,
                const PerRule<std::vector<std::size_t>> &Positions, const BestPossible &Best) {
  // This one pointer decides the extra header, the extra figures and the closing words, so the
  // three agree.
  const std::vector<Arrangement> *Strategy = ShownStrategy(Best, Searches.size());
  WriteHeader(Output, Strategy != nullptr);
  PerRule<std::uint64_t> Totals;
  std::uint64_t BestTotal = 0;
  for (std::size_t Step = 0; Step < Searches.size(); ++Step) {
    Output << std::left << std::setw(8) << Step + 1 << std::setw(8) << Searches[Step] << std::right;
    for (const Rule Kind : AllRules) {
      const std::size_t Position = Positions[Kind][Step];
      Totals[Kind] += Position;
      Output << std::setw(ColumnWidth - 7) << Position << std::setw(7) << Totals[Kind];
    }
    if (Strategy != nullptr) {
      const Arrangement &Now = (*Strategy)[Step];
      // The index in the arrangement is the position, with 0 at the front. A number that is not
      // there would give the arrangement's size.
      const auto Position =
          static_cast<std::size_t>(std::find(Now.begin(), Now.end(), Searches[Step]) - Now.begin());
      // The exchanges into this arrangement, paid before the search.
      BestTotal += ExchangeDistance(Step == 0 ? Start : (*Strategy)[Step - 1], Now);
      // Two exchanges and then a find at position 1 add 3 to the total, while the position column
      // shows only the 1.
      BestTotal += Position;
      Output << std::setw(ColumnWidth - 7) << Position << std::setw(7) << BestTotal << "  "
             << Spelled(Now);
    }
    Output << '\n';
  }
  // The summary has no full stop of its own; each branch below ends the sentence. An exact result
  // without a strategy to show takes the last one.
  Output << "\nbest possible: " << BestPossibleSummary(Best);
  if (Strategy != nullptr) {
    Output << ": one optimal strategy, which before each search exchanges neighbours (1\n"
              "       each) into the arrangement shown and searches there.\n";
  } else if (const auto *Bounded = std::get_if<BoundedBest>(&Best)) {
    Output << " (" << Bounded->Upper.By << "); not found search by search:\n       " << Bounded->Why
           << ".\n";
  } else {
    Output << ".\n";
  }
}
