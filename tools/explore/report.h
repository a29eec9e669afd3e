// What the explorer shows: the table on the terminal, CSV, the SVG chart, and the trace.
#pragma once

#include "optimum.h"
#include "rules.h"
#include "settings.h"
#include "simulation.h"

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// Everything one exploration found, with a line that says what was explored.
struct Findings {
  std::string Description;
  SimulationSettings Settings;
  SimulationResult Measured;
  // One run of fixed searches: the best possible for them, or its bounds.
  std::optional<BestPossible> Best;
  // The line that says what was explored, in a class's words.
  std::string PlainDescription{};
};

// Whether the searches were independent draws by fixed chances: only then are there exact
// long-run values to compare with. A fixed sequence of searches makes one run.
bool DrawnIndependently(const Findings &Found);
bool OneRun(const Findings &Found);
// Per rule, the exact long-run value, where there is one.
const PerRule<std::optional<double>> &ExactValues(const Findings &Found);

// Checkpoints down, rules across, then the long-run averages (and for phases, the first
// searches of a phase against the rest), the exact values, the overwork and whether each
// rule has settled; under the table, what the last rows mean and why a value is missing.
void WriteTable(std::ostream &Output, const Findings &Found);

// Against the best possible, per rule: the ratio as a cell shows it ("2.010", "1.812 to
// 2.175", "≤ 1.234 ± 0.003"), or "none" for the optimal order, which starts in its order
// unpaid; and in a sentence or two, what the ratios are measured against: the ratio row's
// note, after its label.
std::string RatioCell(const Findings &Found, Rule Kind);
std::string RatioNote(const Findings &Found);
// The best possible in a few words: "502, exact", "between 40 and 48".
std::string BestPossibleSummary(const BestPossible &Best);
// The strategy that pays an upper bound, named: "move-to-front".
std::string StrategyName(const UpperBound &Bound);
// Why the best possible of Searches searches among Size numbers is given between bounds.
std::string WhyBounded(const BoundedBest &Bounded, std::size_t Size, std::size_t Searches);

// The same data in long form: series,accesses,rule,mean,ci_low,ci_high.
void WriteCsv(std::ostream &Output, const Findings &Found);

// A line chart of mean position against accesses, one line per rule, with the exact
// values, the confidence bands and the phase boundaries wherever they can be seen; its words
// the tool's own, or a class's.
void WriteSvg(std::ostream &Output, const Findings &Found, ChartWording Wording);

// The line above the trace.
std::string_view TraceTitle();

// One sequence of searches under every rule side by side: per search the number, and
// under each rule its position and the running total; then, where Best holds one optimal
// strategy, its position, running total and arrangement, and otherwise why not.
void WriteTrace(std::ostream &Output, const Arrangement &Start,
                const std::vector<std::int32_t> &Searches,
                const PerRule<std::vector<std::size_t>> &Positions, const BestPossible &Best);
