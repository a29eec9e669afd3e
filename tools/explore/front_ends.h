// The explorer's two front ends, each reading its arguments with the one table of settings:
// the command line, which names options, and the page, which names its fields.
#pragma once

#include "exploration.h"

#include <span>
#include <string>
#include <variant>

// What a front end ends with when it runs nothing: what goes to standard output and
// standard error, and the exit status (help, the version, or a refusal).
struct FrontEndEnded {
  int Status;
  std::string Output;
  std::string Errors;
};

// The command line (Arguments[0] is the program), Threads being the default. Refusals name
// the option: "transposition-explore: --size: ... (try --help)".
std::variant<Plan, FrontEndEnded> CommandLinePlan(std::span<const char *const> Arguments,
                                                  unsigned Threads);

// The page's "--name value" pairs (no program name). Refusals name the page's fields:
// "How strongly small numbers are favoured (s): a number from 0 to 20, not \"\"". The page
// always wants the JSON, and the CSV and the SVG but for a trace, and replays only what was
// typed ("--replay -").
std::variant<Plan, FrontEndEnded> PagePlan(std::span<const std::string> Arguments);

// The table as JSON, from which the page's build draws its form, and against which its links
// are read.
std::string SettingsJson();
