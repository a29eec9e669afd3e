// Formatting of the table line.
#include "table_line.h"

#include <charconv>

TableLine FormatTableLine(std::span<const std::int32_t, TableSize> Table) {
  TableLine Line;
  char *Next = Line.Characters.data();
  char *const End = Next + Line.Characters.size();
  for (const std::int32_t Value : Table) {
    *Next++ = '-';
    // Cannot fail: every cell has room for the widest value.
    Next = std::to_chars(Next, End, Value).ptr;
    *Next++ = '-';
  }
  Line.Length = static_cast<std::size_t>(Next - Line.Characters.data());
  return Line;
}
