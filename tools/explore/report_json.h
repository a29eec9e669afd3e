// The findings as JSON, for a script, a notebook or the web page: the same rows, notes and
// best possible as the table, each figure as a number beside the text the table shows.
#pragma once

#include "exploration.h"
#include "report.h"

#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

// The version of the JSON's layout: raised when a field changes its meaning or goes away,
// not when one is added.
inline constexpr int FindingsJsonVersion = 1;

// Something said on standard error of a run that was still made: a replay's turn skipped,
// its text as said, or how many more were, with their Count.
enum class WarningKind { Skipped, SkippedMore };
struct RunWarning {
  WarningKind Kind = WarningKind::Skipped;
  std::string Source; // what was read, as ReplayName names it
  std::string Text;
  std::optional<std::size_t> Count{}; // SkippedMore's alone
};

// What the JSON says beside the findings themselves: the settings, and the warnings.
struct JsonContext {
  const Plan &Planned;
  std::span<const RunWarning> Warnings;
  std::size_t NumbersRead = 0; // a replay's, which a trace may search only the first of
  bool EndedAtZero = false;
  std::string PlainSearched{}; // what was searched, in a class's words
};

// JSON's string for Text (UTF-8): quoted, with quotes, backslashes and control characters
// escaped.
std::string JsonString(std::string_view Text);
// JSON's number for Value, as short as reads back to the same double; null for NaN and the
// infinities, which JSON has no number for.
std::string JsonNumber(double Value);

void WriteFindingsJson(std::ostream &Output, const Findings &Found, const JsonContext &Context);

// The trace as JSON, from what WriteTrace writes as a table.
void WriteTraceJson(std::ostream &Output, const JsonContext &Context, const Arrangement &Start,
                    const std::vector<std::int32_t> &Searches,
                    const PerRule<std::vector<std::size_t>> &Positions, const BestPossible &Best);
