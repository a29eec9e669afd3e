// What the explorer shows: the table on the terminal, CSV, the SVG chart, and the trace.
#pragma once

#include "rules.h"
#include "simulation.h"

#include <ostream>
#include <string>
#include <vector>

// Everything one exploration found, with a line that says what was explored.
struct Findings {
  std::string Description;
  SimulationSettings Settings;
  SimulationResult Measured;
};

// Whether the searches were independent draws by fixed chances: only then are there exact
// long-run values to compare with. A fixed sequence of searches makes one run.
bool DrawnIndependently(const Findings &Found);
bool OneRun(const Findings &Found);
// Per rule, the exact long-run value, where there is one.
const PerRule<std::optional<double>> &ExactValues(const Findings &Found);
// The phases the searches came in; none for searches without phases.
const Locality *PhasesOf(const Findings &Found);

// Checkpoints down, rules across, then the long-run averages (and for phases, the first
// searches of a phase against the rest), the exact values, the overwork and whether each
// rule has settled; under the table, what the last rows mean and why a value is missing.
void WriteTable(std::ostream &Output, const Findings &Found);

// The same data in long form: series,accesses,rule,mean,ci_low,ci_high.
void WriteCsv(std::ostream &Output, const Findings &Found);

// A line chart of mean position against accesses, one line per rule, with the exact
// values, the confidence bands and the phase boundaries wherever they can be seen.
void WriteSvg(std::ostream &Output, const Findings &Found);

// One sequence of searches under every rule side by side: per search the number, and
// under each rule its position and the running total.
void WriteTrace(std::ostream &Output, const std::vector<std::int32_t> &Searches,
                const PerRule<std::vector<std::size_t>> &Positions);
