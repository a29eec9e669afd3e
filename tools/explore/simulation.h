// The measured drift: mean positions over many independent runs of every rule.
#pragma once

#include "access_pattern.h"
#include "rules.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// A mean with the half-width of its 95% confidence interval (0 when there is one run).
struct Estimate {
  double Mean = 0;
  double HalfWidth = 0;
};

struct SimulationSettings {
  Probabilities Chances;
  std::vector<std::int32_t> Start;
  std::size_t Accesses = 1000;
  std::size_t Runs = 1000;
  std::uint64_t Seed = 1;
  unsigned Threads = 1;
  // When not empty, every run searches exactly these numbers instead of drawing them.
  std::vector<std::int32_t> Replayed;
  // When set, searches come in phases of locality instead of independent draws.
  std::optional<Locality> Phases;
  // Per rule, as in AllRules: the long-run value against which a run's overwork is
  // measured, where there is one. Only independent draws by Chances have any; for other
  // searches they are ignored.
  std::vector<std::optional<double>> LongRunValues;
};

// At the checkpoints and the curve's steps, searches drawn independently by Chances are
// measured by their expected position given the arrangement, which has the same mean as
// the position drawn and far less spread; other searches by the position itself. The long
// run is always the positions drawn, a check on the exact values.
struct SimulationResult {
  std::vector<std::size_t> Checkpoints;            // 1, 2, 5, 10, 20, 50, ... up to Accesses
  std::vector<std::vector<Estimate>> AtCheckpoint; // [rule][checkpoint], rules as in AllRules
  std::vector<std::size_t> CurveSteps;             // some dozens a decade, for the chart
  std::vector<std::vector<Estimate>> AtCurveStep;  // [rule][curve step]
  std::vector<Estimate> LongRun; // per rule: mean position over the second half of each run
  // Per rule with a long-run value: the extra cost of getting there, the sum over a run's
  // searches of (the expected position given the arrangement - the long-run value).
  std::vector<std::optional<Estimate>> Overwork;
};

// The checkpoints 1, 2, 5, 10, 20, 50, ... that do not exceed Accesses.
std::vector<std::size_t> Checkpoints(std::size_t Accesses);

// Steps spaced evenly on a logarithmic axis, CurvePointsPerDecade to a decade (every step
// while they are closer than that), from 1 to Accesses.
inline constexpr double CurvePointsPerDecade = 200;
std::vector<std::size_t> CurveSteps(std::size_t Accesses);

// Runs every rule Runs times on the same drawn sequence per run. Runs are seeded one by
// one from Seed, so the result does not depend on Threads. Progress(done, total) is called
// now and then from one thread while the runs go on.
SimulationResult Simulate(const SimulationSettings &Settings,
                          const std::function<void(std::size_t, std::size_t)> &Progress = {});
