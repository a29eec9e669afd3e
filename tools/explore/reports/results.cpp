// The results on the terminal: their rows are gathered first, so that every column can be as
// wide as its widest cell.
#include "computation/exact.h"
#include "reports/format.h"
#include "reports/rows.h"

#include <algorithm>

namespace {

// The narrowest the label column and a rule's column are, as the results have always been.
constexpr std::size_t MinLabelWidth = 10;
constexpr std::size_t MinColumnWidth = 17;

struct Row {
  std::string Label;
  std::vector<std::string> Cells; // one per rule
};

void WriteRows(std::ostream &Output, const std::vector<Row> &Rows) {
  std::size_t LabelWidth = MinLabelWidth;
  std::vector<std::size_t> Widths(RuleCount, MinColumnWidth);
  for (const Row &Line : Rows) {
    LabelWidth = std::max(LabelWidth, Line.Label.size() + 2);
    for (std::size_t Column = 0; Column < Line.Cells.size(); ++Column) {
      Widths[Column] = std::max(Widths[Column], ShownWidth(Line.Cells[Column]) + 2);
    }
  }
  for (const Row &Line : Rows) {
    Output << Line.Label << std::string(LabelWidth - Line.Label.size(), ' ');
    for (std::size_t Column = 0; Column < Line.Cells.size(); ++Column) {
      Output << std::string(Widths[Column] - ShownWidth(Line.Cells[Column]), ' ')
             << Line.Cells[Column];
    }
    Output << '\n';
  }
}

// What a cell says where a rule has no figure: a figure measured against the exact value
// is missing only where the exact value was not computed, and a blank cell would leave the
// row's cells under no rule for whoever reads the columns by their gaps.
constexpr const char *NotComputed = "not computed";

Cell EstimateCell(const Estimate &Value) {
  return {.Text = WithInterval(Value), .Value = Value.Mean, .HalfWidth = Value.HalfWidth};
}

Cell MissingCell(const char *Text, NoFigure Why) { return {.Text = Text, .None = Why}; }

// A row of one figure per rule, or where a rule has none, why.
template <typename Figure>
ResultRow RowOf(const std::vector<Rule> &Rules, RowKind Kind, std::string Label,
                const PerRule<Figure> &Figures) {
  ResultRow Line{.Kind = Kind, .Label = std::move(Label)};
  for (const Rule Each : Rules) {
    if constexpr (std::is_same_v<Figure, Estimate>) {
      Line.Cells.push_back(EstimateCell(Figures[Each]));
    } else {
      Line.Cells.push_back(Figures[Each] ? EstimateCell(*Figures[Each])
                                         : MissingCell(NotComputed, NoFigure::NotComputed));
    }
  }
  return Line;
}

// The exact value as the results show it, or in its place the reason there is none.
Cell ExactCell(const Findings &Found, Rule Kind) {
  if (!DrawnIndependently(Found)) {
    return MissingCell("none", NoFigure::NotIndependent);
  }
  const std::optional<double> Exact = ExactValues(Found)[Kind];
  if (!Exact) {
    return MissingCell(NotComputed, NoFigure::NotComputed);
  }
  const std::string Value = Fixed(*Exact, 3);
  const bool Limit = Kind == Rule::FrequencyCount;
  return {.Text = Limit ? Value + " (limit)" : Value, .Value = *Exact, .Limit = Limit};
}

// The ratio as RatioCell words it, with the figures it is written from.
Cell RatioFigures(const Findings &Found, Rule Kind) {
  Cell Ratio{.Text = RatioCell(Found, Kind)};
  if (Kind == Rule::OptimalOrder) {
    Ratio.None = NoFigure::StartsInOrder;
  } else if (Found.Best) {
    const double Cost = Found.Measured.Cost[Kind].Mean;
    if (const auto *Exact = std::get_if<ExactBest>(&*Found.Best)) {
      Ratio.Value = RatioTo(Cost, Exact->Cost);
    } else {
      const auto &Bounded = std::get<BoundedBest>(*Found.Best);
      Ratio.Low = RatioTo(Cost, Bounded.Upper.Cost);
      Ratio.High = RatioTo(Cost, Bounded.Lower);
    }
  } else if (const std::optional<Estimate> &Measured = Found.Measured.RatioToBest[Kind]) {
    Ratio.Value = Measured->Mean;
    Ratio.HalfWidth = Measured->HalfWidth;
    Ratio.AtMost = Found.Measured.RatioAtMost;
  } else {
    Ratio.None = NoFigure::NotMeasured;
  }
  return Ratio;
}

// What is proven of the rule's ratio on any searches, as a cell holds it.
Cell ProvenCell(Rule Kind) {
  const ProvenBound &Proven = ProvenBoundOf(Kind);
  switch (Proven.Kind) {
  case ProofKind::Ceiling:
    return {.Text = "never above " + Shortest(Proven.Ceiling), .Value = Proven.Ceiling};
  case ProofKind::NoCeiling:
    return MissingCell("no ceiling", NoFigure::NoCeiling);
  case ProofKind::NotCompared:
    break;
  }
  return MissingCell("none", NoFigure::StartsInOrder);
}

// Who proved what of the rules compared, each fact once with the rules it holds for, and
// what no rule can do better than.
std::string ProvenNote(const std::vector<Rule> &Rules) {
  std::string Text = "what is proven of each rule's ratio on any searches from any start, in "
                     "the cost model above; a ratio measured over a lower bound of the best "
                     "possible may exceed it by the bound's shortfall alone.";
  const auto Same = [](const ProvenBound &One, const ProvenBound &Other) {
    return One.Words == Other.Words && One.Source == Other.Source;
  };
  for (std::size_t At = 0; At < Rules.size(); ++At) {
    const ProvenBound &Proven = ProvenBoundOf(Rules[At]);
    if (Proven.Kind == ProofKind::NotCompared ||
        std::any_of(Rules.begin(), Rules.begin() + static_cast<std::ptrdiff_t>(At),
                    [&](Rule Before) { return Same(ProvenBoundOf(Before), Proven); })) {
      continue;
    }
    std::vector<std::string_view> Alike;
    for (const Rule Other : Rules) {
      if (Same(ProvenBoundOf(Other), Proven)) {
        Alike.push_back(RuleName(Other));
      }
    }
    Text += ' ';
    for (std::size_t Place = 0; Place < Alike.size(); ++Place) {
      Text += Place == 0 ? "" : Place + 1 == Alike.size() ? " and " : ", ";
      Text += Alike[Place];
    }
    Text += ": ";
    Text += Proven.Words;
    if (!Proven.Source.empty()) {
      Text += " (";
      Text += Proven.Source;
      Text += ')';
    }
    Text += '.';
  }
  return Text + " No rule that decides without chance can be held below about 2 on a long "
                "table, as the adversary pattern shows (Karp and Raghavan, in Irani, "
                "Information Processing Letters 38, 1991), nor one that draws on chance below "
                "1.5 (Teia, Information Processing Letters 47, 1993).";
}

// A note at the margin, or indented where it Continues the one before, its body's lines
// indented under its label; a Wrapped note's lines broken between words.
void WriteNote(std::ostream &Output, const ResultNote &Note) {
  constexpr std::size_t Width = 92;
  const std::string Indent(7, ' ');
  const std::string First = Note.Label + ": " + Note.Body.front();
  if (!Note.Wrapped) {
    Output << (Note.Continues ? Indent : "") << First << '\n';
    for (std::size_t Line = 1; Line < Note.Body.size(); ++Line) {
      Output << Indent << Note.Body[Line] << '\n';
    }
    return;
  }
  std::size_t Line = 0;
  std::size_t From = 0;
  while (From < First.size()) {
    std::size_t To = First.find(' ', From);
    To = To == std::string::npos ? First.size() : To;
    const std::string Word = First.substr(From, To - From);
    if (Line > 0 && Line + 1 + ShownWidth(Word) > Width) {
      Output << '\n' << Indent;
      Line = Indent.size();
    } else if (Line > 0) {
      Output << ' ';
      ++Line;
    }
    Output << Word;
    Line += ShownWidth(Word);
    From = To + 1;
  }
  Output << '\n';
}

} // namespace

std::string ResultsTitle(const Findings &Found) {
  return (OneRun(Found) ? "Position of the searched number (0 = front), one run; "
                        : "Mean position of the searched number (0 = front); ") +
         Found.Description;
}

std::string RowHeader(const Findings &Found) { return OneRun(Found) ? "access" : "accesses"; }

std::vector<ResultRow> ResultRows(const Findings &Found) {
  const SimulationResult &Measured = Found.Measured;
  const std::vector<Rule> &Rules = Found.Settings.Rules;
  std::vector<ResultRow> Rows;
  for (std::size_t Mark = 0; Mark < Measured.Checkpoints.size(); ++Mark) {
    Rows.push_back({.Kind = RowKind::Checkpoint,
                    .Label = std::to_string(Measured.Checkpoints[Mark]),
                    .Search = Measured.Checkpoints[Mark]});
    for (const Rule Kind : Rules) {
      Rows.back().Cells.push_back(EstimateCell(Measured.AtCheckpoint[Kind][Mark]));
    }
  }
  Rows.push_back(RowOf(Rules, RowKind::LongRun, "long run", Measured.LongRun));
  if (const PhasePattern *Phases = PhasesOf(Found.Settings.Source)) {
    Rows.push_back(RowOf(Rules, RowKind::PhaseStart,
                         "phase, first " + std::to_string(PhaseStartLength(*Phases)),
                         Measured.PhaseStart));
    Rows.push_back(RowOf(Rules, RowKind::PhaseRest, "phase, rest", Measured.PhaseRest));
  }
  Rows.push_back({.Kind = RowKind::Exact, .Label = "exact"});
  for (const Rule Kind : Rules) {
    Rows.back().Cells.push_back(ExactCell(Found, Kind));
  }
  if (DrawnIndependently(Found)) {
    Rows.push_back(RowOf(Rules, RowKind::Overwork, "overwork", Measured.Overwork));
    Rows.push_back({.Kind = RowKind::Settled, .Label = "settled"});
    for (const Rule Kind : Rules) {
      if (!Measured.LastTenth[Kind].has_value()) {
        Rows.back().Cells.push_back(MissingCell(NotComputed, NoFigure::NotComputed));
      } else {
        const bool Settled = !Unsettled(Measured, ExactValues(Found), Kind);
        Rows.back().Cells.push_back({.Text = Settled ? "yes" : "not yet", .Settled = Settled});
      }
    }
  }
  if (OneRun(Found)) {
    Rows.push_back({.Kind = RowKind::Cost, .Label = "cost"});
    for (const Rule Kind : Rules) {
      // BIT's and COMB's are expectations, in quarters and twentieths.
      const double Cost = Measured.Cost[Kind].Mean;
      Rows.back().Cells.push_back({.Text = Fixed(Cost, Randomised(Kind) ? 2 : 0), .Value = Cost});
    }
  }
  Rows.push_back({.Kind = RowKind::Ratio, .Label = "ratio"});
  for (const Rule Kind : Rules) {
    Rows.back().Cells.push_back(RatioFigures(Found, Kind));
  }
  Rows.push_back({.Kind = RowKind::Proven, .Label = "proven"});
  for (const Rule Kind : Rules) {
    Rows.back().Cells.push_back(ProvenCell(Kind));
  }
  return Rows;
}

std::vector<ResultNote> ResultNotes(const Findings &Found) {
  const std::string Searches = std::to_string(Found.Measured.Checkpoints.back());
  const std::string Checkpoints = "1 to " + Searches;
  std::vector<ResultNote> Notes;
  if (OneRun(Found)) {
    Notes.push_back({{RowKind::Checkpoint, RowKind::LongRun},
                     Checkpoints,
                     {"where the number searched at that access stood, in the one run there is;",
                      "long run: the mean over the run's second half."}});
  }
  if (const PhasePattern *Phases = PhasesOf(Found.Settings.Source)) {
    Notes.push_back(
        {{RowKind::PhaseStart, RowKind::PhaseRest},
         "phase",
         {"the mean position over the first " + std::to_string(PhaseStartLength(*Phases)) +
              " searches of every phase, and over the rest:",
          "what a change of working set costs each rule."}});
  }
  if (!DrawnIndependently(Found)) {
    Notes.push_back({{RowKind::Exact},
                     "exact",
                     {"none: the searches are not independent draws by fixed chances, which every",
                      "exact value assumes. The optimal order follows the searches' overall "
                      "frequencies."}});
  } else {
    Notes.push_back({{RowKind::Checkpoint, RowKind::LongRun},
                     Checkpoints,
                     {"the expected position given the arrangement at that search, which has the "
                      "same",
                      "mean as the position drawn and far less spread; long run: the positions "
                      "drawn."}});
    Notes.push_back({{RowKind::Exact},
                     "exact",
                     {"where each rule settles, computed. Frequency count's is a limit, not a "
                      "stationary",
                      "value: its counts grow for ever, and its order tends to the optimal one."}});
    const PerRule<std::optional<double>> &Exact = ExactValues(Found);
    if (std::any_of(Found.Settings.Rules.begin(), Found.Settings.Rules.end(),
                    [&](Rule Kind) { return !Exact[Kind]; })) {
      Notes.push_back(
          {.Rows = {RowKind::Exact},
           .Label = "transposition",
           .Body = {"not computed above " + std::to_string(MostNumbersWithTranspositionValue) +
                    " searched numbers (its sum runs over 2^n sets)."},
           .Continues = true});
    }
    Notes.push_back({{RowKind::Overwork},
                     "overwork",
                     {"the cost of getting there: over a run's " + Searches +
                          " searches, the sum of (the expected",
                      "position given the arrangement - exact), with 95% confidence over the "
                      "runs."}});
    Notes.push_back({{RowKind::Settled},
                     "settled",
                     {"not yet where the mean over the last tenth of a run is still more than "
                      "three",
                      "standard errors from exact: after " + Searches +
                          " searches the run has not settled, and its",
                      "overwork is at least what is shown."}});
  }
  Notes.push_back(
      {.Rows = {RowKind::Ratio}, .Label = "ratio", .Body = {RatioNote(Found)}, .Wrapped = true});
  Notes.push_back({.Rows = {RowKind::Proven},
                   .Label = "proven",
                   .Body = {ProvenNote(Found.Settings.Rules)},
                   .Wrapped = true});
  return Notes;
}

void WriteResults(std::ostream &Output, const Findings &Found) {
  Output << ResultsTitle(Found) << "\n\n";
  std::vector<Row> Rows{{RowHeader(Found), {}}};
  for (const Rule Kind : Found.Settings.Rules) {
    Rows.back().Cells.emplace_back(RuleName(Kind));
  }
  for (const ResultRow &Line : ResultRows(Found)) {
    Rows.push_back({Line.Label, {}});
    for (const Cell &Each : Line.Cells) {
      Rows.back().Cells.push_back(Each.Text);
    }
  }
  WriteRows(Output, Rows);
  Output << '\n';
  for (const ResultNote &Note : ResultNotes(Found)) {
    WriteNote(Output, Note);
  }
}
