// Where a simulation's searches come from, and what each kind of source tells of them.
#include "model/search_source.h"

#include <algorithm>
#include <iterator>

std::size_t SearchesOf(const SearchSource &Source) {
  if (const auto *Fixed = std::get_if<FixedSearches>(&Source)) {
    return Fixed->Numbers.size();
  }
  if (const auto *Phases = std::get_if<PhaseDraws>(&Source)) {
    return Phases->Sampled.Searches;
  }
  return std::get<IndependentDraws>(Source).Sampled.Searches;
}

std::size_t RunsOf(const SearchSource &Source) {
  if (std::holds_alternative<FixedSearches>(Source)) {
    return 1;
  }
  if (const auto *Phases = std::get_if<PhaseDraws>(&Source)) {
    return Phases->Sampled.Runs;
  }
  return std::get<IndependentDraws>(Source).Sampled.Runs;
}

Probabilities OverallChances(const SearchSource &Source, std::size_t Size) {
  if (const auto *Independent = std::get_if<IndependentDraws>(&Source)) {
    return Independent->Chances;
  }
  if (const auto *Fixed = std::get_if<FixedSearches>(&Source)) {
    return ObservedProbabilities(Size, Fixed->Numbers);
  }
  return UniformProbabilities(Size);
}

std::uint64_t SeedOf(const SearchSource &Source) {
  if (const auto *Independent = std::get_if<IndependentDraws>(&Source)) {
    return Independent->Sampled.Seed;
  }
  if (const auto *Phases = std::get_if<PhaseDraws>(&Source)) {
    return Phases->Sampled.Seed;
  }
  return 0;
}

const PerRule<std::optional<double>> &LongRunValuesOf(const SearchSource &Source) {
  static const PerRule<std::optional<double>> None;
  const auto *Independent = std::get_if<IndependentDraws>(&Source);
  return Independent != nullptr ? Independent->LongRunValues : None;
}

const PhasePattern *PhasesOf(const SearchSource &Source) {
  const auto *Drawn = std::get_if<PhaseDraws>(&Source);
  return Drawn != nullptr ? &Drawn->Phases : nullptr;
}

std::size_t PhaseStartLength(const PhasePattern &Phases) {
  return std::max<std::size_t>(1, Phases.PhaseLength / 10);
}

std::vector<std::int32_t> OneRunsSearches(const SearchSource &Source, std::size_t Size,
                                          std::size_t Count) {
  std::vector<std::int32_t> Searches;
  if (const auto *Fixed = std::get_if<FixedSearches>(&Source)) {
    Searches.assign(Fixed->Numbers.begin(),
                    Fixed->Numbers.begin() +
                        static_cast<std::ptrdiff_t>(std::min(Count, Fixed->Numbers.size())));
  } else if (const auto *Independent = std::get_if<IndependentDraws>(&Source)) {
    const NumberSampler Sampler(Independent->Chances);
    RandomSource Random = RunSource(Independent->Sampled.Seed, 0);
    std::generate_n(std::back_inserter(Searches), Count, [&] { return Sampler.Draw(Random); });
  } else {
    const auto &Phases = std::get<PhaseDraws>(Source);
    PhaseStream Stream(Phases.Phases, Size, RunSource(Phases.Sampled.Seed, 0));
    std::generate_n(std::back_inserter(Searches), Count, [&] { return Stream.Next(); });
  }
  return Searches;
}
