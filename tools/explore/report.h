// What the explorer shows: the table on the terminal, CSV, the SVG chart, and the trace.
#pragma once

#include "rules.h"
#include "simulation.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

// Everything one exploration found, with a line that says what was explored.
struct Findings {
  std::string Description;
  // Whether the searches were independent draws by fixed chances: only then are there
  // exact long-run values to compare with.
  bool IndependentDraws = true;
  std::vector<std::optional<double>> Exact; // per rule, as in AllRules
  SimulationResult Measured;
};

// Checkpoints down, rules across, then the long-run averages, the exact values and the
// overwork; under the table, what the last rows mean and why a value is missing.
void WriteTable(std::ostream &Output, const Findings &Found);

// The same data in long form: series,accesses,rule,mean,ci_low,ci_high.
void WriteCsv(std::ostream &Output, const Findings &Found);

// A line chart of mean position against accesses on a logarithmic axis, one line per rule,
// the exact values as dashed lines.
void WriteSvg(std::ostream &Output, const Findings &Found);

// One sequence of searches under every rule side by side: per search the number, and
// under each rule its position and the running total.
void WriteTrace(std::ostream &Output, const std::vector<std::int32_t> &Searches,
                const std::vector<std::int32_t> &Start, const Probabilities &Chances);
