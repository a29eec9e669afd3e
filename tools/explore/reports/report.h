// What the explorer shows: the results on the terminal, CSV, the SVG chart, and the trace.
#pragma once

#include "run/findings.h"

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// Checkpoints down, rules across, then the long-run averages (and for phases, the first
// searches of a phase against the rest), the exact values, the overwork and whether each
// rule has settled; under them, what the last rows mean and why a value is missing.
void WriteResults(std::ostream &Output, const Findings &Found);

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

// A line chart of mean position against searches, one line per rule, with the exact
// values, the confidence bands and the phase boundaries wherever they can be seen; its words
// the tool's own, or a class's.
void WriteSvg(std::ostream &Output, const Findings &Found, ChartWording Wording);

// The line above the trace.
std::string_view TraceTitle();

// One sequence of searches under every rule side by side: per search the number, and
// under each rule its position and the running total; then, where the best possible holds
// one optimal strategy, its position, running total and arrangement, and otherwise why not.
void WriteTrace(std::ostream &Output, const TraceFindings &Traced);
