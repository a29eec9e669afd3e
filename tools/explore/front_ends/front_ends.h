// The explorer's two front ends, each reading its arguments with the one list of settings:
// the command line, which names options, and the page, which names its fields.
#pragma once

#include "run/plan.h"

#include <map>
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

// What the command line asks to run: the plan, and the file each of its reports goes to.
struct CommandLineRun {
  Plan Planned;
  std::map<ReportFile, std::string> Files;
};

// The command line (Arguments[0] is the program), Threads being the default. Refusals name
// the option: "transposition-explore: --size: ... (try --help)".
std::variant<CommandLineRun, FrontEndEnded> CommandLinePlan(std::span<const char *const> Arguments,
                                                            unsigned Threads);

// The page's "--name value" pairs (no program name). Refusals name the page's fields:
// "How strongly small numbers are favoured (s): a number from 0 to 20, not \"\"". The page
// always wants the JSON, and the CSV and the SVG but for a trace, each by its kind, and
// replays only what was typed ("--replay -").
std::variant<Plan, FrontEndEnded> PagePlan(std::span<const std::string> Arguments);

// The list of settings as JSON, from which the page's build draws its form, and against
// which its links are read.
std::string SettingsJson();
// The rules as JSON, in the reports' order: each one's key, name, and whether it learns the
// order as it goes, for the page's scripts to name them as the reports do.
std::string RulesJson();
