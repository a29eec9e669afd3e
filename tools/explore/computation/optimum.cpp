// The best possible: exact where it can be had, otherwise between its bounds, and why.
#include "computation/optimum.h"

#include <algorithm>
#include <numeric>

namespace {

std::size_t PositionIn(const Arrangement &Order, std::int32_t Number) {
  return static_cast<std::size_t>(std::find(Order.begin(), Order.end(), Number) - Order.begin());
}

// The work of each way of finding the optimum for these searches.
std::uint64_t ArrangementWork(std::size_t Size, std::size_t Searches) {
  std::uint64_t Arrangements = 1;
  for (std::size_t Factor = 2; Factor <= Size; ++Factor) {
    Arrangements *= Factor;
  }
  return Arrangements * (Size - 1) * Searches;
}
std::uint64_t PairWork(std::size_t Size, std::size_t Searches) {
  return static_cast<std::uint64_t>(Size) * (Size - 1) / 2 * Searches;
}

} // namespace

std::uint64_t ExchangeDistance(const Arrangement &From, const Arrangement &To) {
  std::vector<std::size_t> Place(From.size() + 1);
  for (std::size_t At = 0; At < To.size(); ++At) {
    Place[static_cast<std::size_t>(To[At])] = At;
  }
  std::uint64_t Distance = 0;
  for (std::size_t Front = 0; Front < From.size(); ++Front) {
    for (std::size_t Back = Front + 1; Back < From.size(); ++Back) {
      Distance +=
          Place[static_cast<std::size_t>(From[Front])] > Place[static_cast<std::size_t>(From[Back])]
              ? 1
              : 0;
    }
  }
  return Distance;
}

std::uint64_t StrategyCost(const Arrangement &Start, std::span<const std::int32_t> Searches,
                           const std::vector<Arrangement> &Arrangements) {
  std::uint64_t Cost = 0;
  const Arrangement *Before = &Start;
  for (std::size_t Step = 0; Step < Searches.size(); ++Step) {
    Cost += ExchangeDistance(*Before, Arrangements[Step]) +
            PositionIn(Arrangements[Step], Searches[Step]);
    Before = &Arrangements[Step];
  }
  return Cost;
}

UpperBound CheapestKnownStrategy(const Arrangement &Start, std::span<const std::int32_t> Searches) {
  std::vector<std::uint64_t> Searched(Start.size() + 1, 0);
  for (const std::int32_t Number : Searches) {
    ++Searched[static_cast<std::size_t>(Number)];
  }
  Arrangement ByFrequency = Start;
  std::stable_sort(
      ByFrequency.begin(), ByFrequency.end(), [&](std::int32_t Left, std::int32_t Right) {
        return Searched[static_cast<std::size_t>(Left)] > Searched[static_cast<std::size_t>(Right)];
      });
  UpperBound Best{ExchangeDistance(Start, ByFrequency), SortedBySearches{}};
  for (const std::int32_t Number : Searches) {
    Best.Cost += PositionIn(ByFrequency, Number);
  }
  for (const Rule Kind :
       {Rule::Transposition, Rule::MoveToFront, Rule::FrequencyCount, Rule::StartOrder}) {
    RuleTable Table = MakeRuleTable(Kind, Start, {});
    std::uint64_t Cost = 0;
    for (const std::int32_t Number : Searches) {
      Cost += SearchUnder(Table, Number);
    }
    if (Cost <= Best.Cost) {
      Best = {Cost, Kind};
    }
  }
  return Best;
}

BestPossible BestPossibleCost(const Arrangement &Start, std::span<const std::int32_t> Searches,
                              bool WithStrategy) {
  const std::size_t Size = Start.size();
  if (Size <= MostNumbersArranged && ArrangementWork(Size, Searches.size()) <= MaxArrangementWork) {
    const ArrangementGraph Graph(Size);
    if (WithStrategy) {
      std::vector<Arrangement> Strategy = OptimalArrangements(Graph, Start, Searches);
      const std::uint64_t Cost = StrategyCost(Start, Searches, Strategy);
      return ExactBest{Cost, ExactBy::AllArrangements, std::move(Strategy)};
    }
    return ExactBest{ExactOptimum(Graph, Start, Searches), ExactBy::AllArrangements, {}};
  }
  BoundedBest Bounds{PairwiseLowerBound(Start, Searches), CheapestKnownStrategy(Start, Searches),
                     BoundedBecause::BeyondLimits};
  if (Size <= MostNumbersWithAgreeingPairs && PairWork(Size, Searches.size()) <= MaxPairWork) {
    Agreement Agreed = AgreeingArrangements(Start, Searches, MaxAgreeingWork);
    if (auto *Strategy = std::get_if<std::vector<Arrangement>>(&Agreed)) {
      return ExactBest{Bounds.Lower, ExactBy::AgreeingPairs,
                       WithStrategy ? std::move(*Strategy) : std::vector<Arrangement>{}};
    }
    if (std::get<NoAgreement>(Agreed) == NoAgreement::Impossible) {
      ++Bounds.Lower;
      Bounds.Why = BoundedBecause::BoundUnreachable;
    } else {
      Bounds.Why = BoundedBecause::SearchStopped;
    }
  }
  if (Bounds.Lower == Bounds.Upper.Cost) {
    return ExactBest{Bounds.Lower, ExactBy::BoundsMeet, {}};
  }
  return Bounds;
}

double RatioTo(double Cost, std::uint64_t Best) {
  return Best == 0 ? 1.0 : Cost / static_cast<double>(Best);
}
