// The searches that make a deterministic rule pay the most: always the number at its back.
#include "model/adversary.h"

#include "model/proven_rules.h"

namespace {

// Count searches of Table, each for its last number, searched with Search.
template <typename Table, typename Searcher>
std::vector<std::int32_t> AtTheBack(Table &&Followed, Searcher Search, std::size_t Count) {
  std::vector<std::int32_t> Searches;
  Searches.reserve(Count);
  while (Searches.size() < Count && !Followed.Order.empty()) {
    const std::int32_t Last = Followed.Order.back();
    Searches.push_back(Last);
    Search(Followed, Last);
  }
  return Searches;
}

} // namespace

std::vector<std::int32_t> SearchesAtTheBack(Rule Followed, const std::vector<std::int32_t> &Start,
                                            std::size_t Count) {
  // The static orders keep the start order; the optimal order's chances are those of the
  // searches, which the adversary has not made yet, so it too is followed from the start.
  return AtTheBack(MakeRuleTable(Followed == Rule::OptimalOrder ? Rule::StartOrder : Followed,
                                 Start, Probabilities(Start.size(), 1.0)),
                   SearchUnder, Count);
}

std::vector<std::int32_t> SearchesAtTheBackOfTimestamp(const std::vector<std::int32_t> &Start,
                                                       std::size_t Count) {
  return AtTheBack(MakeTimestampTable(Start), SearchByTimestamp, Count);
}
