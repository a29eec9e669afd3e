// The exact optimum for small tables: a sweep over every arrangement after every search.
#include "computation/optimum.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <numeric>

namespace {

constexpr std::uint16_t Unreached = std::numeric_limits<std::uint16_t>::max();

// The lexicographic rank of an arrangement of 0 to Size - 1 (its Lehmer code in the
// factorial number system).
std::uint32_t RankOf(const std::uint8_t *Values, std::size_t Size) {
  std::uint32_t Rank = 0;
  for (std::size_t Place = 0; Place < Size; ++Place) {
    std::uint32_t Smaller = 0;
    for (std::size_t Later = Place + 1; Later < Size; ++Later) {
      Smaller += Values[Later] < Values[Place] ? 1U : 0U;
    }
    Rank = Rank * static_cast<std::uint32_t>(Size - Place) + Smaller;
  }
  return Rank;
}

// The cheapest cost of each arrangement, relative to a base, with the arrangement that
// cost came from before the last sweep.
struct CostSweep {
  std::vector<std::uint16_t> Cost;
  std::vector<std::uint16_t> Order;  // the arrangements by cost, for the sweep
  std::vector<std::uint16_t> Sorted; // their costs when sorted
  std::vector<std::uint16_t> Queue;  // those a sweep lowered, in the order it lowered them
  std::vector<std::uint32_t> Count;  // arrangements per cost
  std::uint64_t Base = 0;

  explicit CostSweep(std::size_t Arrangements)
      : Cost(Arrangements, Unreached), Order(Arrangements), Sorted(Arrangements),
        Queue(Arrangements) {}

  // Lets every arrangement be reached from any other at one per exchange: Dijkstra's
  // algorithm with unit steps, fed from the arrangements sorted by their own cost and
  // from those it lowers, which come in order of cost, each at most once. Source[a] is
  // where a's cost came from, where asked for.
  void Spread(const ArrangementGraph &Graph, std::uint16_t *Source) {
    const std::size_t Reached = SortByCost();
    const std::size_t Places = Graph.Size() - 1;
    std::size_t Next = 0;
    std::size_t Head = 0;
    std::size_t Tail = 0;
    while (Next < Reached || Head < Tail) {
      std::uint16_t From = 0;
      if (Head < Tail && (Next == Reached || Cost[Queue[Head]] <= Sorted[Next])) {
        From = Queue[Head++];
      } else if (Cost[Order[Next]] < Sorted[Next]) {
        ++Next; // lowered since it was sorted, and spread from the queue
        continue;
      } else {
        From = Order[Next++];
      }
      const auto Further = static_cast<std::uint16_t>(Cost[From] + 1);
      for (std::size_t Place = 0; Place < Places; ++Place) {
        const std::uint32_t To = Graph.Neighbour(From, Place);
        if (Further < Cost[To]) {
          Cost[To] = Further;
          Queue[Tail++] = static_cast<std::uint16_t>(To);
          if (Source != nullptr) {
            Source[To] = Source[From];
          }
        }
      }
    }
  }

  // A counting sort into Order, with each one's cost in Sorted; the number reached, which
  // come first. After a sweep costs differ by at most the table's diameter plus a search,
  // so the counts are few.
  std::size_t SortByCost() {
    std::uint16_t Least = Unreached;
    std::uint16_t Most = 0;
    for (const std::uint16_t Value : Cost) {
      Least = std::min(Least, Value);
      Most = Value == Unreached ? Most : std::max(Most, Value);
    }
    const auto Slot = [&](std::uint16_t Value) {
      return Value == Unreached ? static_cast<std::size_t>(Most - Least) + 1
                                : static_cast<std::size_t>(Value - Least);
    };
    Count.assign(static_cast<std::size_t>(Most - Least) + 2, 0);
    for (const std::uint16_t Value : Cost) {
      ++Count[Slot(Value)];
    }
    const std::size_t Reached = Cost.size() - Count.back();
    std::exclusive_scan(Count.begin(), Count.end(), Count.begin(), 0U);
    for (std::size_t Index = 0; Index < Cost.size(); ++Index) {
      const std::uint32_t Into = Count[Slot(Cost[Index])]++;
      Order[Into] = static_cast<std::uint16_t>(Index);
      Sorted[Into] = Cost[Index];
    }
    return Reached;
  }

  // The search of Number, made in every arrangement; the costs kept small by moving the
  // least into the base.
  void Search(const ArrangementGraph &Graph, std::int32_t Number) {
    const std::uint8_t *Positions = Graph.PositionsOf(Number);
    std::uint16_t Least = Unreached;
    for (std::size_t Index = 0; Index < Cost.size(); ++Index) {
      Cost[Index] = static_cast<std::uint16_t>(Cost[Index] + Positions[Index]);
      Least = std::min(Least, Cost[Index]);
    }
    for (std::uint16_t &Value : Cost) {
      Value = static_cast<std::uint16_t>(Value - Least);
    }
    Base += Least;
  }

  [[nodiscard]] std::uint32_t Cheapest() const {
    return static_cast<std::uint32_t>(std::min_element(Cost.begin(), Cost.end()) - Cost.begin());
  }
};

} // namespace

ArrangementGraph::ArrangementGraph(std::size_t Size) : Numbers(Size) {
  assert(Size >= 2 && Size <= MostNumbersArranged);
  for (std::size_t Factor = 2; Factor <= Size; ++Factor) {
    Arrangements *= Factor;
  }
  Positions.resize(Size * Arrangements);
  Neighbours.resize((Size - 1) * Arrangements);
  std::vector<std::uint8_t> Values(Size);
  std::iota(Values.begin(), Values.end(), std::uint8_t{0});
  std::size_t Index = 0;
  do { // in lexicographic order, so that an arrangement's index is its rank
    for (std::size_t Place = 0; Place < Size; ++Place) {
      Positions[Values[Place] * Arrangements + Index] = static_cast<std::uint8_t>(Place);
    }
    for (std::size_t Place = 0; Place + 1 < Size; ++Place) {
      std::swap(Values[Place], Values[Place + 1]);
      Neighbours[Index * (Size - 1) + Place] =
          static_cast<std::uint16_t>(RankOf(Values.data(), Size));
      std::swap(Values[Place], Values[Place + 1]);
    }
    ++Index;
  } while (std::next_permutation(Values.begin(), Values.end()));
}

std::uint32_t ArrangementGraph::IndexOf(const Arrangement &Order) {
  std::vector<std::uint8_t> Values(Order.size());
  std::transform(Order.begin(), Order.end(), Values.begin(),
                 [](std::int32_t Number) { return static_cast<std::uint8_t>(Number - 1); });
  return RankOf(Values.data(), Values.size());
}

Arrangement ArrangementGraph::ArrangementAt(std::uint32_t Index) const {
  Arrangement Order(Numbers);
  for (std::size_t Number = 1; Number <= Numbers; ++Number) {
    Order[PositionsOf(static_cast<std::int32_t>(Number))[Index]] =
        static_cast<std::int32_t>(Number);
  }
  return Order;
}

std::uint64_t ExactOptimum(const ArrangementGraph &Graph, const Arrangement &Start,
                           std::span<const std::int32_t> Searches) {
  RunningBest Best(Start, &Graph);
  for (const std::int32_t Number : Searches) {
    Best.Search(Number);
  }
  return Best.Cost();
}

std::vector<Arrangement> OptimalArrangements(const ArrangementGraph &Graph,
                                             const Arrangement &Start,
                                             std::span<const std::int32_t> Searches) {
  const std::size_t Steps = Searches.size();
  const std::size_t Stride = std::max<std::size_t>(
      1, static_cast<std::size_t>(std::ceil(std::sqrt(static_cast<double>(Steps)))));
  // The sweep before every Stride-th search, kept.
  std::vector<CostSweep> Kept;
  CostSweep Costs(Graph.Count());
  Costs.Cost[Graph.IndexOf(Start)] = 0;
  for (std::size_t Step = 0; Step < Steps; ++Step) {
    if (Step % Stride == 0) {
      Kept.push_back(Costs);
    }
    Costs.Spread(Graph, nullptr);
    Costs.Search(Graph, Searches[Step]);
  }
  // Back from the cheapest arrangement at the end, a stretch at a time: each stretch's
  // sweeps done again from its checkpoint, noting where every cost came from.
  std::vector<Arrangement> Arrangements(Steps);
  std::uint32_t At = Costs.Cheapest();
  std::vector<std::uint16_t> Sources(Stride * Graph.Count());
  for (std::size_t Stretch = Kept.size(); Stretch-- > 0;) {
    const std::size_t First = Stretch * Stride;
    const std::size_t End = std::min(Steps, First + Stride);
    CostSweep Again = Kept[Stretch];
    for (std::size_t Step = First; Step < End; ++Step) {
      std::uint16_t *Source = &Sources[(Step - First) * Graph.Count()];
      std::iota(Source, Source + Graph.Count(), std::uint16_t{0});
      Again.Spread(Graph, Source);
      Again.Search(Graph, Searches[Step]);
    }
    for (std::size_t Step = End; Step-- > First;) {
      Arrangements[Step] = Graph.ArrangementAt(At);
      At = Sources[(Step - First) * Graph.Count() + At];
    }
  }
  return Arrangements;
}

struct RunningBest::Sweep {
  CostSweep Costs;
};

RunningBest::RunningBest(const Arrangement &Start, const ArrangementGraph *Graph)
    : Graph(Graph), Size(Start.size()) {
  if (Graph != nullptr) {
    Costs = std::make_unique<Sweep>(Sweep{CostSweep(Graph->Count())});
    Costs->Costs.Cost[Graph->IndexOf(Start)] = 0;
    return;
  }
  Advantage.assign(Size * Size, 1);
  for (std::size_t Front = 0; Front < Size; ++Front) {
    for (std::size_t Back = Front + 1; Back < Size; ++Back) {
      Advantage[static_cast<std::size_t>(Start[Back] - 1) * Size +
                static_cast<std::size_t>(Start[Front] - 1)] = -1;
    }
  }
}

RunningBest::RunningBest(RunningBest &&) noexcept = default;
RunningBest &RunningBest::operator=(RunningBest &&) noexcept = default;
RunningBest::~RunningBest() = default;

void RunningBest::Search(std::int32_t Number) {
  if (Graph != nullptr) {
    Costs->Costs.Spread(*Graph, nullptr);
    Costs->Costs.Search(*Graph, Number);
    return;
  }
  // A pair's own optimum as a tiny automaton: a search of x raises x's advantage to 1,
  // from 0 or 1 for nothing, from -1 to 0 paying 1 (a search behind, or an exchange).
  // Performance-critical: the simulation calls it for every search; the column is written
  // before the row, so that x's pair with itself stays at 1.
  const auto Searched = static_cast<std::size_t>(Number - 1);
  std::int8_t *Row = &Advantage[Searched * Size];
  for (std::size_t Other = 0; Other < Size; ++Other) {
    const int Behind = Row[Other] < 0 ? 1 : 0;
    Paid += static_cast<std::uint64_t>(Behind);
    Advantage[Other * Size + Searched] = static_cast<std::int8_t>(Behind - 1);
    Row[Other] = static_cast<std::int8_t>(1 - Behind);
  }
}

std::uint64_t RunningBest::Cost() const {
  if (Graph != nullptr) {
    return Costs->Costs.Base + Costs->Costs.Cost[Costs->Costs.Cheapest()];
  }
  return Paid;
}
