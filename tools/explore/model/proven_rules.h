// The rules whose ratio to the best possible is proven, beside the explorer's first five:
// BIT, which keeps a bit for each number and moves a number to the front every other time
// it is searched, as its random first bit says; TIMESTAMP, which moves a number in front of
// the first one ahead of it searched at most once since it was last searched itself; and
// COMB, which is BIT or TIMESTAMP, chosen once with chances 0.8 and 0.2.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// Searches Number, which Order holds: flips its bit (Bits[n - 1] is number n's), and moves it
// to the front where the bit has become 1. The 0-based position the number stood at.
std::size_t SearchByBit(std::vector<std::int32_t> &Order, std::vector<bool> &Bits,
                        std::int32_t Number);

// What TIMESTAMP keeps of the searches: for each number the times of its last two, counted
// from 1 (0 for none).
struct SearchTimes {
  std::vector<std::uint64_t> Last;
  std::vector<std::uint64_t> BeforeLast;
  std::uint64_t Now = 0;
};
// None yet, for the numbers of Start.
SearchTimes NoSearchesYet(const std::vector<std::int32_t> &Start);

// Searches Number: where it was searched before, it moves in front of the first number ahead
// of it that has been searched at most once since; searched for the first time, it stays.
std::size_t SearchByTimestamp(std::vector<std::int32_t> &Order, SearchTimes &Times,
                              std::int32_t Number);

// Where each of Searches finds its number, from Start: under TIMESTAMP; and under BIT, on
// average over every choice of first bits, which is exact: whether one number stands ahead
// of another depends only on their own two bits and their own searches, so the expectation
// is a sum over the pairs of four equally likely cases each. COMB's are 0.8 of BIT's and 0.2
// of TIMESTAMP's.
std::vector<double> TimestampPositions(const std::vector<std::int32_t> &Start,
                                       std::span<const std::int32_t> Searches);
std::vector<double> BitExpectedPositions(const std::vector<std::int32_t> &Start,
                                         std::span<const std::int32_t> Searches);
std::vector<double> CombExpectedPositions(const std::vector<std::int32_t> &Start,
                                          std::span<const std::int32_t> Searches);
inline constexpr double CombBitChance = 0.8;

// The cost of Searches (the sum of the positions) from Start: TIMESTAMP's; BIT's with the
// first bits given (FirstBits[n - 1] is number n's), and BIT's and COMB's expected.
std::uint64_t TimestampCost(const std::vector<std::int32_t> &Start,
                            std::span<const std::int32_t> Searches);
std::uint64_t BitCost(const std::vector<std::int32_t> &Start,
                      std::span<const std::int32_t> Searches, const std::vector<bool> &FirstBits);
double BitExpectedCost(const std::vector<std::int32_t> &Start,
                       std::span<const std::int32_t> Searches);
double CombExpectedCost(const std::vector<std::int32_t> &Start,
                        std::span<const std::int32_t> Searches);
