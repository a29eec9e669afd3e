// The explorer's rules, patterns and exact values, proved against the Markov chain itself.
#include "access_pattern.h"
#include "exact.h"
#include "rules.h"
#include "simulation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <string>
#include <vector>

namespace {

using Order = std::vector<std::int32_t>;

// The stationary distribution of Kind's chain over every arrangement, by solving
// pi = pi * P directly (Gaussian elimination), with P built from the explorer's own rule.
double ChainExpectedPosition(Rule Kind, const Probabilities &Chances) {
  Order Arrangement(Chances.size());
  std::iota(Arrangement.begin(), Arrangement.end(), 1);
  std::vector<Order> States;
  std::map<Order, std::size_t> IndexOf;
  do {
    IndexOf[Arrangement] = States.size();
    States.push_back(Arrangement);
  } while (std::next_permutation(Arrangement.begin(), Arrangement.end()));
  const std::size_t Count = States.size();
  // Rows of the system (P^T - I) pi = 0, the last replaced by sum(pi) = 1.
  std::vector<std::vector<double>> System(Count, std::vector<double>(Count + 1, 0.0));
  for (std::size_t From = 0; From < Count; ++From) {
    System[From][From] -= 1.0;
    for (std::size_t Number = 1; Number <= Chances.size(); ++Number) {
      RuleTable Table{Kind, States[From], {}};
      Access(Table, static_cast<std::int32_t>(Number));
      System[IndexOf.at(Table.Order)][From] += Chances[Number - 1];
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
  double Expected = 0;
  for (std::size_t State = 0; State < Count; ++State) {
    const double Stationary = System[State][Count] / System[State][State];
    Expected += Stationary * StaticExpectedPosition(Chances, States[State]);
  }
  return Expected;
}

struct ChanceCase {
  const char *Name;
  Probabilities Chances;
};

void PrintTo(const ChanceCase &Case, std::ostream *Stream) { *Stream << Case.Name; }

class ExactAgainstChain : public testing::TestWithParam<ChanceCase> {};

TEST_P(ExactAgainstChain, TranspositionFromRivestsProductForm) {
  const Probabilities &Chances = GetParam().Chances;
  EXPECT_NEAR(*TranspositionExpectedPosition(Chances, 2),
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

TEST(ExactExpectedPosition, StaticOrdersAndTheirLimits) {
  const Probabilities Chances = {0.1, 0.2, 0.3, 0.4};
  const Order Start = {1, 2, 3, 4};
  EXPECT_DOUBLE_EQ(*ExactExpectedPosition(Rule::StartOrder, Chances, Start, 1), 0.2 + 0.6 + 1.2);
  EXPECT_DOUBLE_EQ(*ExactExpectedPosition(Rule::OptimalOrder, Chances, Start, 1), 0.3 + 0.4 + 0.3);
  EXPECT_DOUBLE_EQ(*ExactExpectedPosition(Rule::FrequencyCount, Chances, Start, 1), 1.0);
}

TEST(ExactExpectedPosition, TranspositionIsNotComputedBeyondEnumeration) {
  EXPECT_TRUE(TranspositionExpectedPosition(ZipfProbabilities(MaxEnumeratedSize, 1.0), 2));
  EXPECT_FALSE(TranspositionExpectedPosition(ZipfProbabilities(MaxEnumeratedSize + 1, 1.0), 2));
}

TEST(ExactExpectedPosition, DoesNotDependOnTheNumberOfThreads) {
  const Probabilities Chances = ZipfProbabilities(9, 1.0);
  EXPECT_EQ(TranspositionExpectedPosition(Chances, 1), TranspositionExpectedPosition(Chances, 3));
}

// A long simulation of the program's table, drawn under Zipf's law.
class LongSimulation : public testing::Test {
protected:
  static void SetUpTestSuite() {
    Settings =
        new SimulationSettings{ZipfProbabilities(11, 1.0), StartOrder(11), 2000, 2000, 42, 2, {}};
    Result = new SimulationResult(Simulate(*Settings));
  }
  static void TearDownTestSuite() {
    delete Result;
    delete Settings;
  }
  static SimulationSettings *Settings;
  static SimulationResult *Result;
};
SimulationSettings *LongSimulation::Settings = nullptr;
SimulationResult *LongSimulation::Result = nullptr;

TEST_F(LongSimulation, LandsWithinItsConfidenceIntervalOfTheExactValues) {
  // The reported half-width is the 95% one; four rules checked at 95% would miss one in
  // five seeds by chance alone, so the check widens it to 99.9% (z = 3.29 for 1.96).
  constexpr double To999 = 3.29 / 1.96;
  for (std::size_t Index = 0; Index < AllRules.size(); ++Index) {
    if (AllRules[Index] == Rule::FrequencyCount) {
      continue; // its exact value is a limit, approached from above
    }
    const Estimate &Measured = Result->LongRun[Index];
    const double Exact =
        *ExactExpectedPosition(AllRules[Index], Settings->Chances, Settings->Start, 2);
    EXPECT_NEAR(Measured.Mean, Exact, Measured.HalfWidth * To999) << RuleName(AllRules[Index]);
  }
}

TEST_F(LongSimulation, FrequencyCountApproachesTheOptimalOrder) {
  const double Optimal = StaticExpectedPosition(Settings->Chances, OptimalOrder(Settings->Chances));
  const std::vector<Estimate> &Counted = Result->AtCheckpoint[2];
  EXPECT_GT(Counted.front().Mean - Optimal, 1.0);
  EXPECT_LT(Result->LongRun[2].Mean - Optimal, 0.05);
}

TEST(Simulate, DoesNotDependOnTheNumberOfThreads) {
  SimulationSettings Settings{GeometricProbabilities(7, 0.7), StartOrder(7), 100, 300, 5, 1, {}};
  const SimulationResult One = Simulate(Settings);
  Settings.Threads = 3;
  const SimulationResult Three = Simulate(Settings);
  for (std::size_t Index = 0; Index < AllRules.size(); ++Index) {
    EXPECT_EQ(One.LongRun[Index].Mean, Three.LongRun[Index].Mean);
    EXPECT_EQ(One.AtCheckpoint[Index].back().HalfWidth, Three.AtCheckpoint[Index].back().HalfWidth);
  }
}

TEST(Simulate, ReplaysTheSameSearchesEveryRun) {
  SimulationSettings Settings{UniformProbabilities(4), {4, 3, 2, 1}, 2, 5, 9, 2, {1, 1}};
  const SimulationResult Result = Simulate(Settings);
  // Transposition: 1 stands at 3, then at 2; move-to-front: at 3, then at 0.
  EXPECT_EQ(Result.AtCheckpoint[0][1].Mean, 2.0);
  EXPECT_EQ(Result.AtCheckpoint[1][1].Mean, 0.0);
  EXPECT_EQ(Result.AtCheckpoint[0][1].HalfWidth, 0.0);
}

TEST(Checkpoints, OneTwoFiveUpToTheAccesses) {
  EXPECT_EQ(Checkpoints(1), (std::vector<std::size_t>{1}));
  EXPECT_EQ(Checkpoints(7), (std::vector<std::size_t>{1, 2, 5}));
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
    Positions.push_back(Access(Table, Number));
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
  constexpr int Draws = 200000;
  for (int Draw = 0; Draw < Draws; ++Draw) {
    Seen[static_cast<std::size_t>(Sampler.Draw(Random)) - 1] += 1.0 / Draws;
  }
  for (std::size_t Index = 0; Index < Chances.size(); ++Index) {
    EXPECT_NEAR(Seen[Index], Chances[Index], 0.005) << "number " << Index + 1;
  }
  EXPECT_EQ(Seen[1], 0.0);
}

TEST(ParseReplay, KeepsNumbersAndNamesTheLineOfEverythingElse) {
  const Replay Loaded = ParseReplay("7 3\n\n12 x +5\n-1 0 4.5 11\n", 11);
  EXPECT_EQ(Loaded.Numbers, (std::vector<std::int32_t>{7, 3, 5, 11}));
  EXPECT_EQ(Loaded.Problems, (std::vector<std::string>{
                                 "line 3: \"12\" is not a number from 1 to 11; skipped",
                                 "line 3: \"x\" is not a number from 1 to 11; skipped",
                                 "line 4: \"-1\" is not a number from 1 to 11; skipped",
                                 "line 4: \"0\" is not a number from 1 to 11; skipped",
                                 "line 4: \"4.5\" is not a number from 1 to 11; skipped",
                             }));
}

} // namespace
