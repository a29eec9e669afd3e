// The measured drift: mean positions over many independent runs of every rule.
#pragma once

#include "access_pattern.h"
#include "rules.h"

#include <cstdint>
#include <functional>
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
};

struct SimulationResult {
  std::vector<std::size_t> Checkpoints;            // 1, 2, 5, 10, 20, 50, ... up to Accesses
  std::vector<std::vector<Estimate>> AtCheckpoint; // [rule][checkpoint], rules as in AllRules
  std::vector<Estimate> LongRun; // per rule: mean position over the second half of each run
};

// The checkpoints 1, 2, 5, 10, 20, 50, ... that do not exceed Accesses.
std::vector<std::size_t> Checkpoints(std::size_t Accesses);

// Runs every rule Runs times on the same drawn sequence per run. Runs are seeded one by
// one from Seed, so the result does not depend on Threads. Progress(done, total) is called
// now and then from one thread while the runs go on.
SimulationResult Simulate(const SimulationSettings &Settings,
                          const std::function<void(std::size_t, std::size_t)> &Progress = {});
