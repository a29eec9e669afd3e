// BIT, TIMESTAMP and COMB over a table of numbers, and their costs on given searches.
#include "model/proven_rules.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <numeric>

namespace {

std::size_t PositionOf(const std::vector<std::int32_t> &Order, std::int32_t Number) {
  return static_cast<std::size_t>(std::find(Order.begin(), Order.end(), Number) - Order.begin());
}

std::size_t Index(std::int32_t Number) { return static_cast<std::size_t>(Number) - 1; }

// The numbers' largest, for tables kept by number.
std::size_t Largest(const std::vector<std::int32_t> &Start) {
  return Start.empty() ? 0
                       : static_cast<std::size_t>(*std::max_element(Start.begin(), Start.end()));
}

// Under BIT, the pair's part of the positions: each time one of the two is searched while
// the other stands ahead of it, Share is added to that search's position. FirstAhead and
// their first bits say how they start; only their own searches (Firsts and Seconds, the
// times of each, in order) move either past the other.
void AddPairPositions(std::span<const std::size_t> Firsts, std::span<const std::size_t> Seconds,
                      bool FirstAhead, std::array<bool, 2> Bits, double Share,
                      std::vector<double> &Positions) {
  for (std::size_t One = 0, Other = 0; One < Firsts.size() || Other < Seconds.size();) {
    const bool IsFirst =
        Other == Seconds.size() || (One < Firsts.size() && Firsts[One] < Seconds[Other]);
    const std::size_t Time = IsFirst ? Firsts[One++] : Seconds[Other++];
    if (IsFirst != FirstAhead) {
      Positions[Time] += Share;
    }
    bool &Bit = Bits[IsFirst ? 0 : 1];
    Bit = !Bit;
    if (Bit) {
      FirstAhead = IsFirst;
    }
  }
}

} // namespace

std::size_t SearchByBit(std::vector<std::int32_t> &Order, std::vector<bool> &Bits,
                        std::int32_t Number) {
  const std::size_t Position = PositionOf(Order, Number);
  const bool Bit = !Bits[Index(Number)];
  Bits[Index(Number)] = Bit;
  if (Bit) {
    std::rotate(Order.begin(), Order.begin() + static_cast<std::ptrdiff_t>(Position),
                Order.begin() + static_cast<std::ptrdiff_t>(Position) + 1);
  }
  return Position;
}

SearchTimes NoSearchesYet(const std::vector<std::int32_t> &Start) {
  const std::size_t Size = Largest(Start);
  return {.Last = std::vector<std::uint64_t>(Size), .BeforeLast = std::vector<std::uint64_t>(Size)};
}

std::size_t SearchByTimestamp(std::vector<std::int32_t> &Order, SearchTimes &Times,
                              std::int32_t Number) {
  const std::size_t Position = PositionOf(Order, Number);
  const std::uint64_t Since = Times.Last[Index(Number)];
  if (Since != 0) {
    // Searched at most once since Since: its search before last came before it.
    const auto Ahead =
        std::find_if(Order.begin(), Order.begin() + static_cast<std::ptrdiff_t>(Position),
                     [&](std::int32_t Other) { return Times.BeforeLast[Index(Other)] < Since; });
    std::rotate(Ahead, Order.begin() + static_cast<std::ptrdiff_t>(Position),
                Order.begin() + static_cast<std::ptrdiff_t>(Position) + 1);
  }
  ++Times.Now;
  Times.BeforeLast[Index(Number)] = Since;
  Times.Last[Index(Number)] = Times.Now;
  return Position;
}

std::vector<double> TimestampPositions(const std::vector<std::int32_t> &Start,
                                       std::span<const std::int32_t> Searches) {
  std::vector<std::int32_t> Order = Start;
  SearchTimes Times = NoSearchesYet(Start);
  std::vector<double> Positions;
  Positions.reserve(Searches.size());
  for (const std::int32_t Number : Searches) {
    Positions.push_back(static_cast<double>(SearchByTimestamp(Order, Times, Number)));
  }
  return Positions;
}

std::vector<double> BitExpectedPositions(const std::vector<std::int32_t> &Start,
                                         std::span<const std::int32_t> Searches) {
  std::vector<std::vector<std::size_t>> Times(Largest(Start));
  for (std::size_t Time = 0; Time < Searches.size(); ++Time) {
    Times[Index(Searches[Time])].push_back(Time);
  }
  // Each pair once, in the order it starts in, over the four choices of its two bits.
  std::vector<double> Positions(Searches.size());
  for (std::size_t Ahead = 0; Ahead < Start.size(); ++Ahead) {
    for (std::size_t Behind = Ahead + 1; Behind < Start.size(); ++Behind) {
      const std::vector<std::size_t> &Firsts = Times[Index(Start[Ahead])];
      const std::vector<std::size_t> &Seconds = Times[Index(Start[Behind])];
      for (const std::array<bool, 2> Bits : {std::array{false, false}, std::array{false, true},
                                             std::array{true, false}, std::array{true, true}}) {
        AddPairPositions(Firsts, Seconds, true, Bits, 0.25, Positions);
      }
    }
  }
  return Positions;
}

std::vector<double> CombExpectedPositions(const std::vector<std::int32_t> &Start,
                                          std::span<const std::int32_t> Searches) {
  std::vector<double> Positions = BitExpectedPositions(Start, Searches);
  const std::vector<double> ByTimestamp = TimestampPositions(Start, Searches);
  for (std::size_t Time = 0; Time < Positions.size(); ++Time) {
    Positions[Time] = CombBitChance * Positions[Time] + (1 - CombBitChance) * ByTimestamp[Time];
  }
  return Positions;
}

std::uint64_t TimestampCost(const std::vector<std::int32_t> &Start,
                            std::span<const std::int32_t> Searches) {
  const std::vector<double> Positions = TimestampPositions(Start, Searches);
  return static_cast<std::uint64_t>(std::accumulate(Positions.begin(), Positions.end(), 0.0));
}

std::uint64_t BitCost(const std::vector<std::int32_t> &Start,
                      std::span<const std::int32_t> Searches, const std::vector<bool> &FirstBits) {
  std::vector<std::int32_t> Order = Start;
  std::vector<bool> Bits = FirstBits;
  std::uint64_t Cost = 0;
  for (const std::int32_t Number : Searches) {
    Cost += SearchByBit(Order, Bits, Number);
  }
  return Cost;
}

double BitExpectedCost(const std::vector<std::int32_t> &Start,
                       std::span<const std::int32_t> Searches) {
  const std::vector<double> Positions = BitExpectedPositions(Start, Searches);
  return std::accumulate(Positions.begin(), Positions.end(), 0.0);
}

double CombExpectedCost(const std::vector<std::int32_t> &Start,
                        std::span<const std::int32_t> Searches) {
  return CombBitChance * BitExpectedCost(Start, Searches) +
         (1 - CombBitChance) * static_cast<double>(TimestampCost(Start, Searches));
}
