// The transposition search on its own: what it reports and how it reorders the table.
#include "transposition_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <vector>

namespace {

using Table = std::array<std::int32_t, TableSize>;

// Runs the searches in order from the initial table; returns every report, in order.
std::vector<std::size_t> SearchAll(Table &Cells, const std::vector<std::int32_t> &Numbers) {
  std::vector<std::size_t> Reports;
  for (const std::int32_t Number : Numbers) {
    TranspositionSearch(Cells, Number, [&](std::size_t Position) { Reports.push_back(Position); });
  }
  return Reports;
}

struct SearchCase {
  const char *Name;
  std::vector<std::int32_t> Numbers;
  std::vector<std::size_t> Reports;
  Table After;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const SearchCase &Case, std::ostream *Stream) { *Stream << Case.Name; }

class TranspositionSearchTest : public testing::TestWithParam<SearchCase> {};

TEST_P(TranspositionSearchTest, ReportsAndReorders) {
  const SearchCase &Case = GetParam();
  Table Cells = InitialTable;
  EXPECT_EQ(SearchAll(Cells, Case.Numbers), Case.Reports);
  EXPECT_EQ(Cells, Case.After);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TranspositionSearchTest,
    testing::Values(
        // The front cell is reported at 0 and stays where it is.
        SearchCase{"Front", {11}, {0}, InitialTable},
        // A middle cell is reported where it stood, then exchanged with its front neighbour.
        SearchCase{"Middle", {7}, {2}, {11, 7, 1, 5, 8, 2, 9, 4, 6, 3, 10}},
        // The last cell moves into the one before it.
        SearchCase{"Last", {10}, {10}, {11, 1, 7, 5, 8, 2, 9, 4, 6, 10, 3}},
        // Repeated searches carry a number to the front, one place each, and no further.
        SearchCase{"RepeatedToFront", {7, 7, 7}, {2, 1, 0}, {7, 11, 1, 5, 8, 2, 9, 4, 6, 3, 10}},
        // Numbers outside the table match nothing and change nothing.
        SearchCase{"Missing", {0, 12, -5}, {}, InitialTable},
        // A miss right after a move leaves the moved table as it is.
        SearchCase{"MissAfterMove", {3, 0, 12, -5}, {9}, {11, 1, 7, 5, 8, 2, 9, 4, 3, 6, 10}},
        // The extreme values compare as plain integers.
        SearchCase{"Extremes", {INT32_MIN, INT32_MAX}, {}, InitialTable}),
    [](const testing::TestParamInfo<SearchCase> &Info) { return Info.param.Name; });

TEST(TranspositionSearch, ReportsComeBeforeTheExchange) {
  Table Cells = InitialTable;
  TranspositionSearch(Cells, 5, [&](std::size_t Position) {
    EXPECT_EQ(Position, 3U);
    EXPECT_EQ(Cells, InitialTable) << "the table changed before the report";
  });
}

TEST(TranspositionSearch, ReportsEveryMatchAndMovesTheLast) {
  // The dialogue's table never repeats a number, but the search must not stop at a match.
  std::array<std::int32_t, 5> Cells = {4, 9, 4, 2, 4};
  std::vector<std::size_t> Reports;
  TranspositionSearch(Cells, 4, [&](std::size_t Position) { Reports.push_back(Position); });
  EXPECT_EQ(Reports, (std::vector<std::size_t>{0, 2, 4}));
  EXPECT_EQ(Cells, (std::array<std::int32_t, 5>{4, 9, 4, 4, 2}));
}

TEST(TranspositionSearch, WorksOnTablesOfOtherSizes) {
  std::array<std::int32_t, 1> One = {5};
  TranspositionSearch(One, 5, [](std::size_t) {});
  EXPECT_EQ(One[0], 5);
  std::vector<std::int32_t> Empty;
  TranspositionSearch(Empty, 5, [](std::size_t) { ADD_FAILURE() << "nothing to report"; });
}

TEST(TranspositionSearch, TableStaysAPermutationAfterAnySequence) {
  std::mt19937 Random(20261215);
  std::uniform_int_distribution<std::int32_t> Number(-2, 13);
  Table Cells = InitialTable;
  for (int Search = 0; Search < 10000; ++Search) {
    std::size_t Reports = 0;
    TranspositionSearch(Cells, Number(Random), [&](std::size_t) { ++Reports; });
    ASSERT_LE(Reports, 1U);
    Table Sorted = Cells;
    std::sort(Sorted.begin(), Sorted.end());
    ASSERT_EQ(Sorted, (Table{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11})) << "after search " << Search;
  }
}

} // namespace
