// No measured ratio to the best possible exceeds what is proven of the rule, in the
// explorer's cost model (a search costs its position, 0 at the front; an exchange of
// neighbours costs 1, the found number's moves toward the front are free), on random
// searches and on the searches of the adversary that follows each rule.
#include "computation/optimum.h"
#include "model/adversary.h"
#include "model/proven_rules.h"
#include "model/random.h"
#include "model/rules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Numbers = std::vector<std::int32_t>;

// The proven ceilings: move-to-front's is Sleator and Tarjan's (CACM 28, 1985), TIMESTAMP's
// Albers's (SIAM J. Computing 27, 1998); for the randomised rules, of the expected cost,
// BIT's is Reingold, Westbrook and Sleator's (Algorithmica 11, 1994) and COMB's Albers, von
// Stengel and Werchner's (IPL 56, 1995).
constexpr double MoveToFrontCeiling = 2;
constexpr double TimestampCeiling = 2;
constexpr double BitCeiling = 1.75;
constexpr double CombCeiling = 1.6;

std::uint64_t MoveToFrontCost(const Numbers &Start, const Numbers &Searches) {
  RuleTable Table = MakeRuleTable(Rule::MoveToFront, Start, Probabilities(Start.size(), 1.0));
  std::uint64_t Cost = 0;
  for (const std::int32_t Number : Searches) {
    Cost += SearchUnder(Table, Number);
  }
  return Cost;
}

// Each rule's cost on Searches against the best possible, which must be exact here.
void ExpectWithinCeilings(const Numbers &Start, const Numbers &Searches, const std::string &Case) {
  const BestPossible Best = BestPossibleCost(Start, Searches);
  ASSERT_TRUE(std::holds_alternative<ExactBest>(Best)) << Case;
  const auto Optimum = static_cast<double>(std::get<ExactBest>(Best).Cost);
  const struct {
    const char *Rule;
    double Cost;
    double Ceiling;
  } Measured[] = {
      {"move-to-front", static_cast<double>(MoveToFrontCost(Start, Searches)), MoveToFrontCeiling},
      {"TIMESTAMP", static_cast<double>(TimestampCost(Start, Searches)), TimestampCeiling},
      {"BIT", BitExpectedCost(Start, Searches), BitCeiling},
      {"COMB", CombExpectedCost(Start, Searches), CombCeiling},
  };
  for (const auto &Each : Measured) {
    // A tiny allowance for the expectations' rounding, far below any ratio's step.
    EXPECT_LE(Each.Cost, Each.Ceiling * Optimum + 1e-9)
        << Case << ": " << Each.Rule << " paid " << Each.Cost << " against " << Optimum;
  }
}

// What the reports and the page say is proven: the ceilings above, and none for the rules
// searches can make pay ever more.
TEST(ProvenBounds, TheRulesStateWhatIsProvenOfThem) {
  const struct {
    Rule Kind;
    ProofKind Proof;
    double Ceiling;
  } Cases[] = {
      {Rule::Transposition, ProofKind::NoCeiling, 0},
      {Rule::MoveToFront, ProofKind::Ceiling, MoveToFrontCeiling},
      {Rule::FrequencyCount, ProofKind::NoCeiling, 0},
      {Rule::Bit, ProofKind::Ceiling, BitCeiling},
      {Rule::Timestamp, ProofKind::Ceiling, TimestampCeiling},
      {Rule::Comb, ProofKind::Ceiling, CombCeiling},
      {Rule::StartOrder, ProofKind::NoCeiling, 0},
      {Rule::OptimalOrder, ProofKind::NotCompared, 0},
  };
  for (const auto &Case : Cases) {
    const ProvenBound &Proven = ProvenBoundOf(Case.Kind);
    EXPECT_EQ(Proven.Kind, Case.Proof) << RuleName(Case.Kind);
    EXPECT_EQ(Proven.Ceiling, Case.Ceiling) << RuleName(Case.Kind);
    EXPECT_EQ(Proven.Kind == ProofKind::Ceiling,
              Proven.Words.find("proven never above") != std::string_view::npos)
        << Proven.Words;
  }
}

TEST(ProvenBounds, NoRatioExceedsItsCeilingOnRandomSearches) {
  RandomSource Random{2027};
  for (int Case = 0; Case < 300; ++Case) {
    const std::size_t Size = 2 + Random.Below(4);
    Numbers Start(Size);
    for (std::size_t At = 0; At < Size; ++At) {
      Start[At] = static_cast<std::int32_t>(At + 1);
    }
    for (std::size_t At = Size - 1; At > 0; --At) {
      std::swap(Start[At], Start[Random.Below(static_cast<std::uint32_t>(At + 1))]);
    }
    Numbers Searches(1 + Random.Below(40));
    for (std::int32_t &Number : Searches) {
      Number = static_cast<std::int32_t>(Random.Below(static_cast<std::uint32_t>(Size))) + 1;
    }
    ExpectWithinCeilings(Start, Searches, "random case " + std::to_string(Case));
  }
}

TEST(ProvenBounds, NoRatioExceedsItsCeilingAgainstEachRulesAdversary) {
  const Numbers Start = {1, 2, 3, 4, 5};
  for (const std::size_t Count : {1U, 5U, 30U, 200U}) {
    for (const Rule Followed :
         {Rule::Transposition, Rule::MoveToFront, Rule::FrequencyCount, Rule::Timestamp}) {
      ExpectWithinCeilings(Start, SearchesAtTheBack(Followed, Start, Count),
                           std::string(RuleName(Followed)) + "'s adversary, " +
                               std::to_string(Count));
    }
  }
}

} // namespace
