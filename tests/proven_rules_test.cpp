// BIT and TIMESTAMP on searches worked out by hand, and BIT's expected cost, summed over the
// pairs of numbers, against the mean over every choice of first bits.
#include "model/adversary.h"
#include "model/proven_rules.h"
#include "model/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <utility>
#include <vector>

namespace {

using Numbers = std::vector<std::int32_t>;

// Each search's position under BIT from Order with Bits, searched in turn.
std::vector<std::size_t> BitPositions(Numbers &Order, std::vector<bool> Bits,
                                      const Numbers &Searches) {
  std::vector<std::size_t> Found;
  for (const std::int32_t Number : Searches) {
    Found.push_back(SearchByBit(Order, Bits, Number));
  }
  return Found;
}

// From 1 2 3 4, searching 4 4 3 4 1. With every bit 0, each number's first search sets its
// bit and takes it to the front, and its second leaves it: 4 goes to the front (4 1 2 3),
// stays, 3 goes to the front (3 4 1 2), 4 goes again (4 3 1 2), 1 goes (1 4 3 2). With every
// bit 1, the first search of each only clears its bit: only 4's second search moves it.
TEST(Bit, MovesANumberToTheFrontEachTimeItsBitBecomesOne) {
  const Numbers Searches = {4, 4, 3, 4, 1};
  Numbers Zeros = {1, 2, 3, 4};
  EXPECT_EQ(BitPositions(Zeros, std::vector<bool>(4, false), Searches),
            (std::vector<std::size_t>{3, 0, 3, 1, 2}));
  EXPECT_EQ(Zeros, (Numbers{1, 4, 3, 2}));
  Numbers Ones = {1, 2, 3, 4};
  EXPECT_EQ(BitPositions(Ones, std::vector<bool>(4, true), Searches),
            (std::vector<std::size_t>{3, 3, 3, 0, 1}));
  EXPECT_EQ(Ones, (Numbers{4, 1, 2, 3}));
  EXPECT_EQ(BitCost({1, 2, 3, 4}, Searches, std::vector<bool>(4, false)), 9U);
}

// From 1 2 3 4 5, searching 5 3 5 5 2 3 4 5 5 3 4. First searches move nothing. 5's second
// goes in front of 1, searched never since 5 was: 5 1 2 3 4; its third is at the front
// already. 3's second passes 5, searched twice since 3 was, and stops in front of 1:
// 5 3 1 2 4. 3's third stays: the one ahead of it, 5, was searched twice since. 4's second
// passes 5, searched twice since, and stops in front of 3, searched once: 5 4 3 1 2.
TEST(Timestamp, MovesInFrontOfTheFirstNumberSearchedAtMostOnceSince) {
  const Numbers Searches = {5, 3, 5, 5, 2, 3, 4, 5, 5, 3, 4};
  RuleTable Table = MakeRuleTable(Rule::Timestamp, {1, 2, 3, 4, 5}, {});
  std::vector<std::size_t> Found;
  for (const std::int32_t Number : Searches) {
    Found.push_back(SearchUnder(Table, Number));
  }
  EXPECT_EQ(Found, (std::vector<std::size_t>{4, 2, 4, 0, 2, 3, 4, 0, 0, 1, 4}));
  EXPECT_EQ(Table.Order, (Numbers{5, 4, 3, 1, 2}));
  EXPECT_EQ(TimestampCost({1, 2, 3, 4, 5}, Searches), 24U);
}

// The mean of BIT's cost over all 2^n first bits, each choice run through the whole table.
double MeanOverEveryChoice(const Numbers &Start, const Numbers &Searches) {
  const std::size_t Size = Start.size();
  double Sum = 0;
  for (std::uint64_t Choice = 0; Choice < (1ULL << Size); ++Choice) {
    std::vector<bool> Bits(Size);
    for (std::size_t Number = 0; Number < Size; ++Number) {
      Bits[Number] = ((Choice >> Number) & 1U) != 0;
    }
    Sum += static_cast<double>(BitCost(Start, Searches, Bits));
  }
  return Sum / static_cast<double>(1ULL << Size);
}

TEST(Bit, ExpectedCostIsTheMeanOverEveryChoiceOfFirstBits) {
  RandomSource Random{17};
  for (const std::size_t Size : {2U, 5U, 9U}) {
    Numbers Start(Size);
    std::iota(Start.begin(), Start.end(), 1);
    std::swap(Start.front(), Start.back());
    Numbers Searches(300);
    for (std::int32_t &Number : Searches) {
      // Half the searches on the first three numbers, so that some pairs meet often.
      const auto Range =
          static_cast<std::uint32_t>(Random.Below(2) == 0 ? std::min<std::size_t>(3, Size) : Size);
      Number = static_cast<std::int32_t>(Random.Below(Range)) + 1;
    }
    const double Mean = MeanOverEveryChoice(Start, Searches);
    EXPECT_DOUBLE_EQ(BitExpectedCost(Start, Searches), Mean) << Size << " numbers";
    // COMB tosses once between the two: its expectation is theirs, weighted.
    EXPECT_DOUBLE_EQ(CombExpectedCost(Start, Searches),
                     0.8 * Mean + 0.2 * static_cast<double>(TimestampCost(Start, Searches)))
        << Size << " numbers";
  }
  EXPECT_EQ(BitExpectedCost({1, 2, 3}, {}), 0.0);
}

// The adversary searches the number at the back of the rule's table, every time. From
// 1 2 3 4, move-to-front brings each to the front, so the back goes round: 4 3 2 1 4 3 ...;
// transposition swaps the last two back and forth: the alternate pattern, 4 3 4 3 ...;
// frequency count takes 4 to the front, then 3 and 2 behind it, whose counts tie with its,
// until 1, its count tied with all, stays at the back and is searched again. TIMESTAMP leaves a
// number where it is on its first search, so its back is searched twice: 4 4, and then 4 moves in
// front of 1 and 3 is at the back.
TEST(Adversary, SearchesTheNumberAtTheBackOfTheRulesTable) {
  const Numbers Start = {1, 2, 3, 4};
  EXPECT_EQ(SearchesAtTheBack(Rule::MoveToFront, Start, 9), (Numbers{4, 3, 2, 1, 4, 3, 2, 1, 4}));
  EXPECT_EQ(SearchesAtTheBack(Rule::Transposition, Start, 6), (Numbers{4, 3, 4, 3, 4, 3}));
  EXPECT_EQ(SearchesAtTheBack(Rule::FrequencyCount, Start, 6), (Numbers{4, 3, 2, 1, 1, 2}));
  EXPECT_EQ(SearchesAtTheBack(Rule::StartOrder, Start, 3), (Numbers{4, 4, 4}));
  EXPECT_EQ(SearchesAtTheBack(Rule::Timestamp, Start, 4), (Numbers{4, 4, 3, 3}));
}

} // namespace
