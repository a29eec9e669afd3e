// The figures in long form, for a spreadsheet or a plotting tool.
#include "report.h"

#include <iomanip>

// Each rule's rows stand together, told apart by the series column, and a figure that is missing
// leaves no row rather than an empty one. Checkpoints must hold at least one entry, as its last is
// read for every call; the stream keeps the precision of 10 afterwards.
void WriteCsv(std::ostream &Output, const Findings &Found) {
  Output << "series,accesses,rule,mean,ci_low,ci_high\n" << std::setprecision(10);
  const SimulationResult &Measured = Found.Measured;
  const auto Line = [&](const char *Series, const std::string &Accesses, Rule Kind,
                        const Estimate &Value) {
    // A figure without an interval counts as having half width 0, so both ends equal the mean: 2.5
    // is written as 2.5,2.5,2.5.
    const double HalfWidth = Value.HalfWidth.value_or(0);
    Output << Series << ',' << Accesses << ',' << RuleName(Kind) << ',' << Value.Mean << ','
           << Value.Mean - HalfWidth << ',' << Value.Mean + HalfWidth << '\n';
  };
  const auto Series = [&](const char *Name, const std::vector<std::size_t> &Steps,
                          const std::vector<Estimate> &Values, Rule Kind) {
    for (std::size_t Step = 0; Step < Steps.size(); ++Step) {
      Line(Name, std::to_string(Steps[Step]), Kind, Values[Step]);
    }
  };
  const std::string Last = std::to_string(Measured.Checkpoints.back());
  const PerRule<std::optional<double>> &Exact = ExactValues(Found);
  for (const Rule Kind : AllRules) {
    Series("checkpoint", Measured.Checkpoints, Measured.AtCheckpoint[Kind], Kind);
    Series("curve", Measured.CurveSteps, Measured.AtCurveStep[Kind], Kind);
    // A figure that belongs to no one access count leaves that field empty, as in "long-run,,", so
    // the later columns stay in place.
    Line("long-run", "", Kind, Measured.LongRun[Kind]);
    if (Measured.PhaseStart[Kind]) {
      Line("phase-start", "", Kind, *Measured.PhaseStart[Kind]);
    }
    if (Measured.PhaseRest[Kind]) {
      Line("phase-rest", "", Kind, *Measured.PhaseRest[Kind]);
    }
    if (Exact[Kind]) {
      Line("exact", "", Kind, {*Exact[Kind], std::nullopt});
    }
    if (Measured.Overwork[Kind]) {
      Line("overwork", Last, Kind, *Measured.Overwork[Kind]);
    }
    // Not settled by the end of the run: the mean over its last tenth, still far from exact.
    if (Unsettled(Measured, Exact, Kind)) {
      Line("unsettled", Last, Kind, *Measured.LastTenth[Kind]);
    }
  }
}
