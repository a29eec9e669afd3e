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

// BIT's table: its order, and each number's bit (Bits[n - 1] is number n's).
struct BitTable {
  std::vector<std::int32_t> Order;
  std::vector<bool> Bits;
};

// Searches Number, which the table holds: flips its bit, and moves it to the front where the
// bit has become 1. The 0-based position the number stood at.
std::size_t SearchByBit(BitTable &Table, std::int32_t Number);

// TIMESTAMP's table: its order, and for each number the times of its last two searches,
// counted from 1 (0 for none).
struct TimestampTable {
  std::vector<std::int32_t> Order;
  std::vector<std::uint64_t> Last;
  std::vector<std::uint64_t> BeforeLast;
  std::uint64_t Now = 0;
};
TimestampTable MakeTimestampTable(const std::vector<std::int32_t> &Start);

// Searches Number: where it was searched before, it moves in front of the first number ahead
// of it that has been searched at most once since; searched for the first time, it stays.
std::size_t SearchByTimestamp(TimestampTable &Table, std::int32_t Number);

// The cost of Searches (the sum of the positions) from Start: TIMESTAMP's; BIT's with the
// first bits given (FirstBits[n - 1] is number n's), and BIT's expected over every choice of
// first bits, which is exact: whether one number stands ahead of another depends only on
// their own two bits and their own searches, so the expectation is a sum over the pairs of
// four equally likely cases each. COMB's is 0.8 of BIT's and 0.2 of TIMESTAMP's.
std::uint64_t TimestampCost(const std::vector<std::int32_t> &Start,
                            std::span<const std::int32_t> Searches);
std::uint64_t BitCost(const std::vector<std::int32_t> &Start,
                      std::span<const std::int32_t> Searches, const std::vector<bool> &FirstBits);
double BitExpectedCost(const std::vector<std::int32_t> &Start,
                       std::span<const std::int32_t> Searches);
double CombExpectedCost(const std::vector<std::int32_t> &Start,
                        std::span<const std::int32_t> Searches);
inline constexpr double CombBitChance = 0.8;
