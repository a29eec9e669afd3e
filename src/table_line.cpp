// Formatting of the table line, and keeping it in step with the table.
#include "table_line.h"

#include <algorithm>
#include <charconv>

TableLine FormatTableLine(std::span<const std::int32_t, TableSize> Table,
                          std::string_view Following) {
  TableLine Line;
  char *const Start = Line.Characters.data();
  char *Next = Start;
  for (std::size_t Position = 0; Position < TableSize; ++Position) {
    Line.CellStarts[Position] = static_cast<std::size_t>(Next - Start);
    *Next++ = '-';
    // Cannot fail: every cell has room for the widest value.
    Next = std::to_chars(Next, Start + Line.Characters.size(), Table[Position]).ptr;
    *Next++ = '-';
  }
  Line.CellStarts[TableSize] = static_cast<std::size_t>(Next - Start);
  Line.FollowingLength = std::min(Following.size(), MaxFollowingText);
  std::copy_n(Following.begin(), Line.FollowingLength, Next);
  return Line;
}

// Two neighbouring cells' texts, exchanged, are their joint text rotated: only the
// boundary between them moves. Performance-critical: most turns of a batch run move a
// number, and rotating costs a quarter of formatting the line anew (callgrind, bench/).
void ExchangeCells(TableLine &Line, std::size_t Position) {
  char *const First = Line.Characters.data() + Line.CellStarts[Position - 1];
  char *const Middle = Line.Characters.data() + Line.CellStarts[Position];
  char *const Last = Line.Characters.data() + Line.CellStarts[Position + 1];
  std::rotate(First, Middle, Last);
  Line.CellStarts[Position] =
      Line.CellStarts[Position - 1] + static_cast<std::size_t>(Last - Middle);
}
