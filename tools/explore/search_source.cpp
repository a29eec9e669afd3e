// Where a simulation's searches come from, and what each kind of source tells of them.
#include "search_source.h"

#include <algorithm>
#include <iterator>

// Answers questions about a search source, a variant holding a fixed list, phase draws or
// independent draws. Lookups report figures such as accesses, runs and seed from the kind held,
// while OneRunsSearches yields the numbers themselves. Where a function ends in std::get, that
// call throws for a kind not tested before it, so a new kind needs its own branch.
std::size_t AccessesOf(const SearchSource &Source) {
  if (const auto *Fixed = std::get_if<FixedSearches>(&Source)) {
    return Fixed->Numbers.size();
  }
  if (const auto *Phases = std::get_if<PhaseDraws>(&Source)) {
    return Phases->Draws.Accesses;
  }
  return std::get<IndependentDraws>(Source).Draws.Accesses;
}

std::size_t RunsOf(const SearchSource &Source) {
  if (std::holds_alternative<FixedSearches>(Source)) {
    return 1;
  }
  if (const auto *Phases = std::get_if<PhaseDraws>(&Source)) {
    return Phases->Draws.Runs;
  }
  return std::get<IndependentDraws>(Source).Draws.Runs;
}

Probabilities OverallChances(const SearchSource &Source, std::size_t Size) {
  if (const auto *Draws = std::get_if<IndependentDraws>(&Source)) {
    return Draws->Chances;
  }
  if (const auto *Fixed = std::get_if<FixedSearches>(&Source)) {
    return ObservedProbabilities(Size, Fixed->Numbers);
  }
  // Each phase draws its working set afresh, so no number is favoured over the whole.
  return UniformProbabilities(Size);
}

std::uint64_t SeedOf(const SearchSource &Source) {
  if (const auto *Draws = std::get_if<IndependentDraws>(&Source)) {
    return Draws->Draws.Seed;
  }
  if (const auto *Phases = std::get_if<PhaseDraws>(&Source)) {
    return Phases->Draws.Seed;
  }
  // A drawn source may have seed 0 too, so 0 does not mark a fixed list.
  return 0;
}

const PerRule<std::optional<double>> &LongRunValuesOf(const SearchSource &Source) {
  // Static, since a reference to it is returned; the other result refers into Source, which must
  // outlive it.
  static const PerRule<std::optional<double>> None;
  const auto *Draws = std::get_if<IndependentDraws>(&Source);
  return Draws != nullptr ? Draws->LongRunValues : None;
}

const PhasePattern *PhasesOf(const SearchSource &Source) {
  const auto *Draws = std::get_if<PhaseDraws>(&Source);
  return Draws != nullptr ? &Draws->Phases : nullptr;
}

std::size_t PhaseStartLength(const PhasePattern &Phases) {
  // Whole division: a length of 100 gives 10, 25 gives 2, and 5 gives 0, raised to 1.
  return std::max<std::size_t>(1, Phases.PhaseLength / 10);
}

std::vector<std::int32_t> OneRunsSearches(const SearchSource &Source, std::size_t Size,
                                          std::size_t Count) {
  std::vector<std::int32_t> Searches;
  if (const auto *Fixed = std::get_if<FixedSearches>(&Source)) {
    // Count is cut to the list's length, so the result may be shorter than asked.
    Searches.assign(Fixed->Numbers.begin(),
                    Fixed->Numbers.begin() +
                        static_cast<std::ptrdiff_t>(std::min(Count, Fixed->Numbers.size())));
  } else if (const auto *Draws = std::get_if<IndependentDraws>(&Source)) {
    const NumberSampler Sampler(Draws->Chances);
    // Run 0's generator, so the same seed repeats the same searches.
    RandomSource Random = RunSource(Draws->Draws.Seed, 0);
    std::generate_n(std::back_inserter(Searches), Count, [&] { return Sampler.Draw(Random); });
  } else {
    const auto &Phases = std::get<PhaseDraws>(Source);
    PhaseStream Stream(Phases.Phases, Size, RunSource(Phases.Draws.Seed, 0));
    std::generate_n(std::back_inserter(Searches), Count, [&] { return Stream.Next(); });
  }
  return Searches;
}
