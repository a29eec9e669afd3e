// The explorer's reports. Plain text and SVG, written with the standard streams.
#include "report.h"

#include "exact.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iomanip>
#include <sstream>

namespace {

constexpr int LabelWidth = 10;
constexpr int ColumnWidth = 17;

std::string Fixed(double Value, int Decimals) {
  std::ostringstream Text;
  Text << std::fixed << std::setprecision(Decimals) << Value;
  return Text.str();
}

std::string WithInterval(const Estimate &Value) {
  return Value.HalfWidth > 0 ? Fixed(Value.Mean, 3) + " ± " + Fixed(Value.HalfWidth, 3)
                             : Fixed(Value.Mean, 3);
}

// Pads by characters shown, not bytes: "±" takes two bytes and one column.
void Cell(std::ostream &Output, const std::string &Text) {
  const auto Shown = static_cast<int>(std::count_if(Text.begin(), Text.end(), [](char Byte) {
    return (static_cast<unsigned char>(Byte) & 0xC0U) != 0x80U;
  }));
  Output << std::string(static_cast<std::size_t>(std::max(1, ColumnWidth - Shown)), ' ') << Text;
}

void Row(std::ostream &Output, const std::string &Label, const std::vector<std::string> &Cells) {
  Output << std::left << std::setw(LabelWidth) << Label << std::right;
  for (const std::string &Text : Cells) {
    Cell(Output, Text);
  }
  Output << '\n';
}

// SVG colours, one per rule, distinguishable in print and by most colour-blind readers.
constexpr std::array<const char *, AllRules.size()> Colours = {"#0072B2", "#D55E00", "#009E73",
                                                               "#7F7F7F", "#CC79A7"};

// The exact value as the table shows it, or in its place the reason there is none.
std::string ExactCell(const Findings &Found, std::size_t Index) {
  if (!Found.IndependentDraws) {
    return "none";
  }
  if (!Found.Exact[Index]) {
    return "not computed";
  }
  const std::string Value = Fixed(*Found.Exact[Index], 3);
  return AllRules[Index] == Rule::FrequencyCount ? Value + " (limit)" : Value;
}

void WriteNotes(std::ostream &Output, const Findings &Found) {
  const std::size_t Accesses = Found.Measured.Checkpoints.back();
  Output << '\n';
  if (!Found.IndependentDraws) {
    Output << "exact: none: the searches are not independent draws by fixed chances, which every\n"
              "       exact value assumes. The optimal order follows the searches' overall "
              "frequencies.\n";
    return;
  }
  Output << "1 to " << Accesses
         << ": the expected position given the arrangement at that search, which has the same\n"
            "       mean as the position drawn and far less spread; long run: the positions "
            "drawn.\n"
            "exact: where each rule settles, computed. Frequency count's is a limit, not a "
            "stationary\n       value: its counts grow for ever, and its order tends to the "
            "optimal one.\n";
  if (std::find(Found.Exact.begin(), Found.Exact.end(), std::nullopt) != Found.Exact.end()) {
    Output << "       transposition: not computed above " << MaxExactSize
           << " searched numbers (its sum runs over 2^n sets).\n";
  }
  Output << "overwork: the cost of getting there: over a run's " << Accesses
         << " searches, the sum of (the expected\n"
            "       position given the arrangement - exact), with 95% confidence over the runs.\n";
}

} // namespace

void WriteTable(std::ostream &Output, const Findings &Found) {
  Output << "Mean position of the searched number (0 = front); " << Found.Description << "\n\n";
  std::vector<std::string> Names;
  Names.reserve(AllRules.size());
  for (const Rule Kind : AllRules) {
    Names.emplace_back(RuleName(Kind));
  }
  Row(Output, "accesses", Names);
  const SimulationResult &Measured = Found.Measured;
  for (std::size_t Mark = 0; Mark < Measured.Checkpoints.size(); ++Mark) {
    std::vector<std::string> Cells;
    for (std::size_t Index = 0; Index < AllRules.size(); ++Index) {
      Cells.push_back(WithInterval(Measured.AtCheckpoint[Index][Mark]));
    }
    Row(Output, std::to_string(Measured.Checkpoints[Mark]), Cells);
  }
  std::vector<std::string> LongRun;
  std::vector<std::string> Exact;
  std::vector<std::string> Overwork;
  for (std::size_t Index = 0; Index < AllRules.size(); ++Index) {
    LongRun.push_back(WithInterval(Measured.LongRun[Index]));
    Exact.push_back(ExactCell(Found, Index));
    Overwork.push_back(Measured.Overwork[Index] ? WithInterval(*Measured.Overwork[Index]) : "");
  }
  Row(Output, "long run", LongRun);
  Row(Output, "exact", Exact);
  if (Found.IndependentDraws) {
    Row(Output, "overwork", Overwork);
  }
  WriteNotes(Output, Found);
}

void WriteCsv(std::ostream &Output, const Findings &Found) {
  Output << "series,accesses,rule,mean,ci_low,ci_high\n" << std::setprecision(10);
  const SimulationResult &Measured = Found.Measured;
  const auto Line = [&](const char *Series, const std::string &Accesses, Rule Kind, double Mean,
                        double HalfWidth) {
    Output << Series << ',' << Accesses << ',' << RuleName(Kind) << ',' << Mean << ','
           << Mean - HalfWidth << ',' << Mean + HalfWidth << '\n';
  };
  const auto Series = [&](const char *Name, const std::vector<std::size_t> &Steps,
                          const std::vector<Estimate> &Values, Rule Kind) {
    for (std::size_t Step = 0; Step < Steps.size(); ++Step) {
      Line(Name, std::to_string(Steps[Step]), Kind, Values[Step].Mean, Values[Step].HalfWidth);
    }
  };
  for (std::size_t Index = 0; Index < AllRules.size(); ++Index) {
    Series("checkpoint", Measured.Checkpoints, Measured.AtCheckpoint[Index], AllRules[Index]);
    Series("curve", Measured.CurveSteps, Measured.AtCurveStep[Index], AllRules[Index]);
    Line("long-run", "", AllRules[Index], Measured.LongRun[Index].Mean,
         Measured.LongRun[Index].HalfWidth);
    if (Found.Exact[Index]) {
      Line("exact", "", AllRules[Index], *Found.Exact[Index], 0);
    }
    if (Measured.Overwork[Index]) {
      Line("overwork", std::to_string(Measured.Checkpoints.back()), AllRules[Index],
           Measured.Overwork[Index]->Mean, Measured.Overwork[Index]->HalfWidth);
    }
  }
}

namespace {

// The chart's frame: the plot area inside the picture, and the scales of its axes.
struct Frame {
  static constexpr double Width = 900;
  static constexpr double Height = 540;
  static constexpr double Left = 80;
  static constexpr double Right = 680;
  static constexpr double Top = 70;
  static constexpr double Bottom = 470;
  double Decades = 1;     // log10 of the most accesses shown
  double TopPosition = 1; // the mean position at the top of the plot

  [[nodiscard]] double X(double Accesses) const {
    return Left + (Right - Left) * std::log10(Accesses) / Decades;
  }
  [[nodiscard]] double Y(double Position) const {
    return Bottom - (Bottom - Top) * Position / TopPosition;
  }
};

Frame FrameFor(const Findings &Found) {
  Frame Chart;
  const SimulationResult &Measured = Found.Measured;
  Chart.Decades =
      std::max(1.0, std::ceil(std::log10(static_cast<double>(Measured.Checkpoints.back()))));
  double Highest = 0;
  for (std::size_t Index = 0; Index < AllRules.size(); ++Index) {
    for (const Estimate &Value : Measured.AtCurveStep[Index]) {
      Highest = std::max(Highest, Value.Mean + Value.HalfWidth);
    }
    Highest = std::max(Highest, Found.Exact[Index].value_or(0));
  }
  Chart.TopPosition = std::max(1.0, std::ceil(Highest));
  return Chart;
}

void WriteAxes(std::ostream &Output, const Frame &Chart) {
  Output << "<g stroke=\"#DDDDDD\" stroke-width=\"1\">\n";
  const int YStep =
      Chart.TopPosition > 10 ? static_cast<int>(std::ceil(Chart.TopPosition / 10)) : 1;
  for (int Position = 0; Position <= static_cast<int>(Chart.TopPosition); Position += YStep) {
    Output << "<line x1=\"" << Frame::Left << "\" x2=\"" << Frame::Right << "\" y1=\""
           << Chart.Y(Position) << "\" y2=\"" << Chart.Y(Position) << "\"/>\n";
  }
  for (int Decade = 0; Decade <= static_cast<int>(Chart.Decades); ++Decade) {
    const double Accesses = std::pow(10.0, Decade);
    Output << "<line x1=\"" << Chart.X(Accesses) << "\" x2=\"" << Chart.X(Accesses) << "\" y1=\""
           << Frame::Top << "\" y2=\"" << Frame::Bottom << "\"/>\n";
  }
  Output << "</g>\n<g font-size=\"13\" fill=\"#333333\">\n";
  for (int Position = 0; Position <= static_cast<int>(Chart.TopPosition); Position += YStep) {
    Output << "<text x=\"" << Frame::Left - 8 << "\" y=\"" << Chart.Y(Position) + 4
           << "\" text-anchor=\"end\">" << Position << "</text>\n";
  }
  for (int Decade = 0; Decade <= static_cast<int>(Chart.Decades); ++Decade) {
    const double Accesses = std::pow(10.0, Decade);
    Output << "<text x=\"" << Chart.X(Accesses) << "\" y=\"" << Frame::Bottom + 20
           << "\" text-anchor=\"middle\">" << std::llround(Accesses) << "</text>\n";
  }
  Output
      << "<text x=\"" << (Frame::Left + Frame::Right) / 2 << "\" y=\"" << Frame::Bottom + 48
      << "\" text-anchor=\"middle\" font-size=\"15\">accesses so far (logarithmic scale)</text>\n"
      << "<text transform=\"translate(28 " << (Frame::Top + Frame::Bottom) / 2
      << ") rotate(-90)\" text-anchor=\"middle\" font-size=\"15\">"
         "mean position of the searched number (0 = front)</text>\n</g>\n"
      << "<rect x=\"" << Frame::Left << "\" y=\"" << Frame::Top << "\" width=\""
      << Frame::Right - Frame::Left << "\" height=\"" << Frame::Bottom - Frame::Top
      << "\" fill=\"none\" stroke=\"#555555\"/>\n";
}

// A limit is drawn dotted, a stationary value dashed: the two must not be mistaken.
const char *ExactDashes(Rule Kind) { return Kind == Rule::FrequencyCount ? "2 4" : "8 5"; }

void WritePoints(std::ostream &Output, const Frame &Chart, const std::vector<std::size_t> &Steps,
                 const std::vector<Estimate> &Values, double Band, bool Backwards = false) {
  for (std::size_t Count = 0; Count < Steps.size(); ++Count) {
    const std::size_t Step = Backwards ? Steps.size() - 1 - Count : Count;
    Output << Chart.X(static_cast<double>(Steps[Step])) << ','
           << Chart.Y(Values[Step].Mean + Band * Values[Step].HalfWidth) << ' ';
  }
}

// The measured means as a curve over a band of their confidence intervals, dots at the
// table's checkpoints, and the exact value as a line across the whole plot.
void WriteRule(std::ostream &Output, const Frame &Chart, const Findings &Found, std::size_t Index) {
  const SimulationResult &Measured = Found.Measured;
  const std::vector<Estimate> &Curve = Measured.AtCurveStep[Index];
  Output << "<g stroke=\"" << Colours[Index] << "\" fill=\"" << Colours[Index] << "\">\n"
         << "<title>" << RuleName(AllRules[Index])
         << "</title>\n<polygon stroke=\"none\" fill-opacity=\"0.15\" points=\"";
  WritePoints(Output, Chart, Measured.CurveSteps, Curve, 1);
  WritePoints(Output, Chart, Measured.CurveSteps, Curve, -1, true);
  Output << "\"/>\n<polyline fill=\"none\" stroke-width=\"2.5\" points=\"";
  WritePoints(Output, Chart, Measured.CurveSteps, Curve, 0);
  Output << "\"/>\n";
  for (std::size_t Mark = 0; Mark < Measured.Checkpoints.size(); ++Mark) {
    Output << "<circle r=\"3.5\" cx=\"" << Chart.X(static_cast<double>(Measured.Checkpoints[Mark]))
           << "\" cy=\"" << Chart.Y(Measured.AtCheckpoint[Index][Mark].Mean) << "\"/>\n";
  }
  if (Found.Exact[Index]) {
    Output << "<line stroke-width=\"1.5\" stroke-dasharray=\"" << ExactDashes(AllRules[Index])
           << "\" x1=\"" << Frame::Left << "\" x2=\"" << Frame::Right << "\" y1=\""
           << Chart.Y(*Found.Exact[Index]) << "\" y2=\"" << Chart.Y(*Found.Exact[Index])
           << "\"/>\n";
  }
  Output << "</g>\n";
}

// One line of the legend, Row rows below the first: a line drawn as Style, and its Label.
void LegendRow(std::ostream &Output, double Row, const std::string &Style, std::string_view Label) {
  const double Y = Frame::Top + 10 + 26 * Row;
  Output << "<line x1=\"700\" x2=\"730\" y1=\"" << Y << "\" y2=\"" << Y << "\" " << Style
         << "/>\n<text x=\"738\" y=\"" << Y + 5 << "\">" << Label << "</text>\n";
}

void WriteLegend(std::ostream &Output, const Findings &Found) {
  Output << "<g font-size=\"14\" fill=\"#333333\">\n";
  for (std::size_t Index = 0; Index < AllRules.size(); ++Index) {
    LegendRow(Output, static_cast<double>(Index),
              std::string("stroke=\"") + Colours[Index] + "\" stroke-width=\"2.5\"",
              RuleName(AllRules[Index]));
  }
  double Row = static_cast<double>(AllRules.size()) + 0.4;
  if (Found.IndependentDraws) {
    for (const Rule Kind : {Rule::Transposition, Rule::FrequencyCount}) {
      LegendRow(Output, Row++,
                std::string("stroke=\"#333333\" stroke-dasharray=\"") + ExactDashes(Kind) + "\"",
                Kind == Rule::FrequencyCount ? "limit, never reached" : "exact long run");
    }
  }
  Output << "<text x=\"700\" y=\"" << Frame::Top + 15 + 26 * Row
         << "\" font-size=\"12\">bands: 95% confidence</text>\n</g>\n";
}

std::string Escaped(const std::string &Text) {
  std::string Safe;
  for (const char Character : Text) {
    switch (Character) {
    case '<':
      Safe += "&lt;";
      break;
    case '>':
      Safe += "&gt;";
      break;
    case '&':
      Safe += "&amp;";
      break;
    default:
      Safe += Character;
    }
  }
  return Safe;
}

} // namespace

void WriteSvg(std::ostream &Output, const Findings &Found) {
  const Frame Chart = FrameFor(Found);
  Output << std::setprecision(6) << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\""
         << Frame::Width << "\" height=\"" << Frame::Height << "\" viewBox=\"0 0 " << Frame::Width
         << ' ' << Frame::Height << "\" font-family=\"Helvetica, Arial, sans-serif\">\n"
         << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
         << "<text x=\"" << Frame::Left
         << "\" y=\"30\" font-size=\"19\">"
            "Where the searched number stands, access by access</text>\n"
         << "<text x=\"" << Frame::Left << "\" y=\"52\" font-size=\"13\" fill=\"#555555\">"
         << Escaped(Found.Description) << "</text>\n";
  WriteAxes(Output, Chart);
  for (std::size_t Index = 0; Index < AllRules.size(); ++Index) {
    WriteRule(Output, Chart, Found, Index);
  }
  WriteLegend(Output, Found);
  Output << "</svg>\n";
}

void WriteTrace(std::ostream &Output, const std::vector<std::int32_t> &Searches,
                const std::vector<std::int32_t> &Start, const Probabilities &Chances) {
  auto Tables = MakeRuleTables(Start, Chances);
  Output << "Positions (0 = front) and running totals, search by search\n\n"
         << std::left << std::setw(8) << "search" << std::setw(8) << "number" << std::right;
  for (const Rule Kind : AllRules) {
    Output << std::setw(ColumnWidth) << RuleName(Kind);
  }
  Output << '\n' << std::string(16, ' ');
  for (std::size_t Index = 0; Index < AllRules.size(); ++Index) {
    Output << std::setw(ColumnWidth - 7) << "at" << std::setw(7) << "total";
  }
  Output << '\n';
  std::vector<std::uint64_t> Totals(AllRules.size(), 0);
  for (std::size_t Step = 0; Step < Searches.size(); ++Step) {
    Output << std::left << std::setw(8) << Step + 1 << std::setw(8) << Searches[Step] << std::right;
    for (std::size_t Index = 0; Index < Tables.size(); ++Index) {
      const std::size_t Position = Access(Tables[Index], Searches[Step]);
      Totals[Index] += Position;
      Output << std::setw(ColumnWidth - 7) << Position << std::setw(7) << Totals[Index];
    }
    Output << '\n';
  }
}
