// BIT, TIMESTAMP and COMB over a table of numbers, and their costs on given searches.
#include "model/proven_rules.h"

#include <algorithm>
#include <array>
#include <cstddef>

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

// Under BIT, the pair's part of the cost: how often one of the two is searched while the
// other stands ahead of it, from FirstAhead and their first bits. Only their own searches
// (Firsts and Seconds, the times of each, in order) move either past the other.
std::uint64_t PairCost(std::span<const std::size_t> Firsts, std::span<const std::size_t> Seconds,
                       bool FirstAhead, std::array<bool, 2> Bits) {
  std::uint64_t Cost = 0;
  for (std::size_t One = 0, Other = 0; One < Firsts.size() || Other < Seconds.size();) {
    const bool IsFirst =
        Other == Seconds.size() || (One < Firsts.size() && Firsts[One] < Seconds[Other]);
    (IsFirst ? One : Other) += 1;
    // The searched number pays for the other where the other stands ahead of it.
    Cost += IsFirst != FirstAhead ? 1 : 0;
    bool &Bit = Bits[IsFirst ? 0 : 1];
    Bit = !Bit;
    if (Bit) {
      FirstAhead = IsFirst;
    }
  }
  return Cost;
}

} // namespace

std::size_t SearchByBit(BitTable &Table, std::int32_t Number) {
  const std::size_t Position = PositionOf(Table.Order, Number);
  const bool Bit = !Table.Bits[Index(Number)];
  Table.Bits[Index(Number)] = Bit;
  if (Bit) {
    std::rotate(Table.Order.begin(), Table.Order.begin() + static_cast<std::ptrdiff_t>(Position),
                Table.Order.begin() + static_cast<std::ptrdiff_t>(Position) + 1);
  }
  return Position;
}

TimestampTable MakeTimestampTable(const std::vector<std::int32_t> &Start) {
  const std::size_t Size = Largest(Start);
  return {.Order = Start,
          .Last = std::vector<std::uint64_t>(Size),
          .BeforeLast = std::vector<std::uint64_t>(Size)};
}

std::size_t SearchByTimestamp(TimestampTable &Table, std::int32_t Number) {
  const std::size_t Position = PositionOf(Table.Order, Number);
  const std::uint64_t Since = Table.Last[Index(Number)];
  if (Since != 0) {
    // Searched at most once since Since: its search before last came before it.
    const auto Ahead = std::find_if(
        Table.Order.begin(), Table.Order.begin() + static_cast<std::ptrdiff_t>(Position),
        [&](std::int32_t Other) { return Table.BeforeLast[Index(Other)] < Since; });
    std::rotate(Ahead, Table.Order.begin() + static_cast<std::ptrdiff_t>(Position),
                Table.Order.begin() + static_cast<std::ptrdiff_t>(Position) + 1);
  }
  ++Table.Now;
  Table.BeforeLast[Index(Number)] = Since;
  Table.Last[Index(Number)] = Table.Now;
  return Position;
}

std::uint64_t TimestampCost(const std::vector<std::int32_t> &Start,
                            std::span<const std::int32_t> Searches) {
  TimestampTable Table = MakeTimestampTable(Start);
  std::uint64_t Cost = 0;
  for (const std::int32_t Number : Searches) {
    Cost += SearchByTimestamp(Table, Number);
  }
  return Cost;
}

std::uint64_t BitCost(const std::vector<std::int32_t> &Start,
                      std::span<const std::int32_t> Searches, const std::vector<bool> &FirstBits) {
  BitTable Table{.Order = Start, .Bits = FirstBits};
  std::uint64_t Cost = 0;
  for (const std::int32_t Number : Searches) {
    Cost += SearchByBit(Table, Number);
  }
  return Cost;
}

double BitExpectedCost(const std::vector<std::int32_t> &Start,
                       std::span<const std::int32_t> Searches) {
  std::vector<std::vector<std::size_t>> Times(Largest(Start));
  for (std::size_t Time = 0; Time < Searches.size(); ++Time) {
    Times[Index(Searches[Time])].push_back(Time);
  }
  // Each pair once, in the order it starts in, over the four choices of its two bits.
  std::uint64_t Sum = 0;
  for (std::size_t Ahead = 0; Ahead < Start.size(); ++Ahead) {
    for (std::size_t Behind = Ahead + 1; Behind < Start.size(); ++Behind) {
      const std::vector<std::size_t> &Firsts = Times[Index(Start[Ahead])];
      const std::vector<std::size_t> &Seconds = Times[Index(Start[Behind])];
      for (const std::array<bool, 2> Bits : {std::array{false, false}, std::array{false, true},
                                             std::array{true, false}, std::array{true, true}}) {
        Sum += PairCost(Firsts, Seconds, true, Bits);
      }
    }
  }
  return static_cast<double>(Sum) / 4;
}

double CombExpectedCost(const std::vector<std::int32_t> &Start,
                        std::span<const std::int32_t> Searches) {
  return CombBitChance * BitExpectedCost(Start, Searches) +
         (1 - CombBitChance) * static_cast<double>(TimestampCost(Start, Searches));
}
