// The findings as JSON, written by a small writer of its own: the layout is the explorer's
// to keep stable (one row, note or search a line), and nothing more than strings, numbers,
// objects and arrays is needed.
#include "reports/json.h"

#include "reports/rows.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

// Writes JSON as it is told, with commas, line breaks and indentation where they belong:
// a container opened Inline goes on one line, with all it holds.
class JsonWriter {
public:
  explicit JsonWriter(std::ostream &Output) : Output(Output) {}

  // Item runs before the new level is pushed, so the comma and the line break belong to the
  // container around it. The level takes Inline from that container too, which is why callers mark
  // only the outermost one of a line.
  void Open(char Bracket, bool Inline = false) {
    Item();
    Output << Bracket;
    Levels.push_back({Bracket == '{' ? '}' : ']', Inline || InlineNow()});
  }
  // Each Close ends the latest Open, so the calls must pair up and at least one level must be
  // open.
  void Close() {
    const Level Closed = Levels.back();
    // Popped before the line break, so the closing bracket is indented like the line that opened
    // the container. An empty container gets no break and stays "[]".
    Levels.pop_back();
    if (!Closed.Inline && !Closed.First) {
      NewLine();
    }
    Output << Closed.Bracket;
    // Closing the outermost container ends the document with a line break.
    if (Levels.empty()) {
      Output << '\n';
    }
  }
  // A member's name, its value to follow.
  JsonWriter &Key(std::string_view Name) {
    Item();
    Output << JsonString(Name) << ": ";
    // The value after a name must not get a comma or a line break of its own; this makes the next
    // Item do nothing but clear the flag. A name therefore has to be followed by exactly one value
    // or container.
    AfterKey = true;
    return *this;
  }
  void Text(std::string_view Value) {
    Item();
    Output << JsonString(Value);
  }
  void Number(double Value) {
    Item();
    Output << JsonNumber(Value);
  }
  // Counts are written as integers and do not pass through a double, which cannot hold every whole
  // number above 2^53.
  void Whole(std::uint64_t Value) {
    Item();
    Output << Value;
  }
  void Flag(bool Value) {
    Item();
    Output << (Value ? "true" : "false");
  }

private:
  struct Level {
    char Bracket;
    bool Inline;
    // True until the level has received a member; it holds back the first comma and tells Close
    // that the container is empty.
    bool First = true;
  };
  // Held by reference, so the stream must outlive the writer.
  std::ostream &Output;
  std::vector<Level> Levels;
  bool AfterKey = false;

  [[nodiscard]] bool InlineNow() const { return !Levels.empty() && Levels.back().Inline; }
  // Two spaces for each level still open.
  void NewLine() { Output << '\n' << std::string(Levels.size() * 2, ' '); }
  // Before a value or a member: the comma after the one before, and its place.
  void Item() {
    // The name has already placed the pair. For {"a": 1, "b": 2} written inline, "a" gets nothing
    // before it, the 1 stops here, and "b" gets the comma and the space.
    if (AfterKey) {
      AfterKey = false;
      return;
    }
    // The outermost value has nothing before it to be separated from.
    if (Levels.empty()) {
      return;
    }
    Level &Current = Levels.back();
    if (!Current.First) {
      Output << ',';
    }
    if (!Current.Inline) {
      NewLine();
    } else if (!Current.First) {
      Output << ' ';
    }
    Current.First = false;
  }
};

// How the JSON names a row's kind, and why a cell has no figure.
std::string_view RowKey(RowKind Kind) {
  // These keys are what a program reading the JSON matches on, apart from the label meant for
  // people. Notes use them as well, to name the rows they belong to.
  switch (Kind) {
  case RowKind::Checkpoint:
    return "checkpoint";
  case RowKind::LongRun:
    return "long-run";
  case RowKind::PhaseStart:
    return "phase-start";
  case RowKind::PhaseRest:
    return "phase-rest";
  case RowKind::Exact:
    return "exact";
  case RowKind::Overwork:
    return "overwork";
  case RowKind::Settled:
    return "settled";
  case RowKind::Cost:
    return "cost";
  case RowKind::Ratio:
    return "ratio";
  case RowKind::Proven:
    return "proven";
  }
  return "";
}

std::string_view NoFigureKey(NoFigure Why) {
  switch (Why) {
  case NoFigure::NotComputed:
    return "not-computed";
  case NoFigure::NotIndependent:
    return "not-independent";
  case NoFigure::StartsInOrder:
    return "starts-in-order";
  case NoFigure::NotMeasured:
    return "not-measured";
  case NoFigure::NoCeiling:
    return "no-ceiling";
  }
  return "";
}

// WritePerRunBest takes its key from here too, so exact results are named alike for one sequence
// and for many runs.
std::string_view ExactByKey(ExactBy Method) {
  switch (Method) {
  case ExactBy::AllArrangements:
    return "all-arrangements";
  case ExactBy::AgreeingPairs:
    return "agreeing-pairs";
  case ExactBy::BoundsMeet:
    return "bounds-meet";
  }
  return "";
}

std::string_view WarningKey(WarningKind Kind) {
  switch (Kind) {
  case WarningKind::Skipped:
    return "skipped";
  case WarningKind::SkippedMore:
    return "skipped-more";
  }
  return "";
}

// The strategy that gives the upper bound, and why the best possible was not found, as
// keys.
std::string UpperByKey(const UpperBound &Upper) {
  // A rule's own key where a rule gives the bound, otherwise the order by how often the numbers
  // are searched, the same choice as in StrategyName.
  if (const auto *Kind = std::get_if<Rule>(&Upper.By)) {
    return std::string(RuleKey(*Kind));
  }
  return "by-frequency";
}
std::string_view WhyBoundedKey(const BoundedBest &Bounded) {
  switch (Bounded.Why) {
  case BoundedBecause::BeyondLimits:
    return "not-sought";
  case BoundedBecause::BoundUnreachable:
    return "bound-unreachable";
  case BoundedBecause::SearchStopped:
    return "search-stopped";
  }
  return "";
}

// The "kind" member tells a reader what follows: "exact" brings the value and how it was found,
// "bounds" brings both ends, the strategy behind the upper one and the reason for stopping there.
void WriteBest(JsonWriter &Json, const BestPossible &Best) {
  Json.Key("best_possible").Open('{', true);
  if (const auto *Exact = std::get_if<ExactBest>(&Best)) {
    Json.Key("kind").Text("exact");
    Json.Key("value").Whole(Exact->Cost);
    Json.Key("how").Text(ExactByKey(Exact->Method));
  } else {
    const auto &Bounded = std::get<BoundedBest>(Best);
    Json.Key("kind").Text("bounds");
    Json.Key("lower").Whole(Bounded.Lower);
    Json.Key("upper").Whole(Bounded.Upper.Cost);
    Json.Key("upper_by").Text(UpperByKey(Bounded.Upper));
    Json.Key("why").Text(WhyBoundedKey(Bounded));
  }
  Json.Close();
}

// A simulation measures each run against its own best possible: exactly for a few
// numbers, otherwise against the lower bound.
void WritePerRunBest(JsonWriter &Json, const Findings &Found) {
  // The same member name as in WriteBest, but without a figure, since each run has a best possible
  // of its own. A reader has to look at "kind" before expecting a value.
  Json.Key("best_possible").Open('{', true);
  Json.Key("kind").Text(Found.Measured.RatioAtMost ? "per-run-lower-bound" : "per-run-exact");
  Json.Key("how").Text(Found.Measured.RatioAtMost ? "pairwise-lower-bound"
                                                  : ExactByKey(ExactBy::AllArrangements));
  Json.Close();
}

// The title as the results have it, and what was searched in a class's words.
void WriteHead(JsonWriter &Json, std::string_view Title, const Searched &What) {
  // Left open on purpose: everything written afterwards becomes a member of this object, and the
  // last Close in WriteFindingsJson or WriteTraceJson ends it.
  Json.Open('{');
  Json.Key("format").Text("transposition-explore findings");
  Json.Key("version").Whole(FindingsJsonVersion);
  Json.Key("title").Text(Title);
  Json.Key("searched").Text(What.PlainWords);
}

void WriteSettings(JsonWriter &Json, const Searched &What, std::size_t Searches, std::size_t Runs) {
  const Plan &Planned = What.Planned;
  // A replay, the alternate pattern and the adversary draw nothing, so have no seed.
  const auto *Drawn = std::get_if<Pattern>(&Planned.Searched);
  const bool DrawnAtRandom = Drawn != nullptr && !OneFixedSequence(*Drawn);
  Json.Key("settings").Open('{', true);
  if (Drawn != nullptr) {
    Json.Key("pattern").Text(PatternWord(*Drawn));
    // Only a pattern with parameters has a branch here; any other is described by its word alone.
    if (const auto *Law = std::get_if<Zipf>(Drawn)) {
      Json.Key("exponent").Number(Law->Exponent);
    } else if (const auto *Law = std::get_if<Geometric>(Drawn)) {
      Json.Key("ratio").Number(Law->Ratio);
    } else if (const auto *Phases = std::get_if<PhasePattern>(Drawn)) {
      Json.Key("working-set").Whole(Phases->WorkingSet);
      Json.Key("phase-length").Whole(Phases->PhaseLength);
    } else if (const auto *Against = std::get_if<Adversary>(Drawn)) {
      Json.Key("against").Text(RuleKey(Against->Followed));
    }
  } else {
    const auto &Replayed = std::get<ReplayOf>(Planned.Searched);
    // Where nothing was recorded about the reading, a default ReplayRead stands in, so both
    // members are written for every replay.
    const ReplayRead Read = What.Read.value_or(ReplayRead{});
    Json.Key("replay").Open('{');
    Json.Key("source").Text(ReplayName(Replayed));
    Json.Key("numbers_read").Whole(Read.Numbers);
    Json.Key("ended_at_zero").Flag(Read.EndedAtZero);
    Json.Close();
  }
  Json.Key("size").Whole(Planned.Size);
  // A trace gives its length from the plan and leaves out accesses and runs, so the Searches and
  // Runs arguments go unused for it.
  if (const auto *Traced = std::get_if<TracePlan>(&Planned.Work)) {
    Json.Key("trace").Whole(Traced->Searches);
  } else {
    Json.Key("accesses").Whole(Searches);
    Json.Key("runs").Whole(Runs);
  }
  if (DrawnAtRandom) {
    Json.Key("seed").Whole(Planned.Seed);
  }
  if (const auto *Simulation = std::get_if<SimulationPlan>(&Planned.Work)) {
    Json.Key("x-axis").Text(AxisWord(Simulation->Axis));
  }
  // Given where it is not the usual rules, as the command line leaves it out.
  if (Planned.Rules != RulesOf(RulesCompared::Usual)) {
    // Any set other than the usual one is written as the word for All. The words are indexed by
    // the enumerator's value, so their order must follow that of RulesCompared.
    Json.Key("compare").Text(ComparedWords[static_cast<std::size_t>(RulesCompared::All)]);
  }
  Json.Close();
}

// The order of this list matters: WriteTraceJson walks the same rules for each search, and its
// entries carry no key, so the n-th entry belongs to the n-th rule here.
void WriteColumns(JsonWriter &Json, std::string_view Header, const std::vector<Rule> &Rules) {
  Json.Key("row_header").Text(Header);
  Json.Key("rules").Open('[', true);
  for (const Rule Kind : Rules) {
    Json.Open('{');
    Json.Key("key").Text(RuleKey(Kind));
    Json.Key("name").Text(RuleName(Kind));
    Json.Close();
  }
  Json.Close();
}

void WriteCell(JsonWriter &Json, const Cell &Figures) {
  Json.Open('{');
  Json.Key("text").Text(Figures.Text);
  // An absent figure leaves its member out instead of writing null or 0, so a reader must take a
  // missing name as "no such figure".
  const auto Optional = [&](std::string_view Name, const std::optional<double> &Value) {
    if (Value) {
      Json.Key(Name).Number(*Value);
    }
  };
  Optional("value", Figures.Value);
  Optional("half_width", Figures.HalfWidth);
  Optional("low", Figures.Low);
  Optional("high", Figures.High);
  if (Figures.Limit) {
    Json.Key("limit").Flag(true);
  }
  if (Figures.AtMost) {
    Json.Key("at_most").Flag(true);
  }
  // Three states: true, false, or no member at all where the question does not arise. The two
  // flags above are written only when true.
  if (Figures.Settled) {
    Json.Key("settled").Flag(*Figures.Settled);
  }
  if (Figures.None) {
    Json.Key("none").Text(NoFigureKey(*Figures.None));
  }
  Json.Close();
}

void WriteRows(JsonWriter &Json, const Findings &Found) {
  Json.Key("rows").Open('[');
  for (const ResultRow &Line : ResultRows(Found)) {
    // Inline here puts the whole row on one line, cells included, as they inherit it; the "rows"
    // array around it still breaks before each row.
    Json.Open('{', true);
    Json.Key("kind").Text(RowKey(Line.Kind));
    Json.Key("label").Text(Line.Label);
    // Search is written for a checkpoint only; other kinds of row are told apart by their kind and
    // label.
    if (Line.Kind == RowKind::Checkpoint) {
      Json.Key("search").Whole(Line.Search);
    }
    Json.Key("cells").Open('[');
    for (const Cell &Figures : Line.Cells) {
      WriteCell(Json, Figures);
    }
    Json.Close();
    Json.Close();
  }
  Json.Close();
}

// A note's text on one line, where the results break it.
void WriteNotes(JsonWriter &Json, const Findings &Found) {
  Json.Key("notes").Open('[');
  for (const ResultNote &Note : ResultNotes(Found)) {
    std::string Text;
    for (const std::string &Line : Note.Body) {
      // The space goes before each line but the first, so "a" and "b" become "a b" with none left
      // over at either end.
      Text += (Text.empty() ? "" : " ") + Line;
    }
    Json.Open('{', true);
    Json.Key("rows").Open('[');
    for (const RowKind Kind : Note.Rows) {
      Json.Text(RowKey(Kind));
    }
    Json.Close();
    Json.Key("label").Text(Note.Label);
    Json.Key("text").Text(Text);
    Json.Close();
  }
  Json.Close();
}

void WriteWarnings(JsonWriter &Json, std::span<const RunWarning> Warnings) {
  Json.Key("warnings").Open('[');
  for (const RunWarning &Warning : Warnings) {
    Json.Open('{', true);
    Json.Key("kind").Text(WarningKey(Warning.Kind));
    Json.Key("source").Text(Warning.Source);
    // The count is left out when there is none, which keeps it distinct from a count of 0.
    if (Warning.Count) {
      Json.Key("count").Whole(*Warning.Count);
    }
    Json.Key("text").Text(Warning.Text);
    Json.Close();
  }
  Json.Close();
}

} // namespace

// The result includes the quotes around it. Bytes of 0x80 and above are copied unchanged, so Text
// has to be UTF-8 already for the JSON to be valid.
std::string JsonString(std::string_view Text) {
  std::string Quoted = "\"";
  for (const char Byte : Text) {
    switch (Byte) {
    case '"':
      Quoted += "\\\"";
      break;
    case '\\':
      Quoted += "\\\\";
      break;
    case '\n':
      Quoted += "\\n";
      break;
    case '\t':
      Quoted += "\\t";
      break;
    case '\r':
      Quoted += "\\r";
      break;
    default:
      // Where char is signed, the bytes of "±" are negative and would pass as control characters
      // without the cast.
      if (static_cast<unsigned char>(Byte) < 0x20) {
        static constexpr char Hex[] = "0123456789abcdef";
        const auto Code = static_cast<unsigned char>(Byte);
        Quoted += "\\u00";
        Quoted += Hex[Code / 16];
        Quoted += Hex[Code % 16];
      } else {
        Quoted += Byte;
      }
    }
  }
  return Quoted + '"';
}

std::string JsonNumber(double Value) {
  // JSON has no way to write infinity or NaN.
  if (!std::isfinite(Value)) {
    return "null";
  }
  // The fewest significant digits that read back as the same double. std::to_chars gives
  // the same digits, but brings some 100 KiB of tables into the page's WebAssembly module.
  std::array<char, 32> Digits{};
  for (int Precision = 1;; ++Precision) {
    const int Length = std::snprintf(Digits.data(), Digits.size(), "%.*g", Precision, Value);
    // 0.1 ends at one digit, while a third needs 16. At 17 digits a double always reads back the
    // same, so the loop stops there without a check. The longest such text has 24 characters and
    // fits the array.
    if (Precision == std::numeric_limits<double>::max_digits10 ||
        std::strtod(Digits.data(), nullptr) == Value) {
      return {Digits.data(), static_cast<std::size_t>(Length)};
    }
  }
}

void WriteFindingsJson(std::ostream &Output, const Findings &Found) {
  JsonWriter Json(Output);
  WriteHead(Json, ResultsTitle(Found), Found.What);
  WriteSettings(Json, Found.What, SearchesOf(Found.Settings.Source), RunsOf(Found.Settings.Source));
  WriteColumns(Json, RowHeader(Found), Found.Settings.Rules);
  WriteRows(Json, Found);
  WriteNotes(Json, Found);
  WriteWarnings(Json, Found.What.Warnings);
  // A best possible for the findings as a whole is written with its figures; otherwise only the
  // way each run was measured is given.
  if (Found.Best) {
    WriteBest(Json, *Found.Best);
  } else {
    WritePerRunBest(Json, Found);
  }
  Json.Close();
}

void WriteTraceJson(std::ostream &Output, const TraceFindings &Traced) {
  JsonWriter Json(Output);
  WriteHead(Json, TraceTitle(), Traced.What);
  // The 1 only fills the parameter: for a trace plan WriteSettings writes no number of runs.
  WriteSettings(Json, Traced.What, Traced.Searches.size(), 1);
  WriteColumns(Json, "search", Traced.Rules);
  WriteWarnings(Json, Traced.What.Warnings);
  WriteBest(Json, Traced.Best);
  Json.Key("trace").Open('[');
  const std::vector<TraceRow> Rows = TraceRows(Traced);
  for (std::size_t Step = 0; Step < Rows.size(); ++Step) {
    const TraceRow &Row = Rows[Step];
    Json.Open('{', true);
    // Searches count from 1 for the reader, while Step counts from 0.
    Json.Key("search").Whole(Step + 1);
    // Whole takes an unsigned value, so the searched numbers must not be negative.
    Json.Key("number").Whole(static_cast<std::uint64_t>(Row.Number));
    Json.Key("rules").Open('[');
    for (const Rule Kind : Traced.Rules) {
      // BIT's and COMB's are averages; every other rule's are whole.
      const auto Place = [&](std::string_view Name, double Value) {
        if (Randomised(Kind)) {
          Json.Key(Name).Number(Value);
        } else {
          Json.Key(Name).Whole(static_cast<std::uint64_t>(Value));
        }
      };
      Json.Open('{');
      Place("position", Row.Rules[Kind].Position);
      Place("total", Row.Rules[Kind].Total);
      Json.Close();
    }
    Json.Close();
    // Without a strategy to show the member is left out. With one, StrategyIn is followed
    // unchecked, so TraceRows has to set the two together.
    if (Row.Strategy) {
      Json.Key("best_possible").Open('{');
      Json.Key("position").Whole(Row.Strategy->Position);
      Json.Key("total").Whole(Row.Strategy->Total);
      Json.Key("arrangement").Open('[');
      for (const std::int32_t Number : *Row.StrategyIn) {
        Json.Whole(static_cast<std::uint64_t>(Number));
      }
      Json.Close();
      Json.Close();
    }
    Json.Close();
  }
  // Ends the "trace" array; the Close after it ends the object that WriteHead opened.
  Json.Close();
  Json.Close();
}
