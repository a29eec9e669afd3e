// The results' rows and notes as data, which the text and the JSON are both made of:
// each cell's text as the results show it, beside the figures it was written from.
#pragma once

#include "reports/report.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What a row holds, below the header.
enum class RowKind {
  Checkpoint,
  LongRun,
  PhaseStart,
  PhaseRest,
  Exact,
  Overwork,
  Settled,
  Cost,
  Ratio,
  Proven
};

// Why a cell holds no figure, where it holds none.
enum class NoFigure {
  NotComputed,    // beyond what is computed (transposition's exact value above its limit)
  NotIndependent, // the searches are not independent draws, which an exact value assumes
  StartsInOrder,  // the optimal order's ratio: it starts in its order unpaid
  NotMeasured,    // no ratio was measured for this rule
  NoCeiling,      // proven to have no ceiling on its ratio
};

// One cell: its text, and what it says as figures. Value is a mean, an exact value, a cost
// or a ratio; Low and High a ratio's range for one run measured against two bounds.
struct Cell {
  std::string Text;
  std::optional<double> Value{};
  std::optional<double> HalfWidth{}; // of the 95% confidence interval, where runs differ
  std::optional<double> Low{};
  std::optional<double> High{};
  bool Limit = false;             // frequency count's exact value, a limit never reached
  bool AtMost = false;            // a ratio over a lower bound of the best possible
  std::optional<bool> Settled{};  // the settled row's answer
  std::optional<NoFigure> None{}; // why there is no figure
};

struct ResultRow {
  RowKind Kind = RowKind::Checkpoint;
  std::string Label{};
  std::size_t Search = 0;    // a checkpoint's search, counted from 1
  std::vector<Cell> Cells{}; // one per rule compared, in their order
};

// The line above the results, the header's first cell ("accesses", or "access" for one run),
// and the rows under the header.
std::string ResultsTitle(const Findings &Found);
std::string RowHeader(const Findings &Found);
std::vector<ResultRow> ResultRows(const Findings &Found);

// A note under the results, on the rows it explains: its Label ("exact") and its Body, the
// words after "exact: ", in the lines the results print them in, the first after the label
// and the rest indented under it: a note's lines are broken where its sense breaks. A
// Wrapped note's one line is broken by the results instead, and a note that Continues goes
// on indented under the one before it.
struct ResultNote {
  std::vector<RowKind> Rows;
  std::string Label;
  std::vector<std::string> Body;
  bool Wrapped = false;
  bool Continues = false;
};
std::vector<ResultNote> ResultNotes(const Findings &Found);

// One search of a trace, the searches counted from 1 by their place: the number searched,
// and under each rule, and under one optimal strategy where the trace shows one, where it
// stood and the running total. The strategy's total counts the exchanges into the
// arrangement it searched in, paid before the search.
// A rule's; BIT's and COMB's are on average over their choices, and need not be whole.
struct TracePlace {
  double Position = 0;
  double Total = 0;
};
struct StrategyPlace {
  std::size_t Position = 0;
  std::uint64_t Total = 0;
};
struct TraceRow {
  std::int32_t Number = 0;
  PerRule<TracePlace> Rules{}; // of the rules compared
  std::optional<StrategyPlace> Strategy{};
  const Arrangement *StrategyIn = nullptr; // with Strategy: the arrangement searched in
};
std::vector<TraceRow> TraceRows(const TraceFindings &Traced);
