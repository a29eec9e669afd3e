// The table on the terminal: its rows are gathered first, so that every column can be as
// wide as its widest cell.
#include "exact.h"
#include "report.h"
#include "report_format.h"

#include <algorithm>

namespace {

// The narrowest the label column and a rule's column are, as the table has always been.
constexpr std::size_t MinLabelWidth = 10;
constexpr std::size_t MinColumnWidth = 17;

// The cells follow the order of AllRules, as the heading row's do, and there can be no more than
// RuleCount of them, since WriteRows looks up a width for each by its index.
struct Row {
  std::string Label;
  std::vector<std::string> Cells; // one per rule
};

// Two passes: the first finds the widths, the second pads labels on the right and cells on the
// left. The 2 added to each width keeps neighbours apart: "phase, first 50" has 15 characters and
// makes the label column 17 wide.
void WriteRows(std::ostream &Output, const std::vector<Row> &Rows) {
  std::size_t LabelWidth = MinLabelWidth;
  std::vector<std::size_t> Widths(RuleCount, MinColumnWidth);
  for (const Row &Line : Rows) {
    LabelWidth = std::max(LabelWidth, Line.Label.size() + 2);
    for (std::size_t Column = 0; Column < Line.Cells.size(); ++Column) {
      // Cells are measured by ShownWidth because a sign such as ± takes more bytes than columns;
      // labels are measured in bytes, so they line up only while they are plain ASCII.
      Widths[Column] = std::max(Widths[Column], ShownWidth(Line.Cells[Column]) + 2);
    }
  }
  for (const Row &Line : Rows) {
    // The subtraction is unsigned and cannot wrap, as the first pass made the column wider than
    // each label in it.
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

// A row of one figure per rule, or where a rule has none, why.
template <typename Figure> Row RowOf(std::string Label, const PerRule<Figure> &Figures) {
  Row Line{std::move(Label), {}};
  for (const Rule Kind : AllRules) {
    // An Estimate is there for every rule, while the other figures are optional and have to be
    // tested first; the choice is made at compile time because an Estimate has nothing to
    // dereference.
    if constexpr (std::is_same_v<Figure, Estimate>) {
      Line.Cells.push_back(WithInterval(Figures[Kind]));
    } else {
      Line.Cells.push_back(Figures[Kind] ? WithInterval(*Figures[Kind]) : NotComputed);
    }
  }
  return Line;
}

// The exact value as the table shows it, or in its place the reason there is none.
std::string ExactCell(const Findings &Found, Rule Kind) {
  // "none" says that no exact value applies to such searches, "not computed" that one applies but
  // was not worked out, so this test comes first.
  if (!DrawnIndependently(Found)) {
    return "none";
  }
  const std::optional<double> Exact = ExactValues(Found)[Kind];
  if (!Exact) {
    return NotComputed;
  }
  const std::string Value = Fixed(*Exact, 3);
  return Kind == Rule::FrequencyCount ? Value + " (limit)" : Value;
}

// The heading is a row like the others, so the rule names count towards the column widths. Rows
// filled through Rows.back() must get all their cells before the next row is pushed. Which rows
// appear depends on the kind of searches, and WriteRowNotes makes the same tests to explain them.
std::vector<Row> RowsOf(const Findings &Found) {
  const SimulationResult &Measured = Found.Measured;
  std::vector<Row> Rows{{OneRun(Found) ? "access" : "accesses", {}}};
  for (const Rule Kind : AllRules) {
    Rows.back().Cells.emplace_back(RuleName(Kind));
  }
  for (std::size_t Mark = 0; Mark < Measured.Checkpoints.size(); ++Mark) {
    Rows.push_back({std::to_string(Measured.Checkpoints[Mark]), {}});
    for (const Rule Kind : AllRules) {
      // Mark indexes the checkpoints and each rule's estimates alike, so the two lists must match
      // in length and order.
      Rows.back().Cells.push_back(WithInterval(Measured.AtCheckpoint[Kind][Mark]));
    }
  }
  Rows.push_back(RowOf("long run", Measured.LongRun));
  if (const PhasePattern *Phases = PhasesOf(Found)) {
    Rows.push_back(
        RowOf("phase, first " + std::to_string(PhaseStartLength(*Phases)), Measured.PhaseStart));
    Rows.push_back(RowOf("phase, rest", Measured.PhaseRest));
  }
  Rows.push_back({"exact", {}});
  for (const Rule Kind : AllRules) {
    Rows.back().Cells.push_back(ExactCell(Found, Kind));
  }
  if (DrawnIndependently(Found)) {
    Rows.push_back(RowOf("overwork", Measured.Overwork));
    Rows.push_back({"settled", {}});
    for (const Rule Kind : AllRules) {
      const bool Measurable = Measured.LastTenth[Kind].has_value();
      // The missing figure is ruled out first, so that a rule with no mean over the last tenth is
      // not shown as settled.
      Rows.back().Cells.emplace_back(!Measurable                                     ? NotComputed
                                     : Unsettled(Measured, ExactValues(Found), Kind) ? "not yet"
                                                                                     : "yes");
    }
  }
  if (OneRun(Found)) {
    Rows.push_back({"cost", {}});
    for (const Rule Kind : AllRules) {
      Rows.back().Cells.push_back(Fixed(Measured.Cost[Kind].Mean, 0));
    }
  }
  Rows.push_back({"ratio", {}});
  for (const Rule Kind : AllRules) {
    Rows.back().Cells.push_back(RatioCell(Found, Kind));
  }
  return Rows;
}

// A note as the others are laid out: its first line at the margin, the rest indented, the
// lines broken between words.
void WriteNote(std::ostream &Output, const std::string &Text) {
  constexpr std::size_t Width = 92;
  constexpr std::size_t Indent = 7;
  std::size_t Line = 0;
  std::size_t From = 0;
  while (From < Text.size()) {
    std::size_t To = Text.find(' ', From);
    To = To == std::string::npos ? Text.size() : To;
    const std::string Word = Text.substr(From, To - From);
    // The 1 is the space before the word: at column 86 a word of 5 ends at 92 and stays, one of 6
    // moves to the next line. A word too long for any line is written whole.
    if (Line > 0 && Line + 1 + ShownWidth(Word) > Width) {
      Output << '\n' << std::string(Indent, ' ');
      Line = Indent;
    } else if (Line > 0) {
      Output << ' ';
      ++Line;
    }
    Output << Word;
    Line += ShownWidth(Word);
    // Steps over the space; after the last word this passes the end of the text, which ends the
    // loop.
    From = To + 1;
  }
  Output << '\n';
}

void WriteRowNotes(std::ostream &Output, const Findings &Found) {
  const std::size_t Accesses = Found.Measured.Checkpoints.back();
  Output << '\n';
  if (OneRun(Found)) {
    Output << "1 to " << Accesses << ": where the number searched at that access stood, in the "
           << "one run there is;\n       long run: the mean over the run's second half.\n";
  }
  if (const PhasePattern *Phases = PhasesOf(Found)) {
    Output << "phase: the mean position over the first " << PhaseStartLength(*Phases)
           << " searches of every phase, and over the rest:\n"
              "       what a change of working set costs each rule.\n";
  }
  if (!DrawnIndependently(Found)) {
    Output << "exact: none: the searches are not independent draws by fixed chances, which every\n"
              "       exact value assumes. The optimal order follows the searches' overall "
              "frequencies.\n";
    // The notes below explain the overwork and settled rows, which RowsOf leaves out in this same
    // case. Leaving here also keeps a single run from getting a second "1 to" note.
    return;
  }
  Output << "1 to " << Accesses
         << ": the expected position given the arrangement at that search, which has the same\n"
            "       mean as the position drawn and far less spread; long run: the positions "
            "drawn.\n"
            "exact: where each rule settles, computed. Frequency count's is a limit, not a "
            "stationary\n       value: its counts grow for ever, and its order tends to the "
            "optimal one.\n";
  const PerRule<std::optional<double>> &Exact = ExactValues(Found);
  // Any rule without an exact value brings up this note, which speaks of transposition alone, so
  // its wording holds only while no other rule can lack one.
  if (std::any_of(AllRules.begin(), AllRules.end(), [&](Rule Kind) { return !Exact[Kind]; })) {
    Output << "       transposition: not computed above " << MaxExactSize
           << " searched numbers (its sum runs over 2^n sets).\n";
  }
  Output << "overwork: the cost of getting there: over a run's " << Accesses
         << " searches, the sum of (the expected\n"
            "       position given the arrangement - exact), with 95% confidence over the runs.\n"
            "settled: not yet where the mean over the last tenth of a run is still more than "
            "three\n       standard errors from exact: after "
         << Accesses
         << " searches the run has not settled, and its\n"
            "       overwork is at least what is shown.\n";
}

} // namespace

bool DrawnIndependently(const Findings &Found) {
  return std::holds_alternative<IndependentDraws>(Found.Settings.Source);
}

bool OneRun(const Findings &Found) {
  return std::holds_alternative<FixedSearches>(Found.Settings.Source);
}

const PerRule<std::optional<double>> &ExactValues(const Findings &Found) {
  // Static, because the function returns a reference that must outlive the call; its entries are
  // all empty.
  static const PerRule<std::optional<double>> None;
  const auto *Draws = std::get_if<IndependentDraws>(&Found.Settings.Source);
  return Draws != nullptr ? Draws->LongRunValues : None;
}

// Null unless the searches were drawn in phases; otherwise it points into Found and is good only
// as long as Found is.
const PhasePattern *PhasesOf(const Findings &Found) {
  const auto *Draws = std::get_if<PhaseDraws>(&Found.Settings.Source);
  return Draws != nullptr ? &Draws->Phases : nullptr;
}

void WriteNotes(std::ostream &Output, const Findings &Found) {
  WriteRowNotes(Output, Found);
  // The ratio's note comes last, as its row does, and is wrapped here because its text varies,
  // while the notes above carry their own line breaks.
  WriteNote(Output, RatioNote(Found));
}

// The notes open with their own blank line, so none is written between them and the rows.
void WriteTable(std::ostream &Output, const Findings &Found) {
  Output << (OneRun(Found) ? "Position of the searched number (0 = front), one run; "
                           : "Mean position of the searched number (0 = front); ")
         << Found.Description << "\n\n";
  WriteRows(Output, RowsOf(Found));
  WriteNotes(Output, Found);
}
