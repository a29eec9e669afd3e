// What the page's scripts and the programs compiled for the page must agree on. The build
// writes these values into the site's contract.js, which the scripts import, so that each
// is declared here and nowhere else.
#pragma once

#include <cstddef>

// The descriptors the explorer's computation writes: the results (standard output), errors
// (standard error), the CSV, the SVG, its progress as "done total" lines, and the findings
// (or the trace) as JSON.
inline constexpr int ResultsDescriptor = 1;
inline constexpr int ErrorsDescriptor = 2;
inline constexpr int CsvDescriptor = 3;
inline constexpr int SvgDescriptor = 4;
inline constexpr int ProgressDescriptor = 5;
inline constexpr int JsonDescriptor = 6;
// Where a share of a simulation's runs writes its blocks' sums, as little-endian doubles:
// first the count of numbers in a block's sums and the count of blocks in all, then each
// block of the share as its index followed by its sums.
inline constexpr int BlocksDescriptor = 7;

// The room set aside for the program's stack of calls while a read waits, which the host
// hands to Asyncify as the end of the buffer: were the two sizes to differ, Asyncify would
// write past the buffer into whatever lies beyond it. A waiting read needs a few hundred
// bytes.
inline constexpr std::size_t AsyncifyDataSize = 16384;
