// The measured drift: mean positions over many independent runs of every rule.
#pragma once

#include "access_pattern.h"
#include "rules.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

// How many searches a run makes, how many runs, and the seed they are drawn from.
struct Sampling {
  std::size_t Accesses = 1000;
  std::size_t Runs = 1000;
  std::uint64_t Seed = 1;
};

// Where a run's searches come from. Independent draws by fixed chances are the only
// searches with a long-run value to settle at: a rule's value, where given, measures its
// overwork. Phases are drawn afresh in every run; fixed searches (a replay, the alternate
// pattern) make one run of exactly their numbers.
struct IndependentDraws {
  Probabilities Chances;
  Sampling Draws;
  PerRule<std::optional<double>> LongRunValues;
};
struct PhaseDraws {
  Locality Phases;
  Sampling Draws;
};
struct FixedSearches {
  std::vector<std::int32_t> Numbers;
};
using SearchSource = std::variant<IndependentDraws, PhaseDraws, FixedSearches>;

// How the curve's steps are spaced: evenly on a logarithmic axis, or every step (evenly
// spread where there are too many) on a linear one.
enum class Spacing { Logarithmic, Linear };

struct SimulationSettings {
  SearchSource Source;
  std::vector<std::int32_t> Start;
  unsigned Threads = 1;
  Spacing Curve = Spacing::Logarithmic;
};

// The searches a run makes, and the runs.
std::size_t AccessesOf(const SearchSource &Source);
std::size_t RunsOf(const SearchSource &Source);
// The chances the optimal order follows: the draws' own, or the searches' overall
// frequencies (uniform for phases, whose working sets are drawn uniformly).
Probabilities OverallChances(const SearchSource &Source, std::size_t Size);

// A mean over the runs, with the half-width of its 95% confidence interval; none where
// every run gave the same value (one run, or a figure that depends on no draw).
struct Estimate {
  double Mean = 0;
  std::optional<double> HalfWidth;
};

// How many of a phase's searches count as its first: a tenth, at least one.
std::size_t PhaseStartLength(const Locality &Phases);

// At the checkpoints and the curve's steps, independent draws are measured by their
// expected position given the arrangement, which has the same mean as the position drawn
// and far less spread; other searches by the position itself. The long run is always the
// positions drawn, a check on the exact values.
struct SimulationResult {
  std::vector<std::size_t> Checkpoints;        // 1, 2, 5, 10, ..., and the last access
  PerRule<std::vector<Estimate>> AtCheckpoint; // [rule][checkpoint]
  std::vector<std::size_t> CurveSteps;         // the chart's steps
  PerRule<std::vector<Estimate>> AtCurveStep;  // [rule][curve step]
  PerRule<Estimate> LongRun;                   // the mean over the second half of each run
  // Where a long-run value is given: the extra cost of getting there, the sum over a run's
  // searches of (the expected position given the arrangement - the long-run value); and
  // the mean over the last tenth of a run, which tells whether the run has settled.
  PerRule<std::optional<Estimate>> Overwork;
  PerRule<std::optional<Estimate>> LastTenth;
  // Phases only: the mean position over the first searches of every phase, and over the
  // rest of them.
  PerRule<std::optional<Estimate>> PhaseStart;
  PerRule<std::optional<Estimate>> PhaseRest;
  // A rule's cost over a run: the sum of the positions of its searches.
  PerRule<Estimate> Cost;
  // Drawn searches only, per rule that starts from the start order: the mean over runs of
  // its cost over the best possible for the run's searches. Exact up to
  // MaxSimulatedExactSize numbers; beyond, over the pairwise lower bound, so that the ratio
  // is at most what it says.
  PerRule<std::optional<Estimate>> RatioToBest;
  bool RatioAtMost = false;
};

// The largest table whose every run's best possible is found exactly in a simulation, by
// going over its every arrangement at each search: beyond it, that costs more than the
// run itself.
inline constexpr std::size_t MaxSimulatedExactSize = 3;

// Whether a rule has still not settled at its long-run value by the last tenth of the run:
// its mean there is more than three standard errors from the value, and visibly so.
bool Unsettled(const SimulationResult &Result, const PerRule<std::optional<double>> &Values,
               Rule Kind);

// The checkpoints 1, 2, 5, 10, 20, 50, ... below Accesses, and Accesses itself.
std::vector<std::size_t> Checkpoints(std::size_t Accesses);

// Logarithmic: steps spaced evenly on a logarithmic axis, CurvePointsPerDecade to a decade
// (every step while they are closer than that), from 1 to Accesses. Linear: every step, or
// at most MaxLinearSteps spread evenly, ending at Accesses.
inline constexpr double CurvePointsPerDecade = 200;
inline constexpr std::size_t MaxLinearSteps = 2000;
std::vector<std::size_t> CurveSteps(std::size_t Accesses, Spacing Curve = Spacing::Logarithmic);

// Runs every rule on the same searches per run. Runs are seeded one by one from the seed,
// so the result does not depend on Threads. Progress(done, total) is called now and then
// from one thread while the runs go on.
SimulationResult Simulate(const SimulationSettings &Settings,
                          const std::function<void(std::size_t, std::size_t)> &Progress = {});

// The searches of one run of Source (the first, for drawn ones), Count of them at most.
std::vector<std::int32_t> OneRunsSearches(const SearchSource &Source, std::size_t Size,
                                          std::size_t Count);

// One sequence of searches under every rule: per search, where each rule found the number.
PerRule<std::vector<std::size_t>> TracePositions(const std::vector<std::int32_t> &Searches,
                                                 const std::vector<std::int32_t> &Start,
                                                 const Probabilities &Chances);
