// The best possible: the least any strategy could pay for a sequence of searches had it
// known them all in advance (the offline optimum), and bounds on it where it is out of reach.
//
// The cost model: a search costs the 0-based position where the number stood; a rule's
// moves of the found number toward the front are free; any other exchange of two
// neighbours costs 1. Some optimal strategy makes only such paid exchanges, each before a
// search, so the optimum is a shortest path over arrangements, where going from one
// arrangement to another costs the number of pairs they order differently. A search's cost
// and a change of arrangement both add up over the pairs of numbers; hence the pairwise
// lower bound.
#pragma once

#include "model/rules.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <variant>
#include <vector>

using Arrangement = std::vector<std::int32_t>;

// The number of pairs that two arrangements of the same numbers order differently: the
// fewest neighbour exchanges that take one to the other.
std::uint64_t ExchangeDistance(const Arrangement &From, const Arrangement &To);

// What a sequence of arrangements pays: the exchanges from Start to the first, the search
// made in each, and the exchanges between them. Arrangements[t] serves Searches[t].
std::uint64_t StrategyCost(const Arrangement &Start, std::span<const std::int32_t> Searches,
                           const std::vector<Arrangement> &Arrangements);

// The largest table whose arrangements are all gone through: 8! = 40,320 of them.
inline constexpr std::size_t MostNumbersArranged = 8;

// Every arrangement of the numbers 1 to Size (at most MostNumbersArranged) with its neighbour
// exchanges and where each number stands in it; built once, shared by every computation.
class ArrangementGraph {
public:
  explicit ArrangementGraph(std::size_t Size);

  [[nodiscard]] std::size_t Size() const { return Numbers; }
  [[nodiscard]] std::size_t Count() const { return Arrangements; }
  // The index of an arrangement of 1 to Size, and back.
  [[nodiscard]] static std::uint32_t IndexOf(const Arrangement &Order);
  [[nodiscard]] Arrangement ArrangementAt(std::uint32_t Index) const;
  // Where Number stands in every arrangement, by index.
  [[nodiscard]] const std::uint8_t *PositionsOf(std::int32_t Number) const {
    return &Positions[static_cast<std::size_t>(Number - 1) * Arrangements];
  }
  // The arrangement with the numbers at Place and Place + 1 exchanged.
  [[nodiscard]] std::uint32_t Neighbour(std::uint32_t Index, std::size_t Place) const {
    return Neighbours[Index * (Numbers - 1) + Place];
  }

private:
  std::size_t Numbers;
  std::size_t Arrangements = 1;
  std::vector<std::uint8_t> Positions;   // [(number - 1) * Count + index]
  std::vector<std::uint16_t> Neighbours; // [index * (Size - 1) + place]
};

// The optimum over every arrangement, search by search: the cheapest way into each
// arrangement after each search, each step a shortest-path sweep over neighbour exchanges
// (about Size! * Size operations, not Size!^2).
std::uint64_t ExactOptimum(const ArrangementGraph &Graph, const Arrangement &Start,
                           std::span<const std::int32_t> Searches);
// One optimal strategy: the arrangement each search is made in. Memory grows with the
// square root of the searches: the sweep is kept at checkpoints and done again in between.
std::vector<Arrangement> OptimalArrangements(const ArrangementGraph &Graph,
                                             const Arrangement &Start,
                                             std::span<const std::int32_t> Searches);

// For every pair of numbers, the optimum of a table of those two alone over their own
// searches; summed, never above the optimum. For any size: (Size - 1) steps a search.
std::uint64_t PairwiseLowerBound(const Arrangement &Start, std::span<const std::int32_t> Searches);

// The best possible of a run's searches so far, a search at a time: exact over every
// arrangement where a graph is given, otherwise the pairwise lower bound.
class RunningBest {
public:
  RunningBest(const Arrangement &Start, const ArrangementGraph *Graph);
  RunningBest(const RunningBest &Other) = delete;
  RunningBest &operator=(const RunningBest &Other) = delete;
  RunningBest(RunningBest &&Other) noexcept;
  RunningBest &operator=(RunningBest &&Other) noexcept;
  ~RunningBest();
  void Search(std::int32_t Number);
  [[nodiscard]] std::uint64_t Cost() const;
  [[nodiscard]] bool Exact() const { return Graph != nullptr; }

private:
  struct Sweep;
  const ArrangementGraph *Graph;
  std::unique_ptr<Sweep> Costs; // exact only
  std::size_t Size;
  // Pairwise: a pair's cost with y ahead less its cost with x ahead (-1, 0 or 1), at
  // [x * Size + y] for the pair as x sees it; and what the pairs have paid.
  std::vector<std::int8_t> Advantage;
  std::uint64_t Paid = 0;
};

// A strategy on which every pair pays no more than its own optimum, so that it pays the
// pairwise bound and is optimal; or why there is none: no choice of the pairs' optimal
// orientations, search after search, puts the numbers in one order each time (all were
// tried), or the search for one stopped after MaxWork pair steps.
enum class NoAgreement { Impossible, SearchStopped };
using Agreement = std::variant<std::vector<Arrangement>, NoAgreement>;
Agreement AgreeingArrangements(const Arrangement &Start, std::span<const std::int32_t> Searches,
                               std::uint64_t MaxWork);

// The numbers sorted by how often they are searched (ties in the start order), arranged so
// before the first search.
struct SortedBySearches {};
// A strategy that is always there, and what it pays: one of the rules from the start order,
// or the numbers sorted by how often they are searched.
struct UpperBound {
  std::uint64_t Cost = 0;
  std::variant<SortedBySearches, Rule> By;
};
UpperBound CheapestKnownStrategy(const Arrangement &Start, std::span<const std::int32_t> Searches);

// How the best possible was found.
enum class ExactBy { AllArrangements, AgreeingPairs, BoundsMeet };
struct ExactBest {
  std::uint64_t Cost = 0;
  ExactBy Method = ExactBy::AllArrangements;
  std::vector<Arrangement> Arrangements; // one optimal strategy, where asked for
};
// Why it was not found: the searches are beyond the limits it is sought within; no
// strategy can pay the pairwise bound, so the lower bound is one more; or the search for
// one that does stopped at its limit.
enum class BoundedBecause { BeyondLimits, BoundUnreachable, SearchStopped };
// Where it is out of reach: between two bounds, and why it was not found.
struct BoundedBest {
  std::uint64_t Lower = 0;
  UpperBound Upper;
  BoundedBecause Why = BoundedBecause::BeyondLimits;
};
using BestPossible = std::variant<ExactBest, BoundedBest>;

// The most arrangement steps (Size! * (Size - 1) a search) and pair steps (pairs a search)
// the best possible is sought with, and the most pair steps the search for a strategy that
// pays the pairwise bound may take: about a second each, native.
inline constexpr std::uint64_t MaxArrangementWork = 300'000'000;
inline constexpr std::uint64_t MaxPairWork = 10'000'000;
inline constexpr std::uint64_t MaxAgreeingWork = 100'000'000;
// The largest table whose pairs are made to agree: beyond it the pairs are too many.
inline constexpr std::size_t MostNumbersWithAgreeingPairs = 64;

// The optimum where it can be had within the limits above, otherwise its bounds; with one
// optimal strategy where WithStrategy asks and the optimum was found.
BestPossible BestPossibleCost(const Arrangement &Start, std::span<const std::int32_t> Searches,
                              bool WithStrategy = false);

// A cost over the best possible: 1 where both are 0 (nothing could be cheaper).
double RatioTo(double Cost, std::uint64_t Best);
