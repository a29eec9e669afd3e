// How the program reads a typed number, shared by its dialogue and the explorer's replay.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>

// White space as the classic locale has it, which is what the number reads skip.
// Inline: the dialogue asks it of every character between numbers.
inline bool IsWhiteSpace(int Character) {
  return Character == ' ' || (Character >= '\t' && Character <= '\r');
}

// Reads the number at the start of the input as formatted extraction does: an optional
// sign and the digits behind it, up to the first other character, which stays in the input
// for the next read ("7x" is 7, then "x"). None when the input starts with no number, or
// with one beyond the signed 32-bit range; then the rest of that token is discarded up to
// the next white space, so that a bad token costs one read and never repeats.
// White space in front of the number is the caller's to skip.
std::optional<std::int32_t> ReadNumber(std::istream &Input);
