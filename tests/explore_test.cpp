// The explorer's rules, patterns and exact values, proved against the Markov chain itself.
#include "computation/exact.h"
#include "computation/simulation.h"
#include "computation/threads.h"
#include "model/pattern.h"
#include "model/rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <map>
#include <numeric>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <variant>
#include <vector>

namespace {

using Order = std::vector<std::int32_t>;

// Kind's Markov chain over every arrangement of the numbers 1 to Size, built from the
// explorer's own rule: Next[state][number - 1] is the state after that number's search.
struct ArrangementChain {
  std::vector<Order> States;
  std::vector<std::vector<std::size_t>> Next;

  ArrangementChain(Rule Kind, std::size_t Size) {
    Order Arrangement(Size);
    std::iota(Arrangement.begin(), Arrangement.end(), 1);
    std::map<Order, std::size_t> IndexOf;
    do {
      IndexOf[Arrangement] = States.size();
      States.push_back(Arrangement);
    } while (std::next_permutation(Arrangement.begin(), Arrangement.end()));
    for (const Order &State : States) {
      Next.emplace_back();
      for (std::size_t Number = 1; Number <= Size; ++Number) {
        RuleTable Table{Kind, State, {}};
        SearchUnder(Table, static_cast<std::int32_t>(Number));
        Next.back().push_back(IndexOf.at(Table.Order));
      }
    }
  }

  // The distribution one search later.
  [[nodiscard]] std::vector<double> Step(const std::vector<double> &Now,
                                         const Probabilities &Chances) const {
    std::vector<double> Later(States.size(), 0.0);
    for (std::size_t From = 0; From < States.size(); ++From) {
      for (std::size_t Number = 0; Number < Chances.size(); ++Number) {
        Later[Next[From][Number]] += Now[From] * Chances[Number];
      }
    }
    return Later;
  }

  [[nodiscard]] double ExpectedPosition(const std::vector<double> &Distribution,
                                        const Probabilities &Chances) const {
    double Expected = 0;
    for (std::size_t State = 0; State < States.size(); ++State) {
      Expected += Distribution[State] * StaticExpectedPosition(Chances, States[State]);
    }
    return Expected;
  }
};

// The stationary distribution of Kind's chain, by solving pi = pi * P directly (Gaussian
// elimination).
double ChainExpectedPosition(Rule Kind, const Probabilities &Chances) {
  const ArrangementChain Chain(Kind, Chances.size());
  const std::size_t Count = Chain.States.size();
  // Rows of the system (P^T - I) pi = 0, the last replaced by sum(pi) = 1.
  std::vector<std::vector<double>> System(Count, std::vector<double>(Count + 1, 0.0));
  for (std::size_t From = 0; From < Count; ++From) {
    System[From][From] -= 1.0;
    for (std::size_t Number = 0; Number < Chances.size(); ++Number) {
      System[Chain.Next[From][Number]][From] += Chances[Number];
    }
  }
  System.back().assign(Count + 1, 1.0);
  for (std::size_t Column = 0; Column < Count; ++Column) {
    const auto Pivot = std::max_element(
        System.begin() + static_cast<std::ptrdiff_t>(Column), System.end(),
        [&](const auto &A, const auto &B) { return std::abs(A[Column]) < std::abs(B[Column]); });
    std::swap(System[Column], *Pivot);
    for (std::size_t Row = 0; Row < Count; ++Row) {
      if (Row != Column) {
        const double Factor = System[Row][Column] / System[Column][Column];
        for (std::size_t Entry = Column; Entry <= Count; ++Entry) {
          System[Row][Entry] -= Factor * System[Column][Entry];
        }
      }
    }
  }
  std::vector<double> Stationary(Count);
  for (std::size_t State = 0; State < Count; ++State) {
    Stationary[State] = System[State][Count] / System[State][State];
  }
  return Chain.ExpectedPosition(Stationary, Chances);
}

struct ChanceCase {
  const char *Name;
  Probabilities Chances;
};

void PrintTo(const ChanceCase &Case, std::ostream *Stream) { *Stream << Case.Name; }

class ExactAgainstChain : public testing::TestWithParam<ChanceCase> {};

TEST_P(ExactAgainstChain, TranspositionFromRivestsProductForm) {
  const Probabilities &Chances = GetParam().Chances;
  EXPECT_NEAR(*TranspositionExpectedPosition(Chances),
              ChainExpectedPosition(Rule::Transposition, Chances), 1e-12);
}

TEST_P(ExactAgainstChain, MoveToFrontFromMcCabesFormula) {
  const Probabilities &Chances = GetParam().Chances;
  EXPECT_NEAR(MoveToFrontExpectedPosition(Chances),
              ChainExpectedPosition(Rule::MoveToFront, Chances), 1e-12);
}

INSTANTIATE_TEST_SUITE_P(SmallTables, ExactAgainstChain,
                         testing::Values(
                             // Three and four numbers under each pattern the explorer offers.
                             ChanceCase{"Zipf3", ZipfProbabilities(3, 1.0)},
                             ChanceCase{"Zipf4", ZipfProbabilities(4, 1.3)},
                             ChanceCase{"Geometric4", GeometricProbabilities(4, 0.5)},
                             ChanceCase{"Uniform4", UniformProbabilities(4)},
                             // Chances in no particular order.
                             ChanceCase{"Unordered4", {0.15, 0.4, 0.05, 0.4}},
                             // A number never searched: it drifts to the back and stays there.
                             ChanceCase{"NeverSearched3", {0.7, 0.0, 0.3}}),
                         [](const testing::TestParamInfo<ChanceCase> &Info) {
                           return Info.param.Name;
                         });

// Rivest's product form summed over every arrangement, one by one.
double EnumeratedTranspositionPosition(const Probabilities &Chances) {
  Order Arrangement(Chances.size());
  std::iota(Arrangement.begin(), Arrangement.end(), 1);
  double Weights = 0;
  double WeightedPositions = 0;
  do {
    double Weight = 1;
    for (std::size_t Position = 0; Position < Arrangement.size(); ++Position) {
      Weight *= std::pow(Chances[static_cast<std::size_t>(Arrangement[Position]) - 1],
                         static_cast<double>(Arrangement.size() - 1 - Position));
    }
    Weights += Weight;
    WeightedPositions += Weight * StaticExpectedPosition(Chances, Arrangement);
  } while (std::next_permutation(Arrangement.begin(), Arrangement.end()));
  return WeightedPositions / Weights;
}

TEST(TranspositionExpectedPosition, SumsOverSubsetsWhatEnumerationSumsOverArrangements) {
  RandomSource Random{7};
  for (std::size_t Size = 1; Size <= 8; ++Size) {
    // Random chances with the second number never searched: 0^0 = 1 at the back, 0 elsewhere.
    Probabilities Chances(Size);
    std::generate(Chances.begin(), Chances.end(), [&] { return Random.NextUnit() + 0.01; });
    if (Size > 2) {
      Chances[1] = 0;
    }
    const double Total = std::accumulate(Chances.begin(), Chances.end(), 0.0);
    std::transform(Chances.begin(), Chances.end(), Chances.begin(),
                   [&](double Chance) { return Chance / Total; });
    EXPECT_NEAR(*TranspositionExpectedPosition(Chances), EnumeratedTranspositionPosition(Chances),
                1e-12)
        << Size << " numbers";
  }
}

TEST(TranspositionExpectedPosition, IsComputedUpToItsLimitAndNotBeyond) {
  // Numbers never searched do not count toward the limit.
  Probabilities Padded = ZipfProbabilities(MostNumbersWithTranspositionValue, 1.0);
  Padded.push_back(0.0);
  EXPECT_TRUE(TranspositionExpectedPosition(Padded));
  EXPECT_FALSE(
      TranspositionExpectedPosition(ZipfProbabilities(MostNumbersWithTranspositionValue + 1, 1.0)));
}

TEST(ExactExpectedPosition, StaticOrdersAndTheirLimits) {
  const Probabilities Chances = {0.1, 0.2, 0.3, 0.4};
  const Order Start = {1, 2, 3, 4};
  EXPECT_DOUBLE_EQ(*ExactExpectedPosition(Rule::StartOrder, Chances, Start), 0.2 + 0.6 + 1.2);
  EXPECT_DOUBLE_EQ(*ExactExpectedPosition(Rule::OptimalOrder, Chances, Start), 0.3 + 0.4 + 0.3);
  EXPECT_DOUBLE_EQ(*ExactExpectedPosition(Rule::FrequencyCount, Chances, Start), 1.0);
}

// A long simulation of the program's table, drawn under Zipf's law.
class LongSimulation : public testing::Test {
protected:
  static void SetUpTestSuite() {
    Result = new SimulationResult(Simulate(
        {.Source = IndependentDraws{.Chances = Chances(),
                                    .Sampled = {.Searches = 2000, .Runs = 2000, .Seed = 42},
                                    .LongRunValues = {}},
         .Start = StartOrder(11),
         .Rules = RulesOf(RulesCompared::All),
         .Threads = 2}));
  }
  static void TearDownTestSuite() { delete Result; }
  static Probabilities Chances() { return ZipfProbabilities(11, 1.0); }
  static SimulationResult *Result;
};
SimulationResult *LongSimulation::Result = nullptr;

TEST_F(LongSimulation, LandsWithinItsConfidenceIntervalOfTheExactValues) {
  // The reported half-width is the 95% one; seven rules checked at 95% would miss one in
  // three seeds by chance alone, so the check widens it to 99.9% (z = 3.29 for 1.96). BIT's
  // and COMB's runs each draw their own first bits, and COMB its choice.
  constexpr double To999 = 3.29 / 1.96;
  for (const Rule Kind : AllRules) {
    if (Kind == Rule::FrequencyCount) {
      continue; // its exact value is a limit, approached from above
    }
    const Estimate &Measured = Result->LongRun[Kind];
    const double Exact = *ExactExpectedPosition(Kind, Chances(), StartOrder(11));
    EXPECT_NEAR(Measured.Mean, Exact, Measured.HalfWidth.value_or(0) * To999) << RuleName(Kind);
  }
}

TEST_F(LongSimulation, FrequencyCountApproachesTheOptimalOrder) {
  const double Optimal = StaticExpectedPosition(Chances(), OptimalOrder(Chances()));
  const std::vector<Estimate> &Counted = Result->AtCheckpoint[Rule::FrequencyCount];
  EXPECT_GT(Counted.front().Mean - Optimal, 1.0);
  EXPECT_LT(Result->LongRun[Rule::FrequencyCount].Mean - Optimal, 0.05);
}

// The simulated path and overwork against the chain evolved exactly from the start order:
// the distribution over arrangements before search t gives that search's expected
// position, and the overwork is the sum of its differences from the stationary value.
struct PathCase {
  const char *Name;
  Rule Kind;
  Probabilities Chances;
  Order Start;
};

void PrintTo(const PathCase &Case, std::ostream *Stream) { *Stream << Case.Name; }

class PathAgainstChain : public testing::TestWithParam<PathCase> {};

TEST_P(PathAgainstChain, CheckpointsAndOverworkMatchTheEvolvedChain) {
  const PathCase &Case = GetParam();
  constexpr std::size_t Searches = 200;
  const double Stationary = ChainExpectedPosition(Case.Kind, Case.Chances);
  PerRule<std::optional<double>> LongRunValues;
  LongRunValues[Case.Kind] = Stationary;
  const SimulationResult Result = Simulate(
      {.Source = IndependentDraws{.Chances = Case.Chances,
                                  .Sampled = {.Searches = Searches, .Runs = 4000, .Seed = 11},
                                  .LongRunValues = LongRunValues},
       .Start = Case.Start,
       .Threads = 2});

  const ArrangementChain Chain(Case.Kind, Case.Chances.size());
  std::vector<double> Distribution(Chain.States.size(), 0.0);
  Distribution[static_cast<std::size_t>(
      std::find(Chain.States.begin(), Chain.States.end(), Case.Start) - Chain.States.begin())] = 1;
  double Overwork = 0;
  constexpr double To999 = 3.29 / 1.96; // many checks at once: 99.9% rather than 95%
  for (std::size_t Step = 1, Mark = 0; Step <= Searches; ++Step) {
    const double Expected = Chain.ExpectedPosition(Distribution, Case.Chances);
    Overwork += Expected - Stationary;
    if (Result.Checkpoints[Mark] == Step) {
      const Estimate &Measured = Result.AtCheckpoint[Case.Kind][Mark++];
      EXPECT_NEAR(Measured.Mean, Expected, Measured.HalfWidth.value_or(0) * To999 + 1e-12)
          << "at " << Step;
    }
    Distribution = Chain.Step(Distribution, Case.Chances);
  }
  const Estimate &Measured = *Result.Overwork[Case.Kind];
  EXPECT_NEAR(Measured.Mean, Overwork, *Measured.HalfWidth * To999);
  EXPECT_GT(Overwork, 3 * *Measured.HalfWidth) << "the test should tell overwork from none";
  EXPECT_FALSE(Result.Overwork[Rule::OptimalOrder]) << "only where a value is given";
  EXPECT_FALSE(Unsettled(Result, LongRunValues, Case.Kind)) << "200 searches are enough here";
}

INSTANTIATE_TEST_SUITE_P(
    SmallTables, PathAgainstChain,
    testing::Values(
        // The front number is rarely searched, so both rules have a long way to go.
        PathCase{"Transposition3", Rule::Transposition, {0.1, 0.3, 0.6}, {1, 2, 3}},
        PathCase{"Transposition4", Rule::Transposition, ZipfProbabilities(4, 1.0), {4, 3, 2, 1}},
        PathCase{"MoveToFront4", Rule::MoveToFront, ZipfProbabilities(4, 1.0), {4, 3, 2, 1}}),
    [](const testing::TestParamInfo<PathCase> &Info) { return Info.param.Name; });

TEST(Simulate, AlternateSettlesWhereEachRuleMustAfterAFewSearches) {
  const Order Start = StartOrder(11);
  const std::vector<std::int32_t> Searches = AlternateSearches(Start, 1000);
  ASSERT_EQ((std::vector<std::int32_t>(Searches.begin(), Searches.begin() + 3)),
            (std::vector<std::int32_t>{10, 3, 10}));
  const SimulationResult Result = Simulate({.Source = FixedSearches{Searches},
                                            .Start = Start,
                                            .Rules = RulesOf(RulesCompared::All),
                                            .Threads = 1});
  // Transposition exchanges the two at the back for ever; move-to-front finds each one
  // place behind the front; frequency count keeps the first searched in front and the
  // other behind it, their counts tied. BIT moves each to the front on every other search
  // of it: whichever of the four ways their bits fall, three searches in four find the
  // other ahead. TIMESTAMP moves each past the other, searched once since: as move-to-front.
  // COMB is 0.8 of BIT and 0.2 of TIMESTAMP. The start order has them at 10 and 9; the
  // optimal order for these searches puts them first and second.
  const PerRule<double> Expected = [] {
    PerRule<double> Each;
    Each[Rule::Transposition] = 10;
    Each[Rule::MoveToFront] = 1;
    Each[Rule::FrequencyCount] = 0.5;
    Each[Rule::Bit] = 0.75;
    Each[Rule::Timestamp] = 1;
    Each[Rule::Comb] = 0.8 * 0.75 + 0.2 * 1;
    Each[Rule::StartOrder] = 9.5;
    Each[Rule::OptimalOrder] = 0.5;
    return Each;
  }();
  for (const Rule Kind : AllRules) {
    EXPECT_NEAR(Result.LongRun[Kind].Mean, Expected[Kind], 1e-12) << RuleName(Kind);
    EXPECT_FALSE(Result.LongRun[Kind].HalfWidth) << "one run has no interval";
  }
}

TEST(PhaseStream, DrawsItsNumbersFromAWorkingSetDrawnAfresh) {
  constexpr std::size_t Size = 11;
  constexpr PhasePattern Phases{.WorkingSet = 3, .PhaseLength = 10};
  PhaseStream Stream(Phases, Size, RandomSource{5});
  std::vector<double> Seen(Size, 0.0);
  constexpr std::size_t PhaseCount = 20000;
  for (std::size_t Phase = 0; Phase < PhaseCount; ++Phase) {
    std::vector<std::int32_t> InPhase(Phases.PhaseLength);
    std::generate(InPhase.begin(), InPhase.end(), [&] { return Stream.Next(); });
    EXPECT_LE(std::set<std::int32_t>(InPhase.begin(), InPhase.end()).size(), 3U);
    for (const std::int32_t Number : InPhase) {
      Seen[static_cast<std::size_t>(Number) - 1] += 1.0 / (PhaseCount * Phases.PhaseLength);
    }
  }
  for (std::size_t Number = 0; Number < Size; ++Number) {
    EXPECT_NEAR(Seen[Number], 1.0 / Size, 0.005) << "number " << Number + 1;
  }
}

PerRule<std::optional<double>> TwoValues() {
  PerRule<std::optional<double>> Values;
  Values[Rule::Transposition] = 1.0;
  Values[Rule::MoveToFront] = 2.0;
  return Values;
}

struct SeededCase {
  const char *Name;
  SimulationSettings Settings;
};

void PrintTo(const SeededCase &Case, std::ostream *Stream) { *Stream << Case.Name; }

class SeededSimulation : public testing::TestWithParam<SeededCase> {};

TEST_P(SeededSimulation, IsReproducibleBySeedAndIndependentOfTheThreads) {
  SimulationSettings Settings = GetParam().Settings;
  Settings.Rules = RulesOf(RulesCompared::All); // BIT's and COMB's choices too
  const SimulationResult One = Simulate(Settings);
  Settings.Threads = 3;
  const SimulationResult Three = Simulate(Settings);
  std::visit(
      [](auto &Source) {
        if constexpr (requires { Source.Sampled.Seed; }) {
          ++Source.Sampled.Seed;
        }
      },
      Settings.Source);
  const SimulationResult Other = Simulate(Settings);
  const auto Means = [](const std::vector<Estimate> &Values) {
    std::vector<double> Result;
    std::transform(Values.begin(), Values.end(), std::back_inserter(Result),
                   [](const Estimate &Value) { return Value.Mean; });
    return Result;
  };
  const auto *Sampled = std::get_if<IndependentDraws>(&Settings.Source);
  for (const Rule Kind : AllRules) {
    EXPECT_EQ(One.LongRun[Kind].Mean, Three.LongRun[Kind].Mean);
    EXPECT_EQ(One.LongRun[Kind].HalfWidth, Three.LongRun[Kind].HalfWidth);
    EXPECT_EQ(Means(One.AtCheckpoint[Kind]), Means(Three.AtCheckpoint[Kind]));
    EXPECT_EQ(Means(One.AtCurveStep[Kind]), Means(Three.AtCurveStep[Kind]));
    EXPECT_EQ(One.Overwork[Kind].has_value(),
              Sampled != nullptr && Sampled->LongRunValues[Kind].has_value());
    if (One.Overwork[Kind]) {
      EXPECT_EQ(One.Overwork[Kind]->Mean, Three.Overwork[Kind]->Mean);
    }
    EXPECT_EQ(One.PhaseStart[Kind].has_value(), Sampled == nullptr);
    if (One.PhaseStart[Kind]) {
      EXPECT_EQ(One.PhaseStart[Kind]->Mean, Three.PhaseStart[Kind]->Mean);
      EXPECT_EQ(One.PhaseRest[Kind]->Mean, Three.PhaseRest[Kind]->Mean);
    }
  }
  EXPECT_NE(One.LongRun[Rule::Transposition].Mean, Other.LongRun[Rule::Transposition].Mean);
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, SeededSimulation,
    testing::Values(
        // Independent draws, overwork measured against the first two rules' values.
        SeededCase{"Draws",
                   {.Source = IndependentDraws{.Chances = GeometricProbabilities(7, 0.7),
                                               .Sampled = {.Searches = 100, .Runs = 300, .Seed = 5},
                                               .LongRunValues = TwoValues()},
                    .Start = StartOrder(7),
                    .Threads = 1}},
        // Phases of locality: two numbers at a time, fifty searches each.
        SeededCase{"Phases",
                   {.Source = PhaseDraws{.Phases = {.WorkingSet = 2, .PhaseLength = 50},
                                         .Sampled = {.Searches = 300, .Runs = 600, .Seed = 8}},
                    .Start = StartOrder(9),
                    .Threads = 1}}),
    [](const testing::TestParamInfo<SeededCase> &Info) { return Info.param.Name; });

TEST(Simulate, FixedSearchesMakeOneRunOfExactlyTheirNumbers) {
  const SimulationResult Result =
      Simulate({.Source = FixedSearches{{1, 1, 1}}, .Start = {4, 3, 2, 1}, .Threads = 2});
  // Transposition: 1 stands at 3, then at 2, then at 1; move-to-front: at 3, then at 0.
  EXPECT_EQ(Result.Checkpoints, (std::vector<std::size_t>{1, 2, 3}));
  EXPECT_EQ(Result.AtCheckpoint[Rule::Transposition][2].Mean, 1.0);
  EXPECT_EQ(Result.AtCheckpoint[Rule::MoveToFront][1].Mean, 0.0);
  EXPECT_FALSE(Result.AtCheckpoint[Rule::Transposition][1].HalfWidth);
}

struct OrderCase {
  unsigned Threads;
  std::size_t Items;
  std::size_t Window;
};

void PrintTo(const OrderCase &Case, std::ostream *Stream) {
  *Stream << Case.Threads << " threads, " << Case.Items << " items, window " << Case.Window;
}

class InOrder : public testing::TestWithParam<OrderCase> {};

// The simulation keeps a block's sums in slot Block % Window until they are added to the
// total: an item started a window ahead would overwrite sums not yet added, and an item
// handed on out of order would change the figures with the number of threads.
TEST_P(InOrder, HandsItemsOnInTheirOrderWithAtMostTheWindowUnderWay) {
  const std::size_t Window = GetParam().Window;
  std::vector<std::atomic<std::size_t>> Slots(Window); // the item in each slot, plus one
  std::atomic<bool> Clash = false;
  std::vector<std::size_t> Order;
  RunInOrder(
      GetParam().Threads, GetParam().Items, Window,
      [&](std::size_t Item, unsigned) {
        std::size_t Empty = 0;
        if (!Slots[Item % Window].compare_exchange_strong(Empty, Item + 1)) {
          Clash = true;
        }
        // Uneven work, so that items finish out of their order.
        std::this_thread::sleep_for(std::chrono::microseconds(Item * 37 % 5 * 50));
      },
      [&](std::size_t Item) {
        Order.push_back(Item);
        EXPECT_EQ(Slots[Item % Window].exchange(0), Item + 1);
      });
  EXPECT_FALSE(Clash) << "an item started a window ahead of the first not yet handed on";
  std::vector<std::size_t> Expected(GetParam().Items);
  std::iota(Expected.begin(), Expected.end(), 0);
  EXPECT_EQ(Order, Expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, InOrder,
                         testing::Values(OrderCase{1, 10, 1}, OrderCase{3, 100, 1},
                                         OrderCase{3, 200, 2}, OrderCase{4, 1000, 16},
                                         OrderCase{8, 37, 4}, OrderCase{4, 3, 12},
                                         OrderCase{2, 0, 4}));

TEST(CurveSteps, EveryStepWhileTheyAreDenserThanThePointsPerDecade) {
  const std::vector<std::size_t> Steps = CurveSteps(1000);
  EXPECT_EQ((std::vector<std::size_t>(Steps.begin(), Steps.begin() + 5)),
            (std::vector<std::size_t>{1, 2, 3, 4, 5}));
  EXPECT_TRUE(std::is_sorted(Steps.begin(), Steps.end()));
  EXPECT_EQ(std::adjacent_find(Steps.begin(), Steps.end()), Steps.end());
  EXPECT_EQ(Steps.back(), 1000U);
  EXPECT_EQ(CurveSteps(1), (std::vector<std::size_t>{1}));
  // Some dozens a decade where the steps spread out.
  EXPECT_GT(std::count_if(Steps.begin(), Steps.end(), [](auto Step) { return Step > 100; }), 100);
}

TEST(CurveSteps, LinearTakesEveryStepOrSpreadsTheMostItTakesEvenly) {
  std::vector<std::size_t> Every(1000);
  std::iota(Every.begin(), Every.end(), 1);
  EXPECT_EQ(CurveSteps(1000, Spacing::Linear), Every);
  const std::vector<std::size_t> Spread = CurveSteps(100000, Spacing::Linear);
  EXPECT_EQ(Spread.size(), MaxLinearSteps);
  EXPECT_EQ(Spread.front(), 50U);
  EXPECT_EQ(Spread.back(), 100000U);
}

TEST(Checkpoints, OneTwoFiveUpToTheLastSearch) {
  EXPECT_EQ(Checkpoints(1), (std::vector<std::size_t>{1}));
  // The checkpoints always end with the run's last search.
  EXPECT_EQ(Checkpoints(7), (std::vector<std::size_t>{1, 2, 5, 7}));
  EXPECT_EQ(Checkpoints(300), (std::vector<std::size_t>{1, 2, 5, 10, 20, 50, 100, 200, 300}));
  EXPECT_EQ(Checkpoints(1000),
            (std::vector<std::size_t>{1, 2, 5, 10, 20, 50, 100, 200, 500, 1000}));
}

struct RuleCase {
  const char *Name;
  Rule Kind;
  Order Start;
  std::vector<std::int32_t> Searches;
  std::vector<std::size_t> Positions;
  Order After;
};

void PrintTo(const RuleCase &Case, std::ostream *Stream) { *Stream << Case.Name; }

class RuleSteps : public testing::TestWithParam<RuleCase> {};

TEST_P(RuleSteps, ReportWhereTheNumberStoodAndReorganise) {
  const RuleCase &Case = GetParam();
  RuleTable Table = MakeRuleTable(Case.Kind, Case.Start, UniformProbabilities(Case.Start.size()));
  std::vector<std::size_t> Positions;
  for (const std::int32_t Number : Case.Searches) {
    Positions.push_back(SearchUnder(Table, Number));
  }
  EXPECT_EQ(Positions, Case.Positions);
  EXPECT_EQ(Table.Order, Case.After);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, RuleSteps,
    testing::Values(
        // The program's own search: one place forward per search.
        RuleCase{
            "Transposition", Rule::Transposition, {1, 2, 3, 4}, {4, 4, 1}, {3, 2, 0}, {1, 4, 2, 3}},
        // Straight to the front, the others shifting back by one.
        RuleCase{
            "MoveToFront", Rule::MoveToFront, {1, 2, 3, 4}, {3, 4, 3}, {2, 3, 1}, {3, 4, 1, 2}},
        // Passes only numbers with strictly smaller counts: 4 catches up with 3 but stays behind.
        RuleCase{"FrequencyCount",
                 Rule::FrequencyCount,
                 {1, 2, 3, 4},
                 {3, 4, 3, 4},
                 {2, 3, 0, 1},
                 {3, 4, 1, 2}},
        // Static orders never change.
        RuleCase{"StartOrder", Rule::StartOrder, {2, 1, 3}, {3, 3}, {2, 2}, {2, 1, 3}}),
    [](const testing::TestParamInfo<RuleCase> &Info) { return Info.param.Name; });

TEST(StartOrder, IsTheProgramsForElevenAndAFixedShuffleOtherwise) {
  EXPECT_EQ(StartOrder(11), (Order{11, 1, 7, 5, 8, 2, 9, 4, 6, 3, 10}));
  const Order Shuffled = StartOrder(50);
  EXPECT_EQ(Shuffled, StartOrder(50));
  Order Sorted = Shuffled;
  std::sort(Sorted.begin(), Sorted.end());
  Order Identity(50);
  std::iota(Identity.begin(), Identity.end(), 1);
  EXPECT_EQ(Sorted, Identity);
  EXPECT_NE(Shuffled, Identity);
}

TEST(NumberSampler, DrawsEachNumberAsOftenAsItsChance) {
  const Probabilities Chances = {0.5, 0.0, 0.3, 0.15, 0.05};
  const NumberSampler Sampler(Chances);
  RandomSource Random{3};
  std::vector<double> Seen(Chances.size(), 0.0);
  constexpr int Samples = 200000;
  for (int Draw = 0; Draw < Samples; ++Draw) {
    Seen[static_cast<std::size_t>(Sampler.Draw(Random)) - 1] += 1.0 / Samples;
  }
  for (std::size_t Index = 0; Index < Chances.size(); ++Index) {
    EXPECT_NEAR(Seen[Index], Chances[Index], 0.005) << "number " << Index + 1;
  }
  EXPECT_EQ(Seen[1], 0.0);
}

} // namespace
