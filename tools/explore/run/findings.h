// What one exploration found, as every report reads it: the plan it followed, what it
// searched and what reading a replay said, and then either the simulation's measurements or
// one run traced.
#pragma once

#include "computation/optimum.h"
#include "computation/simulation.h"
#include "model/rules.h"
#include "run/plan.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Something said of a run that was still made: a replay's turn skipped, its text as said,
// or how many more were, with their Count.
enum class WarningKind { Skipped, SkippedMore };
struct RunWarning {
  WarningKind Kind = WarningKind::Skipped;
  std::string Source; // what was read, as ReplayName names it
  std::string Text;
  std::optional<std::size_t> Count{}; // SkippedMore's alone
};

// What a replay read: how many numbers, and whether it stopped at a 0.
struct ReplayRead {
  std::size_t Numbers = 0;
  bool EndedAtZero = false;
};

// What was searched, as every report names it.
struct Searched {
  Plan Planned;
  std::string PlainWords; // what was searched, in a class's words
  std::vector<RunWarning> Warnings{};
  std::optional<ReplayRead> Read{}; // a replay's
};

// A simulation's findings, with a line that says what was explored.
struct Findings {
  Searched What;
  std::string Description;
  SimulationSettings Settings;
  SimulationResult Measured;
  // One run of fixed searches: the best possible for them, or its bounds.
  std::optional<BestPossible> Best;
  // The line that says what was explored, in a class's words.
  std::string PlainDescription{};
};

// One sequence of searches followed under every rule, from the start order.
struct TraceFindings {
  Searched What;
  Arrangement Start;
  std::vector<std::int32_t> Searches;
  std::vector<Rule> Rules;                // those compared, in the reports' order
  PerRule<std::vector<double>> Positions; // BIT's and COMB's on average over their choices
  BestPossible Best;
};

// Whether the searches were independent draws by fixed chances: only then are there exact
// long-run values to compare with. A fixed sequence of searches makes one run.
bool DrawnIndependently(const Findings &Found);
bool OneRun(const Findings &Found);
// Per rule, the exact long-run value, where there is one.
const PerRule<std::optional<double>> &ExactValues(const Findings &Found);
