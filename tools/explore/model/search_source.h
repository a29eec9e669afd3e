// Where a simulation's searches come from: independent draws, phases, or fixed searches.
#pragma once

#include "model/pattern.h"
#include "model/rules.h"

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

// How many searches a run makes, how many runs, and the seed they are drawn from.
struct Sampling {
  std::size_t Searches = 0;
  std::size_t Runs = 0;
  std::uint64_t Seed = 0;
};

// Where a run's searches come from. Independent draws by fixed chances are the only
// searches with a long-run value to settle at: a rule's value, where given, measures its
// overwork. Phases are drawn afresh in every run; fixed searches (a replay, the alternate
// pattern) make one run of exactly their numbers.
struct IndependentDraws {
  Probabilities Chances;
  Sampling Sampled;
  PerRule<std::optional<double>> LongRunValues;
};
struct PhaseDraws {
  PhasePattern Phases;
  Sampling Sampled;
};
struct FixedSearches {
  std::vector<std::int32_t> Numbers;
};
using SearchSource = std::variant<IndependentDraws, PhaseDraws, FixedSearches>;

// The searches a run makes, and the runs.
std::size_t SearchesOf(const SearchSource &Source);
std::size_t RunsOf(const SearchSource &Source);
// The chances the optimal order follows: the draws' own, or the searches' overall
// frequencies (uniform for phases, whose working sets are drawn uniformly).
Probabilities OverallChances(const SearchSource &Source, std::size_t Size);
// The seed drawn runs are seeded from; 0 for fixed searches, which draw nothing.
std::uint64_t SeedOf(const SearchSource &Source);
// Per rule, the long-run value where there is one: only independent draws have them.
const PerRule<std::optional<double>> &LongRunValuesOf(const SearchSource &Source);
// The phases the searches come in; none for searches without phases.
const PhasePattern *PhasesOf(const SearchSource &Source);

// How many of a phase's searches count as its first: a tenth, at least one.
std::size_t PhaseStartLength(const PhasePattern &Phases);

// The searches of one run of Source (the first, for drawn ones), Count of them at most.
std::vector<std::int32_t> OneRunsSearches(const SearchSource &Source, std::size_t Size,
                                          std::size_t Count);
