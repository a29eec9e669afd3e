// What was explored, in a class's words rather than the tool's: the page's chart and the
// findings' data say it so, for readers who never used a command line.
#pragma once

#include "model/pattern.h"

#include <cstdint>
#include <string>

// A count as a reader writes it: "10,000".
std::string Counted(std::uint64_t Count);

// What a pattern searches: "small numbers searched more often (Zipf's law, exponent 1)".
std::string PatternInPlainWords(const Pattern &Chosen);

// What a replay searches: "replaying the searches typed on this page (2 searches)", where
// Name is how the replay is called.
std::string ReplayInPlainWords(const std::string &Name, std::size_t Searches);

// The whole line, after what was searched: "...; 11 numbers, 10,000 runs of 1,000 searches".
// The seed is left to the page's address: the line must fit above the chart.
std::string DescriptionInPlainWords(const std::string &Searched, std::size_t Size, std::size_t Runs,
                                    std::size_t Searches);
