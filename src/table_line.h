// The table as the dialogue shows it: "-", the value, "-" for every cell, front first.
#pragma once

#include "transposition_search.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

// Widest cell: "-" and "-" around the eleven characters of "-2147483648".
inline constexpr std::size_t MaxCellWidth = 13;
// Room for a fixed text behind the line, such as the prompt that always follows it.
inline constexpr std::size_t MaxFollowingText = 64;

// The table line as text, with no line end of its own, and where each cell's text begins;
// behind it, in the same buffer, a fixed text that the two go out with in one write.
struct TableLine {
  std::array<char, TableSize * MaxCellWidth + MaxFollowingText> Characters{};
  // CellStarts[TableSize] is where the line ends.
  std::array<std::size_t, TableSize + 1> CellStarts{};
  std::size_t FollowingLength = 0;

  [[nodiscard]] std::string_view Text() const { return {Characters.data(), CellStarts[TableSize]}; }
  [[nodiscard]] std::string_view TextAndFollowing() const {
    return {Characters.data(), CellStarts[TableSize] + FollowingLength};
  }
};

// Formats the whole table, followed by Following (at most MaxFollowingText characters).
TableLine FormatTableLine(std::span<const std::int32_t, TableSize> Table,
                          std::string_view Following = {});

// Exchanges the text of the cells at Position - 1 and Position, as the search exchanges
// their values, without formatting any number again. Position is 1 to TableSize - 1.
void ExchangeCells(TableLine &Line, std::size_t Position);
