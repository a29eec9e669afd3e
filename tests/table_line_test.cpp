// The table line: its format, and how it follows the table's exchanges without reformatting.
#include "table_line.h"
#include "transposition_search.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>

namespace {

using Table = std::array<std::int32_t, TableSize>;

TEST(FormatTableLine, WritesEveryCellBetweenDashes) {
  const TableLine Line = FormatTableLine(InitialTable, "\nnext");
  EXPECT_EQ(Line.Text(), "-11--1--7--5--8--2--9--4--6--3--10-");
  EXPECT_EQ(Line.TextAndFollowing(), "-11--1--7--5--8--2--9--4--6--3--10-\nnext");
}

// INT32_MIN has the longest decimal form a cell can hold, 11 characters with its sign, and the
// following text is at its limit too, so both bounds are reached at once.
TEST(FormatTableLine, HasRoomForTheWidestValues) {
  Table Cells{};
  Cells.fill(INT32_MIN);
  const std::string Following(MaxFollowingText, '>');
  const TableLine Line = FormatTableLine(Cells, Following);
  EXPECT_EQ(Line.Text().size(), TableSize * MaxCellWidth);
  EXPECT_EQ(Line.TextAndFollowing().substr(Line.Text().size()), Following);
}

TEST(ExchangeCells, FollowsTheSearchAsIfTheLineWereFormattedAnew) {
  // Every neighbouring pair, cells of one and two digits, over a long random run.
  std::mt19937 Random(7);
  // InitialTable holds exactly the numbers 1 to 11, so each search finds its number.
  std::uniform_int_distribution<std::int32_t> Number(1, 11);
  Table Cells = InitialTable;
  TableLine Line = FormatTableLine(Cells, "\nprompt");
  for (int Search = 0; Search < 5000; ++Search) {
    std::size_t LastMatch = 0;
    TranspositionSearch(Cells, Number(Random), [&](std::size_t Position) { LastMatch = Position; });
    // Position 0 is the front, where nothing is exchanged. A match at 1 in the initial table turns
    // "-11--1-" into "-1--11-": the two cells differ in width, so the boundary between them moves
    // as well.
    if (LastMatch > 0) {
      ExchangeCells(Line, LastMatch);
    }
    ASSERT_EQ(Line.TextAndFollowing(), FormatTableLine(Cells, "\nprompt").TextAndFollowing())
        << "after search " << Search;
  }
}

} // namespace
