// The findings as JSON, for a script, a notebook or the web page: the same rows, notes and
// best possible as the results, each figure as a number beside the text they show.
#pragma once

#include "reports/report.h"

#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

// The version of the JSON's layout: raised when a field changes its meaning or goes away,
// not when one is added.
inline constexpr int FindingsJsonVersion = 1;

// JSON's string for Text (UTF-8): quoted, with quotes, backslashes and control characters
// escaped.
std::string JsonString(std::string_view Text);
// JSON's number for Value, as short as reads back to the same double; null for NaN and the
// infinities, which JSON has no number for.
std::string JsonNumber(double Value);

void WriteFindingsJson(std::ostream &Output, const Findings &Found);

// The trace as JSON, from what WriteTrace writes as text.
void WriteTraceJson(std::ostream &Output, const TraceFindings &Traced);
