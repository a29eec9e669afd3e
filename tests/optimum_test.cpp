// The best possible against a brute force over every arrangement, and its bounds.
#include "computation/optimum.h"
#include "computation/simulation.h"
#include "model/random.h"
#include "model/rules.h"
#include "reports/report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <variant>
#include <vector>

namespace {

using Searches = std::vector<std::int32_t>;

// The pairs two arrangements order differently, counted here on their own.
std::uint64_t PairsReversed(const Arrangement &From, const Arrangement &To) {
  std::uint64_t Reversed = 0;
  for (std::size_t First = 0; First < From.size(); ++First) {
    for (std::size_t Second = First + 1; Second < From.size(); ++Second) {
      const auto At = [&](std::int32_t Number) { return std::find(To.begin(), To.end(), Number); };
      Reversed += At(From[First]) > At(From[Second]) ? 1 : 0;
    }
  }
  return Reversed;
}

// The optimum the slow way: after each search, every arrangement reached from every other
// at the cost of the pairs they order differently.
std::uint64_t BruteForceOptimum(const Arrangement &Start, const Searches &Searched) {
  std::vector<Arrangement> All;
  Arrangement Order = Start;
  std::sort(Order.begin(), Order.end());
  do {
    All.push_back(Order);
  } while (std::next_permutation(Order.begin(), Order.end()));
  std::map<Arrangement, std::uint64_t> Cost{{Start, 0}};
  for (const std::int32_t Number : Searched) {
    std::map<Arrangement, std::uint64_t> Next;
    for (const Arrangement &To : All) {
      std::uint64_t Cheapest = UINT64_MAX;
      for (const auto &[From, Paid] : Cost) {
        Cheapest = std::min(Cheapest, Paid + PairsReversed(From, To));
      }
      Next[To] = Cheapest +
                 static_cast<std::uint64_t>(std::find(To.begin(), To.end(), Number) - To.begin());
    }
    Cost = std::move(Next);
  }
  std::uint64_t Least = UINT64_MAX;
  for (const auto &[Order, Paid] : Cost) {
    Least = std::min(Least, Paid);
  }
  return Least;
}

std::uint64_t MoveToFrontCost(const Arrangement &Start, const Searches &Searched) {
  RuleTable Table = MakeRuleTable(Rule::MoveToFront, Start, {});
  std::uint64_t Cost = 0;
  for (const std::int32_t Number : Searched) {
    Cost += SearchUnder(Table, Number);
  }
  return Cost;
}

struct Case {
  const char *Name;
  Arrangement Start;
  Searches Searched;
  std::uint64_t Optimum;
  std::uint64_t Lower; // the pairwise bound
};

// A case is named by its name alone in the test's output.
void PrintTo(const Case &Given, std::ostream *Output) { *Output << Given.Name; }

class OptimumCases : public testing::TestWithParam<Case> {};

TEST_P(OptimumCases, EveryMethodAgreesWithTheBruteForce) {
  const Case &Given = GetParam();
  ASSERT_EQ(BruteForceOptimum(Given.Start, Given.Searched), Given.Optimum);
  const ArrangementGraph Graph(Given.Start.size());
  EXPECT_EQ(ExactOptimum(Graph, Given.Start, Given.Searched), Given.Optimum);
  const std::vector<Arrangement> Strategy = OptimalArrangements(Graph, Given.Start, Given.Searched);
  ASSERT_EQ(Strategy.size(), Given.Searched.size());
  EXPECT_EQ(StrategyCost(Given.Start, Given.Searched, Strategy), Given.Optimum);
  EXPECT_EQ(PairwiseLowerBound(Given.Start, Given.Searched), Given.Lower);
  const Agreement Agreed = AgreeingArrangements(Given.Start, Given.Searched, MaxAgreeingWork);
  if (Given.Lower < Given.Optimum) {
    EXPECT_EQ(Agreed, Agreement{NoAgreement::Impossible}) << "no strategy can pay the bound";
  } else {
    const auto *Strategy = std::get_if<std::vector<Arrangement>>(&Agreed);
    ASSERT_NE(Strategy, nullptr);
    EXPECT_EQ(StrategyCost(Given.Start, Given.Searched, *Strategy), Given.Optimum);
  }
}

INSTANTIATE_TEST_SUITE_P(
    SmallTables, OptimumCases,
    testing::Values(
        // Nothing searched costs nothing.
        Case{"NothingSearched", {2, 1, 3}, {}, 0, 0},
        // The front number, searched: nothing to gain.
        Case{"TheFrontNumber", {2, 1, 3}, {2, 2, 2}, 0, 0},
        // Searched twice at the back: two exchanges bring it to the front, then it is free.
        Case{"TheBackNumberTwice", {1, 2, 3}, {3, 3}, 2, 2},
        // Searched once at the back: moving it first costs as much as searching it there.
        Case{"TheBackNumberOnce", {1, 2, 3}, {3}, 2, 2},
        // The last two in turn: brought to the front once, then 0 and 1 for ever.
        Case{"TheLastTwoInTurn", {1, 2, 3, 4}, {4, 3, 4, 3, 4, 3, 4, 3, 4, 3}, 9, 9},
        // The pairs' optima cannot agree: every pair alone pays 10 in all, a table 11.
        Case{"PairsThatCannotAgreeOfFour", {1, 2, 3, 4}, {4, 2, 3, 3, 4, 4, 1}, 11, 10},
        // The same at five numbers.
        Case{"PairsThatCannotAgreeOfFive", {1, 2, 3, 4, 5}, {5, 2, 3, 3, 5, 5, 1}, 12, 11},
        Case{"PairsThatCannotAgreeFromAnotherStart", {3, 4, 1, 2}, {2, 4, 1, 1, 2, 3, 2}, 11, 10},
        // A start order that is not sorted.
        Case{"AShuffledStart", {3, 5, 1, 4, 2}, {2, 2, 4, 1, 2, 5, 5, 3}, 15, 15}),
    [](const testing::TestParamInfo<Case> &Info) { return std::string(Info.param.Name); });

TEST(Optimum, LiesBetweenItsBoundsAndHoldsMoveToFrontWithinTwice) {
  RandomSource Random{2026};
  for (std::size_t Size = 3; Size <= MostNumbersArranged; ++Size) {
    const ArrangementGraph Graph(Size);
    for (int Trial = 0; Trial < (Size <= 6 ? 40 : 8); ++Trial) {
      Arrangement Start(Size);
      std::iota(Start.begin(), Start.end(), 1);
      for (std::size_t Index = Size - 1; Index > 0; --Index) {
        std::swap(Start[Index], Start[Random.Below(static_cast<std::uint32_t>(Index + 1))]);
      }
      Searches Searched(Random.Below(Size <= 5 ? 10 : 60));
      for (std::int32_t &Number : Searched) {
        // Skewed toward a few numbers, as real searches are, so that rearranging pays.
        Number = static_cast<std::int32_t>(
            1 + Random.Below(Random.Below(2) == 0 ? 2 : static_cast<std::uint32_t>(Size)));
      }
      const std::uint64_t Optimum = ExactOptimum(Graph, Start, Searched);
      if (Size <= 5) {
        ASSERT_EQ(Optimum, BruteForceOptimum(Start, Searched));
      }
      EXPECT_EQ(StrategyCost(Start, Searched, OptimalArrangements(Graph, Start, Searched)),
                Optimum);
      EXPECT_GE(CheapestKnownStrategy(Start, Searched).Cost, Optimum);
      EXPECT_LE(MoveToFrontCost(Start, Searched), 2 * Optimum);
      // The search over the pairs' choices is right either way: it finds a strategy that
      // pays the bound exactly where the optimum is the bound.
      const std::uint64_t Lower = PairwiseLowerBound(Start, Searched);
      const Agreement Agreed = AgreeingArrangements(Start, Searched, MaxAgreeingWork);
      if (const auto *Strategy = std::get_if<std::vector<Arrangement>>(&Agreed)) {
        EXPECT_EQ(StrategyCost(Start, Searched, *Strategy), Optimum);
      } else {
        EXPECT_EQ(std::get<NoAgreement>(Agreed), NoAgreement::Impossible);
        EXPECT_LT(Lower, Optimum);
      }
    }
  }
}

TEST(BestPossibleCost, TheConsoleExamplesSearchesAreSolvedExactly) {
  // 7 stands third; two exchanges bring it to the front, where both searches are free.
  const BestPossible Best = BestPossibleCost(StartOrder(11), Searches{7, 7}, true);
  const auto *Exact = std::get_if<ExactBest>(&Best);
  ASSERT_NE(Exact, nullptr);
  EXPECT_EQ(Exact->Cost, 2U);
  EXPECT_EQ(Exact->Method, ExactBy::AgreeingPairs);
  EXPECT_EQ(Exact->Arrangements,
            (std::vector<Arrangement>(2, {7, 11, 1, 5, 8, 2, 9, 4, 6, 3, 10})));
}

TEST(BestPossibleCost, IsExactWhereAChoiceOfThePairsOptimaLaterPaysOff) {
  // Keeping each arrangement as it was wherever the pairs allow comes to a search where the
  // pairs cannot agree; another of their optimal choices earlier goes through, at 100.
  const Searches Searched{9, 5, 2, 11, 8, 1,  2, 8, 11, 1, 5, 10, 1,  4, 7,  7,
                          2, 7, 7, 7,  5, 10, 5, 5, 6,  9, 4, 7,  10, 9, 11, 6};
  const BestPossible Best = BestPossibleCost(StartOrder(11), Searched, true);
  const auto *Exact = std::get_if<ExactBest>(&Best);
  ASSERT_NE(Exact, nullptr);
  EXPECT_EQ(Exact->Cost, 100U);
  EXPECT_EQ(Exact->Method, ExactBy::AgreeingPairs);
  EXPECT_EQ(StrategyCost(StartOrder(11), Searched, Exact->Arrangements), 100U);
}

TEST(BestPossibleCost, SaysWhereTheSearchForAgreeingPairsStopped) {
  const Searches Searched{9, 5, 2, 11, 8, 1,  2, 8, 11, 1, 5, 10, 1,  4, 7,  7,
                          2, 7, 7, 7,  5, 10, 5, 5, 6,  9, 4, 7,  10, 9, 11, 6};
  EXPECT_EQ(AgreeingArrangements(StartOrder(11), Searched, 0),
            Agreement{NoAgreement::SearchStopped});
}

TEST(BestPossibleCost, TheAlternatePatternIsSolvedExactlyOnTheProgramsTable) {
  const Arrangement Start = StartOrder(11);
  const Searches Searched = AlternateSearches(Start, 1000);
  const BestPossible Best = BestPossibleCost(Start, Searched);
  const auto *Exact = std::get_if<ExactBest>(&Best);
  ASSERT_NE(Exact, nullptr);
  // Both to the front (9 + 9 exchanges, one of them spared), then 0 and 1 in turn.
  EXPECT_EQ(Exact->Cost, PairwiseLowerBound(Start, Searched));
  EXPECT_LE(MoveToFrontCost(Start, Searched), 2 * Exact->Cost);
}

TEST(BestPossibleCost, HugeInputGivesItsBoundsAndSaysWhy) {
  // Searches that no simple strategy serves as well as the pairs' own optima together.
  const auto Mixed = [](std::size_t Count, std::size_t Size) {
    Searches Searched(Count);
    for (std::size_t Step = 0; Step < Count; ++Step) {
      Searched[Step] = static_cast<std::int32_t>((Step * Step + Step / 7) % Size + 1);
    }
    return Searched;
  };
  const BestPossible Long = BestPossibleCost(StartOrder(11), Mixed(1'000'000, 11));
  const auto *Bounded = std::get_if<BoundedBest>(&Long);
  ASSERT_NE(Bounded, nullptr);
  EXPECT_EQ(Bounded->Why, BoundedBecause::BeyondLimits);
  const std::string Why = WhyBounded(*Bounded, 11, 1'000'000);
  EXPECT_NE(Why.find("1000000 searches of 11 numbers"), std::string::npos) << Why;
  EXPECT_LT(Bounded->Lower, Bounded->Upper.Cost);

  const BestPossible Wide = BestPossibleCost(StartOrder(1000), Mixed(50, 1000));
  ASSERT_TRUE(std::holds_alternative<BoundedBest>(Wide));
  EXPECT_EQ(std::get<BoundedBest>(Wide).Why, BoundedBecause::BeyondLimits);
  EXPECT_NE(WhyBounded(std::get<BoundedBest>(Wide), 1000, 50).find("50 searches of 1000 numbers"),
            std::string::npos);
}

TEST(BestPossibleCost, SaysWhyAndByWhatWhereThePairsCannotAgree) {
  // The four numbers whose pairs cannot agree, in a table too large to go over every
  // arrangement: the pairs' bound, 10, is shown out of reach, so the best possible is at
  // least 11, and the cheapest strategy known pays the upper.
  const Arrangement Start{1, 2, 3, 4, 5, 6, 7, 8, 9};
  const Searches Searched{4, 2, 3, 3, 4, 4, 1};
  const BestPossible Best = BestPossibleCost(Start, Searched);
  const auto *Bounded = std::get_if<BoundedBest>(&Best);
  ASSERT_NE(Bounded, nullptr);
  EXPECT_EQ(Bounded->Lower, 11U);
  EXPECT_EQ(Bounded->Why, BoundedBecause::BoundUnreachable);
  EXPECT_EQ(WhyBounded(*Bounded, Start.size(), Searched.size()),
            "no strategy keeps every pair of numbers to its own optimum at once (every way of "
            "doing so was tried), so the best possible is above the sum of the pairs' optima, 10");
  const UpperBound Upper = CheapestKnownStrategy(Start, Searched);
  EXPECT_EQ(Bounded->Upper.Cost, Upper.Cost);
  EXPECT_EQ(StrategyName(Bounded->Upper), StrategyName(Upper));

  const struct {
    UpperBound Bound;
    const char *Named = "";
  } Names[] = {
      {{12, SortedBySearches{}},
       "the numbers in order of how often they are searched, arranged so first"},
      {{12, Rule::MoveToFront}, "move-to-front"},
      {{12, Rule::StartOrder}, "start order"},
  };
  for (const auto &Case : Names) {
    EXPECT_EQ(StrategyName(Case.Bound), Case.Named);
  }
}

TEST(BestPossibleCost, IsExactWhereItsBoundsMeet) {
  // One number searched a million times: brought to the front at once by every strategy
  // worth the name, which is what the pairs' own optima pay too.
  const BestPossible Best = BestPossibleCost(StartOrder(11), Searches(1'000'000, 3));
  const auto *Exact = std::get_if<ExactBest>(&Best);
  ASSERT_NE(Exact, nullptr);
  EXPECT_EQ(Exact->Method, ExactBy::BoundsMeet);
  EXPECT_EQ(Exact->Cost, 9U);
}

} // namespace

namespace {

// A simulation of one run against its own best possible, computed here from its searches.
class SimulatedRatio : public testing::TestWithParam<std::size_t> {};

TEST_P(SimulatedRatio, IsTheRunsCostOverItsBestPossibleExactOrOverTheLowerBound) {
  const std::size_t Size = GetParam();
  const SimulationSettings Settings{
      .Source = IndependentDraws{.Chances = ZipfProbabilities(Size, 1.0),
                                 .Sampled = {.Searches = 200, .Runs = 1, .Seed = 7},
                                 .LongRunValues = {}},
      .Start = StartOrder(Size),
      .Threads = 1};
  const SimulationResult Result = Simulate(Settings);
  const Searches Searched = OneRunsSearches(Settings.Source, Size, 200);
  const bool Exact = Size <= MostNumbersWithExactBestInRuns;
  EXPECT_EQ(Result.RatioAtMost, !Exact);
  const std::uint64_t Best = Exact ? ExactOptimum(ArrangementGraph(Size), Settings.Start, Searched)
                                   : PairwiseLowerBound(Settings.Start, Searched);
  EXPECT_DOUBLE_EQ(Result.RatioToBest[Rule::MoveToFront]->Mean,
                   RatioTo(MoveToFrontCost(Settings.Start, Searched), Best));
  EXPECT_FALSE(Result.RatioToBest[Rule::OptimalOrder]) << "it starts in its order unpaid";
}

INSTANTIATE_TEST_SUITE_P(Sizes, SimulatedRatio, testing::Values(3, 4, 11));

} // namespace
