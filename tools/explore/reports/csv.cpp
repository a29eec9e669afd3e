// The figures in long form, for a spreadsheet or a plotting tool.
#include "reports/report.h"

#include <iomanip>

void WriteCsv(std::ostream &Output, const Findings &Found) {
  Output << "series,accesses,rule,mean,ci_low,ci_high\n" << std::setprecision(10);
  const SimulationResult &Measured = Found.Measured;
  const auto Line = [&](const char *Series, const std::string &Searches, Rule Kind,
                        const Estimate &Value) {
    const double HalfWidth = Value.HalfWidth.value_or(0);
    Output << Series << ',' << Searches << ',' << RuleName(Kind) << ',' << Value.Mean << ','
           << Value.Mean - HalfWidth << ',' << Value.Mean + HalfWidth << '\n';
  };
  const auto Series = [&](const char *Name, const std::vector<std::size_t> &Steps,
                          const std::vector<Estimate> &Values, Rule Kind) {
    for (std::size_t Step = 0; Step < Steps.size(); ++Step) {
      Line(Name, std::to_string(Steps[Step]), Kind, Values[Step]);
    }
  };
  const std::string Last = std::to_string(Measured.Checkpoints.back());
  // Against the best possible: exact, or at most what is said (over a lower bound, and for
  // one run between the ratios to the two bounds); none for the optimal order.
  const auto RatioLine = [&](Rule Kind) {
    if (Kind == Rule::OptimalOrder) {
      return;
    }
    if (!Found.Best) {
      if (const std::optional<Estimate> &Ratio = Measured.RatioToBest[Kind]) {
        Line(Measured.RatioAtMost ? "ratio-to-the-best-possible-at-most"
                                  : "ratio-to-the-best-possible",
             Last, Kind, *Ratio);
      }
      return;
    }
    const double Cost = Measured.Cost[Kind].Mean;
    if (const auto *Exact = std::get_if<ExactBest>(&*Found.Best)) {
      Line("ratio-to-the-best-possible", Last, Kind, {RatioTo(Cost, Exact->Cost), std::nullopt});
      return;
    }
    const auto &Bounded = std::get<BoundedBest>(*Found.Best);
    const double AtMost = RatioTo(Cost, Bounded.Lower);
    const double AtLeast = RatioTo(Cost, Bounded.Upper.Cost);
    Output << "ratio-to-the-best-possible-at-most," << Last << ',' << RuleName(Kind) << ','
           << AtMost << ',' << AtLeast << ',' << AtMost << '\n';
  };
  const PerRule<std::optional<double>> &Exact = ExactValues(Found);
  for (const Rule Kind : Found.Settings.Rules) {
    Series("checkpoint", Measured.Checkpoints, Measured.AtCheckpoint[Kind], Kind);
    Series("curve", Measured.CurveSteps, Measured.AtCurveStep[Kind], Kind);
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
    RatioLine(Kind);
  }
}
