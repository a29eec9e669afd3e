// The optimum pair by pair: each pair's own least cost, their sum as a lower bound, and a
// strategy on which the pairs agree, which reaches it.
#include "computation/optimum.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_set>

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

// The arrangements a search may be made in, given the one before it: every pair in an
// orientation its optimum allows (Before[n] holds the numbers that must stand ahead of n),
// as orders of the table's slots. They come least changed first: each place goes, in turn,
// to the number standing earliest now among those no number must still precede; the next
// is found by trying, from the last place back, the next such number for a place.
class Orderings {
public:
  Orderings(std::span<const std::uint8_t> Now, std::span<const std::uint64_t> Before)
      : Now(Now), Before(Before) {}

  // The first, into Order with where each place's number stood now into Tried; false where
  // the pairs' demands go round in a circle, so that there is none.
  [[nodiscard]] bool First(std::span<std::uint8_t> Order, std::span<std::uint8_t> Tried) const {
    return Fill(Order, Tried, 0, 0);
  }

  // The one after Order, in place; false after the last.
  [[nodiscard]] bool Next(std::span<std::uint8_t> Order, std::span<std::uint8_t> Tried) const {
    for (std::size_t Place = Now.size(); Place-- > 0;) {
      std::uint64_t Placed = 0;
      for (std::size_t Earlier = 0; Earlier < Place; ++Earlier) {
        Placed |= std::uint64_t{1} << Order[Earlier];
      }
      const std::size_t Found = Free(Placed, Tried[Place] + std::size_t{1});
      if (Found < Now.size()) {
        Order[Place] = Now[Found];
        Tried[Place] = static_cast<std::uint8_t>(Found);
        // Acyclic, as First found: whatever is placed, some number can come next.
        return Fill(Order, Tried, Place + 1, Placed | std::uint64_t{1} << Now[Found]);
      }
    }
    return false;
  }

private:
  // Where, from From on, Now holds a number not placed whose predecessors all are.
  [[nodiscard]] std::size_t Free(std::uint64_t Placed, std::size_t From) const {
    for (std::size_t At = From; At < Now.size(); ++At) {
      const std::uint8_t Number = Now[At];
      if ((Placed >> Number & 1U) == 0 && (Before[Number] & ~Placed) == 0) {
        return At;
      }
    }
    return Now.size();
  }

  [[nodiscard]] bool Fill(std::span<std::uint8_t> Order, std::span<std::uint8_t> Tried,
                          std::size_t Place, std::uint64_t Placed) const {
    for (; Place < Now.size(); ++Place) {
      const std::size_t Found = Free(Placed, 0);
      if (Found == Now.size()) {
        return false;
      }
      Order[Place] = Now[Found];
      Tried[Place] = static_cast<std::uint8_t>(Found);
      Placed |= std::uint64_t{1} << Now[Found];
    }
    return true;
  }

  std::span<const std::uint8_t> Now;
  std::span<const std::uint64_t> Before;
};

// For the arrangement Now of slots, before search Step: the numbers each must have ahead.
void Demands(const PairPlans &Plans, std::span<const std::uint8_t> Now, std::size_t Step,
             std::size_t Number, std::span<std::uint64_t> Before) {
  const std::size_t Size = Now.size();
  std::vector<std::size_t> Place(Size);
  for (std::size_t At = 0; At < Size; ++At) {
    Place[Now[At]] = At;
  }
  std::fill(Before.begin(), Before.end(), 0);
  for (std::size_t Small = 0; Small < Size; ++Small) {
    for (std::size_t Large = Small + 1; Large < Size; ++Large) {
      const unsigned Allowed =
          Plans.Allowed(Small, Large, Place[Small] < Place[Large] ? 0 : 1, Step, Number);
      if (Allowed == 1U) {
        Before[Large] |= std::uint64_t{1} << Small;
      } else if (Allowed == 2U) {
        Before[Small] |= std::uint64_t{1} << Large;
      }
    }
  }
}

} // namespace

std::uint64_t PairwiseLowerBound(const Arrangement &Start, std::span<const std::int32_t> Searches) {
  RunningBest Bound(Start, nullptr);
  for (const std::int32_t Number : Searches) {
    Bound.Search(Number);
  }
  return Bound.Cost();
}

Agreement AgreeingArrangements(const Arrangement &Start, std::span<const std::int32_t> Searches,
                               std::uint64_t MaxWork) {
  const std::size_t Size = Start.size();
  assert(Size <= MostNumbersWithAgreeingPairs);
  const std::size_t Steps = Searches.size();
  const PairPlans Plans(Start, Searches);
  const std::uint64_t Pairs = Size * (Size - 1) / 2;
  // A depth-first search over the pairs' optimal choices, search by search. Row 0 of
  // Chosen is the start; row Step + 1 the arrangement search Step is made in, with where
  // each of its numbers stood before in Tried. An arrangement from which no way on was
  // found is noted, with its step, so that no other way into it is tried again.
  std::vector<std::uint8_t> Chosen((Steps + 1) * Size);
  std::vector<std::uint8_t> Tried(Steps * Size);
  std::transform(Start.begin(), Start.end(), Chosen.begin(),
                 [](std::int32_t Number) { return static_cast<std::uint8_t>(Slot(Number)); });
  std::unordered_set<std::string> Dead;
  const auto Key = [&](std::size_t Row) { // short enough for the program's table to stay inline
    const auto Step32 = static_cast<std::uint32_t>(Row);
    std::string Text(sizeof Step32 + Size, '\0');
    std::memcpy(Text.data(), &Step32, sizeof Step32);
    std::memcpy(Text.data() + sizeof Step32, &Chosen[Row * Size], Size);
    return Text;
  };
  std::vector<std::uint64_t> Before(Size);
  std::uint64_t Work = 0;
  std::size_t Step = 0;
  bool Entering = true; // into Step's choices, or back to try its next
  while (Step < Steps) {
    if (Work > MaxWork) {
      return NoAgreement::SearchStopped;
    }
    Work += Pairs;
    const std::span<const std::uint8_t> Now(&Chosen[Step * Size], Size);
    const std::span<std::uint8_t> Order(&Chosen[(Step + 1) * Size], Size);
    const std::span<std::uint8_t> Places(&Tried[Step * Size], Size);
    Demands(Plans, Now, Step, Slot(Searches[Step]), Before);
    const Orderings Choices(Now, Before);
    bool Found = Entering ? Choices.First(Order, Places) : Choices.Next(Order, Places);
    while (Found && Step + 1 < Steps && Dead.contains(Key(Step + 1))) {
      Work += Size;
      Found = Choices.Next(Order, Places);
    }
    if (Found) {
      ++Step;
      Entering = true;
      continue;
    }
    if (Step == 0) {
      return NoAgreement::Impossible;
    }
    Dead.insert(Key(Step));
    --Step;
    Entering = false;
  }
  std::vector<Arrangement> Arrangements(Steps, Arrangement(Size));
  for (std::size_t Row = 0; Row < Steps; ++Row) {
    std::transform(&Chosen[(Row + 1) * Size], &Chosen[(Row + 2) * Size], Arrangements[Row].begin(),
                   [](std::uint8_t At) { return static_cast<std::int32_t>(At) + 1; });
  }
  // Every pair kept to its own optimum, so the sum is the bound; checked, as it is what
  // makes the strategy optimal.
  assert(StrategyCost(Start, Searches, Arrangements) == Plans.Bound());
  return Arrangements;
}
