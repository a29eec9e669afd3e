// The optimum pair by pair: each pair's own least cost, their sum as a lower bound, and a
// strategy on which the pairs agree, which reaches it.
#include "optimum.h"

#include <algorithm>
#include <cassert>
#include <cstdint>

namespace {

// The index 0 to Size - 1 of a number of the table.
std::size_t Slot(std::int32_t Number) { return static_cast<std::size_t>(Number - 1); }

// Every pair of a table of up to 64 numbers, with what its own optimum allows at each
// search: a pair's orientation is 0 where its smaller number stands ahead, 1 otherwise.
class PairPlans {
public:
  PairPlans(const Arrangement &Start, std::span<const std::int32_t> Searches)
      : Size(Start.size()), Pairs(Size * (Size - 1) / 2), Index(Size * Size, 0),
        Difference(Pairs * (Searches.size() + 1)) {
    std::size_t Next = 0;
    for (std::size_t Small = 0; Small < Size; ++Small) {
      for (std::size_t Large = Small + 1; Large < Size; ++Large) {
        Index[Small * Size + Large] = Next++;
      }
    }
    Backward(Searches);
    std::vector<std::size_t> Place(Size);
    for (std::size_t At = 0; At < Size; ++At) {
      Place[Slot(Start[At])] = At;
    }
    for (std::size_t Small = 0; Small < Size; ++Small) {
      for (std::size_t Large = Small + 1; Large < Size; ++Large) {
        const std::size_t Pair = Index[Small * Size + Large];
        Least += static_cast<std::uint64_t>(Place[Small] < Place[Large] ? ToGo[Pair].Ahead
                                                                        : ToGo[Pair].Behind);
      }
    }
  }

  // The sum over pairs of their own optimum.
  [[nodiscard]] std::uint64_t Bound() const { return Least; }

  // Which orientations of the pair Small < Large, now in Now, its optimum allows for the
  // search Step of Number: bit 0 for orientation 0, bit 1 for orientation 1.
  [[nodiscard]] unsigned Allowed(std::size_t Small, std::size_t Large, unsigned Now,
                                 std::size_t Step, std::size_t Number) const {
    const std::int8_t Later = Difference[(Step + 1) * Pairs + Index[Small * Size + Large]];
    const int Cost[2] = {(Now != 0 ? 1 : 0) + (Number == Large ? 1 : 0),
                         (Now != 1 ? 1 : 0) + (Number == Small ? 1 : 0) + Later};
    const int Cheapest = std::min(Cost[0], Cost[1]);
    return (Cost[0] == Cheapest ? 1U : 0U) | (Cost[1] == Cheapest ? 2U : 0U);
  }

private:
  // A pair's least cost to go, with its smaller number ahead, and behind.
  struct CostToGo {
    int Ahead = 0;
    int Behind = 0;
  };

  // From the last search back, every pair's least cost to go after each search, kept as
  // the difference (behind - ahead), which is -1, 0 or 1.
  void Backward(std::span<const std::int32_t> Searches) {
    ToGo.assign(Pairs, {});
    for (std::size_t Step = Searches.size(); Step-- > 0;) {
      const std::size_t Number = Slot(Searches[Step]);
      for (std::size_t Other = 0; Other < Size; ++Other) {
        if (Other == Number) {
          continue;
        }
        const std::size_t Small = std::min(Number, Other);
        CostToGo &Pair = ToGo[Index[Small * Size + std::max(Number, Other)]];
        const int WithAhead = Pair.Ahead + (Number == Small ? 0 : 1);
        const int WithBehind = Pair.Behind + (Number == Small ? 1 : 0);
        Pair = {std::min(WithAhead, WithBehind + 1), std::min(WithBehind, WithAhead + 1)};
      }
      for (std::size_t Pair = 0; Pair < Pairs; ++Pair) {
        Difference[Step * Pairs + Pair] =
            static_cast<std::int8_t>(ToGo[Pair].Behind - ToGo[Pair].Ahead);
      }
    }
  }

  std::size_t Size;
  std::size_t Pairs;
  std::vector<std::size_t> Index;      // [small * Size + large]
  std::vector<std::int8_t> Difference; // [step * Pairs + pair]: cost to go, behind - ahead
  std::vector<CostToGo> ToGo;          // at the start
  std::uint64_t Least = 0;
};

// The next arrangement: every pair in an orientation its optimum allows, and otherwise as
// little changed as can be: each place goes to the number standing earliest now among those
// no number must still precede. None where the pairs' demands go round in a circle.
std::optional<Arrangement> Agreeing(const Arrangement &Now,
                                    const std::vector<std::uint64_t> &Before) {
  Arrangement Next;
  Next.reserve(Now.size());
  std::uint64_t Placed = 0;
  while (Next.size() < Now.size()) {
    const auto Free = std::find_if(Now.begin(), Now.end(), [&](std::int32_t Number) {
      const std::uint64_t Bit = std::uint64_t{1} << Slot(Number);
      return (Placed & Bit) == 0 && (Before[Slot(Number)] & ~Placed) == 0;
    });
    if (Free == Now.end()) {
      return std::nullopt;
    }
    Next.push_back(*Free);
    Placed |= std::uint64_t{1} << Slot(*Free);
  }
  return Next;
}

} // namespace

std::uint64_t PairwiseLowerBound(const Arrangement &Start, std::span<const std::int32_t> Searches) {
  RunningBest Bound(Start, nullptr);
  for (const std::int32_t Number : Searches) {
    Bound.Search(Number);
  }
  return Bound.Cost();
}

std::optional<std::vector<Arrangement>>
AgreeingArrangements(const Arrangement &Start, std::span<const std::int32_t> Searches) {
  const std::size_t Size = Start.size();
  assert(Size <= MaxAgreeingSize);
  const PairPlans Plans(Start, Searches);
  std::vector<Arrangement> Arrangements;
  Arrangements.reserve(Searches.size());
  Arrangement Now = Start;
  std::vector<std::size_t> Place(Size);
  std::vector<std::uint64_t> Before(Size); // the numbers that must stand ahead of each
  for (std::size_t Step = 0; Step < Searches.size(); ++Step) {
    for (std::size_t At = 0; At < Size; ++At) {
      Place[Slot(Now[At])] = At;
    }
    std::fill(Before.begin(), Before.end(), 0);
    for (std::size_t Small = 0; Small < Size; ++Small) {
      for (std::size_t Large = Small + 1; Large < Size; ++Large) {
        const unsigned Orientation = Place[Small] < Place[Large] ? 0 : 1;
        const unsigned Allowed =
            Plans.Allowed(Small, Large, Orientation, Step, Slot(Searches[Step]));
        if (Allowed == 1U) {
          Before[Large] |= std::uint64_t{1} << Small;
        } else if (Allowed == 2U) {
          Before[Small] |= std::uint64_t{1} << Large;
        }
      }
    }
    std::optional<Arrangement> Next = Agreeing(Now, Before);
    if (!Next) {
      return std::nullopt;
    }
    Now = std::move(*Next);
    Arrangements.push_back(Now);
  }
  // Every pair kept to its own optimum, so the sum is the bound; checked, as it is what
  // makes the strategy optimal.
  if (StrategyCost(Start, Searches, Arrangements) != Plans.Bound()) {
    return std::nullopt;
  }
  return Arrangements;
}
