// The chart: what each rule's mean position does as the searches go on. Nothing is drawn
// or named in the legend that cannot be seen at the chart's size.
#include "reports/format.h"
#include "reports/report.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

namespace {

// SVG colours, one per rule, distinguishable in print and by most colour-blind readers.
constexpr PerRule<const char *> Colours = [] {
  PerRule<const char *> Chosen;
  Chosen[Rule::Transposition] = "#0072B2";
  Chosen[Rule::MoveToFront] = "#D55E00";
  Chosen[Rule::FrequencyCount] = "#009E73";
  Chosen[Rule::Bit] = "#E69F00";
  Chosen[Rule::Timestamp] = "#56B4E9";
  Chosen[Rule::Comb] = "#000000";
  Chosen[Rule::StartOrder] = "#7F7F7F";
  Chosen[Rule::OptimalOrder] = "#CC79A7";
  return Chosen;
}();

// The chart's words, for whoever reads it.
struct ChartTexts {
  std::string_view Title;
  std::string_view TimeAxis;         // what the axis across counts
  std::string_view LogarithmicScale; // after it, where its steps multiply
  std::string_view OneRunAxis;       // the axis up, for one run
  std::string_view MeanAxis;         // and for the mean of many
  std::string_view ExactLine;        // a rule's exact long-run value
  std::string_view NeverReached;     // frequency count's limit, drawn as a line
  std::string_view Limit;            // and marked on the optimal order's
  std::string_view NewPhase;
  std::string_view Bands;
  std::string_view RatiosHeading;
  std::string_view AtMost; // before a ratio over a lower bound of the best possible
  std::string_view BestPossible;
  std::string_view MeansOverRuns;
  std::string_view MeansAtMost;
  std::string_view ProvenAtMost; // after a ratio: what is proven of it, a ceiling
  std::string_view NoCeiling;    // or that there is none
};

constexpr ChartTexts ToolTexts{.Title = "Where the searched number stands, access by access",
                               .TimeAxis = "accesses so far",
                               .LogarithmicScale = " (logarithmic scale)",
                               .OneRunAxis = "position of the searched number (0 = front)",
                               .MeanAxis = "mean position of the searched number (0 = front)",
                               .ExactLine = "exact long run",
                               .NeverReached = "limit, never reached",
                               .Limit = "limit = optimal order",
                               .NewPhase = "a new phase",
                               .Bands = "bands: 95% confidence",
                               .RatiosHeading = "cost / best possible",
                               .AtMost = "≤ ",
                               .BestPossible = "best possible: ",
                               .MeansOverRuns = "means over runs",
                               .MeansAtMost = "means over runs, at most",
                               .ProvenAtMost = "; proven ≤ ",
                               .NoCeiling = "; no ceiling"};

// For a class: the page's words, which its results and notes use too.
constexpr ChartTexts PlainTexts{.Title = "Where the searched number stands, search by search",
                                .TimeAxis = "searches so far",
                                .LogarithmicScale = " (1, 10, 100, ... equally far apart)",
                                .OneRunAxis = "where the searched number stood (0 = front)",
                                .MeanAxis = "where it stood on average (0 = front)",
                                .ExactLine = "worked out exactly, in the long run",
                                .NeverReached = "where frequency count heads, never reached",
                                .Limit = "where frequency count heads: the optimal order",
                                .NewPhase = "the numbers searched change",
                                .Bands =
                                    "pale bands: the true average lies inside, 95 times in 100",
                                .RatiosHeading = "compared with the best possible",
                                .AtMost = "at most ",
                                .BestPossible = "the best possible: ",
                                .MeansOverRuns = "averages over the runs",
                                .MeansAtMost = "averages over the runs, each at most what is shown",
                                .ProvenAtMost = "; proven never above ",
                                .NoCeiling = "; no ceiling"};

const ChartTexts &TextsFor(ChartWording Words) {
  return Words == ChartWording::Plain ? PlainTexts : ToolTexts;
}

// Two lines closer than this, in the picture's units (pixels at its own size), are one.
constexpr double Pixel = 1;

// The chart's frame: the plot area inside the picture, and the scales of its axes.
struct Frame {
  static constexpr double Width = 900;
  static constexpr double Height = 540;
  static constexpr double Left = 80;
  static constexpr double Right = 680;
  static constexpr double Top = 70;
  static constexpr double Bottom = 470;
  Spacing Axis = Spacing::Logarithmic;
  double Decades = 1;     // logarithmic: log10 of the most searches shown
  double Searches = 1;    // linear: the most searches shown
  double TopPosition = 1; // the position at the top of the plot

  [[nodiscard]] double X(double Step) const {
    return Left + (Right - Left) *
                      (Axis == Spacing::Logarithmic ? std::log10(Step) / Decades : Step / Searches);
  }
  [[nodiscard]] double Y(double Position) const {
    return Bottom - (Bottom - Top) * Position / TopPosition;
  }
};

// What the chart draws besides the rules' curves, decided once for the legend to follow.
struct ChartContents {
  bool Bands = false;                  // some band is wider than a pixel
  PerRule<bool> ExactLine{false};      // a rule's exact value, as a line across the plot
  bool LimitMarker = false;            // frequency count's limit, hidden under another line
  std::vector<std::size_t> Boundaries; // phase boundaries
};

Frame FrameFor(const Findings &Found) {
  Frame Chart;
  const SimulationResult &Measured = Found.Measured;
  const auto Last = static_cast<double>(Measured.Checkpoints.back());
  Chart.Axis = Found.Settings.Curve;
  Chart.Decades = std::max(1.0, std::ceil(std::log10(Last)));
  Chart.Searches = Last;
  double Highest = 0;
  const PerRule<std::optional<double>> &Exact = ExactValues(Found);
  for (const Rule Kind : Found.Settings.Rules) {
    for (const Estimate &Value : Measured.AtCurveStep[Kind]) {
      Highest = std::max(Highest, Value.Mean + Value.HalfWidth.value_or(0));
    }
    Highest = std::max(Highest, Exact[Kind].value_or(0));
  }
  Chart.TopPosition = std::max(1.0, std::ceil(Highest));
  return Chart;
}

// A static order's curve is its exact value, so its exact line would lie under it; a line
// within a pixel of one already drawn would hide under it, and frequency count's limit
// then gets a marker at the right edge instead.
ChartContents WhatIsDrawn(const Findings &Found, const Frame &Chart) {
  ChartContents Contents;
  const SimulationResult &Measured = Found.Measured;
  for (const Rule Kind : Found.Settings.Rules) {
    for (const Estimate &Value : Measured.AtCurveStep[Kind]) {
      const double Band = Chart.Y(0) - Chart.Y(2 * Value.HalfWidth.value_or(0));
      Contents.Bands = Contents.Bands || Band > Pixel;
    }
  }
  const PerRule<std::optional<double>> &Exact = ExactValues(Found);
  std::vector<double> Taken;
  for (const Rule Kind : {Rule::OptimalOrder, Rule::StartOrder}) {
    if (Exact[Kind]) {
      Taken.push_back(Chart.Y(*Exact[Kind]));
    }
  }
  for (const Rule Kind : Found.Settings.Rules) {
    if (!Exact[Kind] || !LearnsAsItGoes(Kind)) {
      continue;
    }
    const double Y = Chart.Y(*Exact[Kind]);
    const bool Hidden = std::any_of(Taken.begin(), Taken.end(),
                                    [&](double Other) { return std::abs(Other - Y) < Pixel; });
    Contents.ExactLine[Kind] = !Hidden;
    Contents.LimitMarker = Contents.LimitMarker || (Hidden && Kind == Rule::FrequencyCount);
    if (!Hidden) {
      Taken.push_back(Y);
    }
  }
  // Phase boundaries, where they are far enough apart to tell from each other.
  const std::size_t Last = Measured.Checkpoints.back();
  const PhasePattern *Phases = PhasesOf(Found.Settings.Source);
  if (Phases != nullptr && Chart.Axis == Spacing::Linear &&
      Chart.X(static_cast<double>(Phases->PhaseLength)) - Chart.X(0) >= 4 * Pixel) {
    for (std::size_t Boundary = Phases->PhaseLength; Boundary < Last;
         Boundary += Phases->PhaseLength) {
      Contents.Boundaries.push_back(Boundary);
    }
  }
  return Contents;
}

// The step between ticks of a linear axis up to Highest: 1, 2 or 5 times a power of ten,
// ten steps at most.
std::size_t TickStep(std::size_t Highest) {
  for (std::size_t Power = 1;; Power *= 10) {
    for (const std::size_t Multiple : {1U, 2U, 5U}) {
      if (Highest <= 10 * Multiple * Power) {
        return Multiple * Power;
      }
    }
  }
}

std::vector<double> XTicks(const Frame &Chart) {
  std::vector<double> Ticks;
  if (Chart.Axis == Spacing::Linear) {
    const auto Highest = static_cast<std::size_t>(Chart.Searches);
    for (std::size_t Tick = 0; Tick <= Highest; Tick += TickStep(Highest)) {
      Ticks.push_back(static_cast<double>(Tick));
    }
    return Ticks;
  }
  for (int Decade = 0; Decade <= static_cast<int>(Chart.Decades); ++Decade) {
    Ticks.push_back(std::pow(10.0, Decade));
  }
  return Ticks;
}

void WriteGrid(std::ostream &Output, const Frame &Chart, const ChartContents &Contents) {
  Output << "<g stroke=\"#DDDDDD\" stroke-width=\"1\">\n";
  const int YStep =
      Chart.TopPosition > 10 ? static_cast<int>(std::ceil(Chart.TopPosition / 10)) : 1;
  for (int Position = 0; Position <= static_cast<int>(Chart.TopPosition); Position += YStep) {
    Output << "<line x1=\"" << Frame::Left << "\" x2=\"" << Frame::Right << "\" y1=\""
           << Chart.Y(Position) << "\" y2=\"" << Chart.Y(Position) << "\"/>\n";
  }
  for (const double Tick : XTicks(Chart)) {
    Output << "<line x1=\"" << Chart.X(Tick) << "\" x2=\"" << Chart.X(Tick) << "\" y1=\""
           << Frame::Top << "\" y2=\"" << Frame::Bottom << "\"/>\n";
  }
  Output << "</g>\n<g stroke=\"#999999\" stroke-width=\"1\">\n";
  for (const std::size_t Boundary : Contents.Boundaries) {
    const double X = Chart.X(static_cast<double>(Boundary));
    Output << "<line stroke-dasharray=\"3 3\" x1=\"" << X << "\" x2=\"" << X << "\" y1=\""
           << Frame::Top << "\" y2=\"" << Frame::Bottom << "\"/>\n";
  }
  Output << "</g>\n";
}

void WriteAxes(std::ostream &Output, const Frame &Chart, bool OneRun, const ChartTexts &Words) {
  Output << "<g font-size=\"13\" fill=\"#333333\">\n";
  const int YStep =
      Chart.TopPosition > 10 ? static_cast<int>(std::ceil(Chart.TopPosition / 10)) : 1;
  for (int Position = 0; Position <= static_cast<int>(Chart.TopPosition); Position += YStep) {
    Output << "<text x=\"" << Frame::Left - 8 << "\" y=\"" << Chart.Y(Position) + 4
           << "\" text-anchor=\"end\">" << Position << "</text>\n";
  }
  for (const double Tick : XTicks(Chart)) {
    Output << "<text x=\"" << Chart.X(Tick) << "\" y=\"" << Frame::Bottom + 20
           << "\" text-anchor=\"middle\">" << std::llround(Tick) << "</text>\n";
  }
  Output << "<text x=\"" << (Frame::Left + Frame::Right) / 2 << "\" y=\"" << Frame::Bottom + 48
         << "\" text-anchor=\"middle\" font-size=\"15\">" << Words.TimeAxis
         << (Chart.Axis == Spacing::Logarithmic ? Words.LogarithmicScale : "") << "</text>\n"
         << "<text transform=\"translate(28 " << (Frame::Top + Frame::Bottom) / 2
         << ") rotate(-90)\" text-anchor=\"middle\" font-size=\"15\">"
         << (OneRun ? Words.OneRunAxis : Words.MeanAxis) << "</text>\n</g>\n"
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
           << Chart.Y(Values[Step].Mean + Band * Values[Step].HalfWidth.value_or(0)) << ' ';
  }
}

// The measured means as a curve, over a band of their confidence intervals where bands
// are drawn, dots at the results' checkpoints, and the exact value as a line across.
void WriteRule(std::ostream &Output, const Frame &Chart, const Findings &Found,
               const ChartContents &Contents, Rule Kind) {
  const SimulationResult &Measured = Found.Measured;
  const std::vector<Estimate> &Curve = Measured.AtCurveStep[Kind];
  Output << "<g stroke=\"" << Colours[Kind] << "\" fill=\"" << Colours[Kind] << "\">\n"
         << "<title>" << RuleName(Kind) << "</title>\n";
  if (Contents.Bands) {
    Output << "<polygon stroke=\"none\" fill-opacity=\"0.15\" points=\"";
    WritePoints(Output, Chart, Measured.CurveSteps, Curve, 1);
    WritePoints(Output, Chart, Measured.CurveSteps, Curve, -1, true);
    Output << "\"/>\n";
  }
  Output << "<polyline fill=\"none\" stroke-width=\"2.5\" points=\"";
  WritePoints(Output, Chart, Measured.CurveSteps, Curve, 0);
  Output << "\"/>\n";
  for (std::size_t Mark = 0; Mark < Measured.Checkpoints.size(); ++Mark) {
    Output << "<circle r=\"3.5\" cx=\"" << Chart.X(static_cast<double>(Measured.Checkpoints[Mark]))
           << "\" cy=\"" << Chart.Y(Measured.AtCheckpoint[Kind][Mark].Mean) << "\"/>\n";
  }
  const std::optional<double> Exact = ExactValues(Found)[Kind];
  if (Contents.ExactLine[Kind]) {
    Output << "<line stroke-width=\"1.5\" stroke-dasharray=\"" << ExactDashes(Kind) << "\" x1=\""
           << Frame::Left << "\" x2=\"" << Frame::Right << "\" y1=\"" << Chart.Y(*Exact)
           << "\" y2=\"" << Chart.Y(*Exact) << "\"/>\n";
  }
  if (Kind == Rule::FrequencyCount && Contents.LimitMarker) {
    const double Y = Chart.Y(*Exact);
    Output << "<polygon stroke=\"none\" points=\"" << Frame::Right << ',' << Y << ' '
           << Frame::Right + 10 << ',' << Y - 6 << ' ' << Frame::Right + 10 << ',' << Y + 6
           << "\"/>\n";
  }
  Output << "</g>\n";
}

// The key stands right of the plot and ends this short of the picture's edge.
constexpr double KeyRight = Frame::Width - 6;

// Characters' widths in thousandths of the type's size, from the space to the tilde: those of
// DejaVu Sans, what the chart's font falls back to where Helvetica and Arial are missing,
// and wider than either of them. Any other character is taken as a full em.
constexpr std::array<int, 95> Thousandths = {
    318, 401, 460, 838, 636, 950, 780, 275, 390, 390, 500, 838, 318, 361,  318, 337, 636, 636, 636,
    636, 636, 636, 636, 636, 636, 636, 337, 337, 838, 838, 838, 531, 1000, 684, 686, 698, 770, 632,
    575, 775, 752, 295, 295, 656, 557, 863, 748, 787, 603, 787, 695, 635,  611, 732, 684, 989, 685,
    611, 685, 390, 337, 390, 838, 500, 500, 613, 635, 550, 635, 615, 352,  635, 634, 278, 278, 579,
    278, 974, 634, 612, 635, 635, 411, 521, 392, 634, 592, 818, 592, 592,  525, 636, 337, 636, 838};

// How wide Text is drawn at Size, at most; UTF-8's continuation bytes add nothing.
double TextWidth(std::string_view Text, double Size) {
  int Total = 0;
  for (const char Byte : Text) {
    const auto Code = static_cast<unsigned char>(Byte);
    if (Code >= 32 && Code < 127) {
      Total += Thousandths[Code - 32];
    } else if (Code < 0x80 || Code >= 0xC0) {
      Total += 1000;
    }
  }
  return Size * Total / 1000;
}

// Text parted at its blanks into lines, the first no wider than First at Size and the
// others than Rest, each as long as it can be; a word wider than its room alone goes on a
// line of its own. Where Text does not fit on one line and Break is given, the first line
// ends at that blank, so that a label and its value are not parted mid-value.
std::vector<std::string> Wrapped(std::string_view Text, double Size, double First, double Rest,
                                 std::size_t Break = std::string_view::npos) {
  std::vector<std::string> Lines;
  while (!Text.empty()) {
    const double Room = Lines.empty() ? First : Rest;
    std::size_t End = Text.size();
    if (TextWidth(Text, Size) > Room) {
      End = std::min(Text.find(' '), Text.size());
      for (std::size_t Blank = Text.find(' ', End + 1);
           End < Text.size() && TextWidth(Text.substr(0, Blank), Size) <= Room;
           Blank = Text.find(' ', Blank + 1)) {
        End = std::min(Blank, Text.size());
      }
      if (Lines.empty() && Break < Text.size()) {
        End = Break;
      }
    }
    Lines.emplace_back(Text.substr(0, End));
    Text.remove_prefix(std::min(Text.size(), End + 1));
  }
  return Lines;
}

// Text in the key from X, its first line's baseline at Y, at Size (the type its group
// sets): what does not fit before the key's right end goes on in lines below, set in a
// little, Leading apart. Returns the lines it took.
std::size_t KeyText(std::ostream &Output, double X, double Y, double Size, double Leading,
                    std::string_view Text, std::string_view Style = "",
                    std::size_t Break = std::string_view::npos) {
  constexpr double Indent = 10;
  const std::vector<std::string> Lines =
      Wrapped(Text, Size, KeyRight - X, KeyRight - X - Indent, Break);
  for (std::size_t Line = 0; Line < Lines.size(); ++Line) {
    Output << "<text x=\"" << X + (Line == 0 ? 0 : Indent) << "\" y=\""
           << Y + Leading * static_cast<double>(Line) << "\"" << Style << ">" << Lines[Line]
           << "</text>\n";
  }
  return Lines.size();
}

// The legend's rows are 26 apart; a label's further lines 17.
constexpr double LegendRowHeight = 26;
constexpr double LegendLeading = 17;
double RowsFor(std::size_t Lines) {
  return 1 + static_cast<double>(Lines - 1) * LegendLeading / LegendRowHeight;
}

// One entry of the legend, Row rows below the first: a line drawn as Style, and its Label;
// the rows it took.
double LegendRow(std::ostream &Output, double Row, const std::string &Style,
                 std::string_view Label) {
  const double Y = Frame::Top + 10 + LegendRowHeight * Row;
  Output << "<line x1=\"700\" x2=\"730\" y1=\"" << Y << "\" y2=\"" << Y << "\" " << Style << "/>\n";
  return RowsFor(KeyText(Output, 738, Y + 5, 14, LegendLeading, Label));
}

// The legend; the rows it took.
double WriteLegend(std::ostream &Output, const std::vector<Rule> &Rules,
                   const ChartContents &Contents, const ChartTexts &Words) {
  Output << "<g font-size=\"14\" fill=\"#333333\">\n";
  double Row = 0;
  for (const Rule Kind : Rules) {
    Row +=
        LegendRow(Output, Row, std::string("stroke=\"") + Colours[Kind] + "\" stroke-width=\"2.5\"",
                  RuleName(Kind));
  }
  Row += 0.4;
  if (std::any_of(Rules.begin(), Rules.end(), [&](Rule Kind) {
        return Kind != Rule::FrequencyCount && Contents.ExactLine[Kind];
      })) {
    Row += LegendRow(Output, Row, "stroke=\"#333333\" stroke-dasharray=\"8 5\"", Words.ExactLine);
  }
  if (Contents.ExactLine[Rule::FrequencyCount]) {
    Row +=
        LegendRow(Output, Row, "stroke=\"#333333\" stroke-dasharray=\"2 4\"", Words.NeverReached);
  }
  if (Contents.LimitMarker) {
    const double Y = Frame::Top + 10 + LegendRowHeight * Row;
    Output << "<polygon fill=\"" << Colours[Rule::FrequencyCount] << "\" points=\"715," << Y
           << " 725," << Y - 6 << " 725," << Y + 6 << "\"/>\n";
    Row += RowsFor(KeyText(Output, 738, Y + 5, 14, LegendLeading, Words.Limit));
  }
  if (!Contents.Boundaries.empty()) {
    Row += LegendRow(Output, Row, "stroke=\"#999999\" stroke-dasharray=\"3 3\"", Words.NewPhase);
  }
  if (Contents.Bands) {
    Row += RowsFor(KeyText(Output, 700, Frame::Top + 15 + LegendRowHeight * Row, 12, 15,
                           Words.Bands, " font-size=\"12\""));
  }
  Output << "</g>\n";
  return Row;
}

// A ratio as the chart's narrow margin holds it: the mean alone, the interval being in the
// results and the CSV.
std::string ShortRatio(const Findings &Found, Rule Kind, const ChartTexts &Words) {
  if (Found.Best) {
    return RatioCell(Found, Kind);
  }
  const std::optional<Estimate> &Ratio = Found.Measured.RatioToBest[Kind];
  if (!Ratio) {
    return "none";
  }
  return std::string(Found.Measured.RatioAtMost ? Words.AtMost : "") + Fixed(Ratio->Mean, 3);
}

// What is proven of a rule's ratio, as the margin holds it after the ratio: "; proven ≤ 2".
std::string ProvenShort(Rule Kind, const ChartTexts &Words) {
  const ProvenBound &Proven = ProvenBoundOf(Kind);
  switch (Proven.Kind) {
  case ProofKind::Ceiling:
    return std::string(Words.ProvenAtMost) + Shortest(Proven.Ceiling);
  case ProofKind::NoCeiling:
    return std::string(Words.NoCeiling);
  case ProofKind::NotCompared:
    break;
  }
  return "";
}

// Under the legend: each rule's cost over the best possible, the figure a chart of one
// run, the adversary's above all, is there to show. Returns where its last line ends.
double WriteRatios(std::ostream &Output, const Findings &Found, double Row,
                   const ChartTexts &Words) {
  double Y = Frame::Top + LegendRowHeight * Row + 30;
  const auto Line = [&](const std::string &Text, std::string_view Style,
                        std::size_t Break = std::string_view::npos) {
    Y += 18 * static_cast<double>(KeyText(Output, 700, Y, 13, 18, Text, Style, Break));
  };
  Output << "<g font-size=\"13\" fill=\"#333333\">\n";
  Line(std::string(Words.RatiosHeading), " font-weight=\"bold\"");
  for (const Rule Kind : Found.Settings.Rules) {
    if (Kind != Rule::OptimalOrder) {
      const std::string Name(RuleName(Kind));
      Line(Name + ": " + ShortRatio(Found, Kind, Words) + ProvenShort(Kind, Words), "",
           Name.size() + 1);
    }
  }
  if (Found.Best) {
    Line(std::string(Words.BestPossible) + BestPossibleSummary(*Found.Best), "");
  } else {
    Line(std::string(Found.Measured.RatioAtMost ? Words.MeansAtMost : Words.MeansOverRuns), "");
  }
  Output << "</g>\n";
  return Y - 18;
}

// Text as XML takes it between tags.
std::string XmlEscaped(const std::string &Text) {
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

// The picture is as tall as its key needs, and no less than its frame.
void WriteSvg(std::ostream &Output, const Findings &Found, ChartWording Wording) {
  const ChartTexts &Words = TextsFor(Wording);
  const Frame Chart = FrameFor(Found);
  const ChartContents Contents = WhatIsDrawn(Found, Chart);
  std::ostringstream Body;
  Body << std::setprecision(6);
  WriteGrid(Body, Chart, Contents);
  WriteAxes(Body, Chart, OneRun(Found), Words);
  for (const Rule Kind : Found.Settings.Rules) {
    WriteRule(Body, Chart, Found, Contents, Kind);
  }
  const double KeyEnd =
      WriteRatios(Body, Found, WriteLegend(Body, Found.Settings.Rules, Contents, Words), Words);
  const double Height = std::max(Frame::Height, std::ceil(KeyEnd + 12));
  Output << std::setprecision(6) << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\""
         << Frame::Width << "\" height=\"" << Height << "\" viewBox=\"0 0 " << Frame::Width << ' '
         << Height << "\" font-family=\"Helvetica, Arial, sans-serif\">\n"
         << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
         << "<text x=\"" << Frame::Left << "\" y=\"30\" font-size=\"19\">" << Words.Title
         << "</text>\n"
         << "<text x=\"" << Frame::Left << "\" y=\"52\" font-size=\"13\" fill=\"#555555\">"
         << XmlEscaped(Wording == ChartWording::Plain ? Found.PlainDescription : Found.Description)
         << "</text>\n"
         << Body.str() << "</svg>\n";
}
