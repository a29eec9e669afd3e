// The measured drift: mean positions over many independent runs of every rule.
#pragma once

#include "computation/measured_steps.h"
#include "computation/statistics.h"
#include "model/rules.h"
#include "model/search_source.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

// What a simulation runs: its searches, the order every rule starts from, the rules it
// compares, the threads it may use and how its curve is spaced. Under fixed searches, BIT's
// and COMB's figures are their expectations over their choices, computed exactly; under
// drawn ones, each run draws their choices afresh, so that they are measured with the rest.
struct SimulationSettings {
  SearchSource Source;
  std::vector<std::int32_t> Start;
  std::vector<Rule> Rules = RulesOf(RulesCompared::Usual);
  unsigned Threads = 1;
  Spacing Curve = Spacing::Logarithmic;
};

// At the checkpoints and the curve's steps, independent draws are measured by their
// expected position given the arrangement, which has the same mean as the position drawn
// and far less spread; other searches by the position itself. The long run is always the
// positions drawn, a check on the exact values.
struct SimulationResult {
  std::vector<std::size_t> Checkpoints;        // 1, 2, 5, 10, ..., and the last search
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
  // MostNumbersWithExactBestInRuns numbers; beyond, over the pairwise lower bound, so that the
  // ratio is at most what it says.
  PerRule<std::optional<Estimate>> RatioToBest;
  bool RatioAtMost = false;
};

// The largest table whose every run's best possible is found exactly in a simulation, by
// going over its every arrangement at each search: beyond it, that costs more than the
// run itself.
inline constexpr std::size_t MostNumbersWithExactBestInRuns = 3;

// Whether a rule has still not settled at its long-run value by the last tenth of the run:
// its mean there is more than three standard errors from the value, and visibly so.
bool Unsettled(const SimulationResult &Result, const PerRule<std::optional<double>> &Values,
               Rule Kind);

// Runs every rule on the same searches per run. Runs are seeded one by one from the seed,
// so the result does not depend on Threads. Progress(done, total) is called now and then
// from one thread while the runs go on.
SimulationResult Simulate(const SimulationSettings &Settings,
                          const std::function<void(std::size_t, std::size_t)> &Progress = {});

// The runs are summed in blocks of BlockRuns consecutive runs, and the blocks' sums added
// in the blocks' order, whoever ran them: so the result is the same on any number of
// threads, or of machines that each run a share of the blocks.
inline constexpr std::size_t BlockRuns = 256;
std::size_t BlocksOf(const SimulationSettings &Settings);

// A share of the blocks: First, First + Stride, First + 2 Stride, and so on, below End.
struct RunShare {
  std::size_t First = 0;
  std::size_t Stride = 1;
  std::size_t End = static_cast<std::size_t>(-1);
};

// How many numbers a block's sums are written out as (RunSumsNumbers for every sum).
std::size_t SumsNumbers(const SimulationSettings &Settings);

// Runs the share's blocks one after another, on this thread, handing each on as
// Block(its index, its sums written out); Progress(runs done in the share, runs in all).
void SimulateShare(const SimulationSettings &Settings, RunShare Share,
                   const std::function<void(std::size_t, std::span<const double>)> &Block,
                   const std::function<void(std::size_t, std::size_t)> &Progress = {});

// The result from every block's sums added in order, written out; none where Total has
// not the numbers of one block's sums.
std::optional<SimulationResult> SimulationFromSums(const SimulationSettings &Settings,
                                                   std::span<const double> Total);
