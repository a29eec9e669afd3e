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

// The table line as text, with no line end of its own.
struct TableLine {
  std::array<char, TableSize * MaxCellWidth> Characters{};
  std::size_t Length = 0;

  [[nodiscard]] std::string_view Text() const { return {Characters.data(), Length}; }
};

// Formats Table; the result stays valid until the table changes.
TableLine FormatTableLine(std::span<const std::int32_t, TableSize> Table);
