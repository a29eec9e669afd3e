// One exploration from its plan to its reports, whatever front end made the plan and
// wherever the front end puts what it writes.
#pragma once

#include "computation/simulation.h"
#include "run/plan.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

// Where an exploration reads and writes, as its front end provides: the results or the
// trace to Text; a replay's warnings, and why there was nothing to replay, to Errors; a
// replay's text read by Replay from the file it names ("-" for standard input); each report
// of the plan's Files written by File (false where it could not be, having said why); and
// Progress(done, total) now and then while the runs go on.
struct ReportSinks {
  std::ostream &Text;
  std::ostream &Errors;
  std::function<std::string(const std::string &File)> Replay;
  std::function<bool(ReportFile Kind, const std::function<void(std::ostream &)> &Write)> File;
  std::function<void(std::size_t, std::size_t)> Progress{};
};

// Runs the exploration, or the trace, and writes its reports; the exit status: 0, or 1
// when there was nothing to replay or a report could not be written.
int Explore(const Plan &Planned, const ReportSinks &Sinks);

// How an exploration gets its simulation's result: by running it here, or from runs made
// elsewhere; none when it could not get one, having said why.
using Simulator = std::function<std::optional<SimulationResult>(
    const SimulationSettings &, const std::function<void(std::size_t, std::size_t)> &)>;
int Explore(const Plan &Planned, const ReportSinks &Sinks, const Simulator &Simulating);

// The simulation a plan makes, for a front end that shares its runs out: none for a trace,
// or where there was nothing to search (having said why to Sinks.Errors).
std::optional<SimulationSettings> SimulationOf(const Plan &Planned, const ReportSinks &Sinks);
