// The searches that make a deterministic rule pay the most: always the number at its back.
#include "model/adversary.h"

std::vector<std::int32_t> SearchesAtTheBack(Rule Followed, const std::vector<std::int32_t> &Start,
                                            std::size_t Count) {
  // The static orders keep the start order; the optimal order's chances are those of the
  // searches, which the adversary has not made yet, so it too is followed from the start.
  RuleTable Table = MakeRuleTable(Followed == Rule::OptimalOrder ? Rule::StartOrder : Followed,
                                  Start, Probabilities(Start.size(), 1.0));
  std::vector<std::int32_t> Searches;
  Searches.reserve(Count);
  while (Searches.size() < Count && !Table.Order.empty()) {
    Searches.push_back(Table.Order.back());
    SearchUnder(Table, Searches.back());
  }
  return Searches;
}
