// The number table and the sequential search that reorders it by transposition.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

inline constexpr std::size_t TableSize = 11;

// The table every run starts from: the numbers 1 to 11, mixed so that searches move them.
inline constexpr std::array<std::int32_t, TableSize> InitialTable = {11, 1, 7, 5, 8, 2,
                                                                     9,  4, 6, 3, 10};

// Compares SearchedValue with every cell from the front, calling Report(Position) at once
// for each match, then moves the last match one place toward the front. Every report comes
// before the exchange, so it names where the number stood when the search began.
// Works on a table of any size; the dialogue uses TableSize cells.
template <typename ReportAction>
void TranspositionSearch(std::span<std::int32_t> Table, std::int32_t SearchedValue,
                         ReportAction &&Report) {
  // Position 0 stands for "not found" as well: a number found at the front stays put,
  // exactly as one that was not found at all.
  std::size_t FoundPosition = 0;
  for (std::size_t Position = 0; Position < Table.size(); ++Position) {
    if (Table[Position] == SearchedValue) {
      Report(Position);
      FoundPosition = Position;
    }
  }
  if (FoundPosition > 0) {
    std::swap(Table[FoundPosition - 1], Table[FoundPosition]);
  }
}
