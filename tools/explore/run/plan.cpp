// A plan from the settings given: the options checked together, each refused where the
// others leave it nothing to do.
#include "run/plan.h"

#include <vector>

namespace {

Pattern PatternOf(const Options &Chosen) {
  switch (Chosen.PatternChosen) {
  case PatternKind::Zipf:
    return Chosen.ZipfLaw;
  case PatternKind::Uniform:
    return Uniform{};
  case PatternKind::Geometric:
    return Chosen.GeometricLaw;
  case PatternKind::Phases:
    return Chosen.Phases;
  case PatternKind::Alternate:
    return Alternate{};
  case PatternKind::Adversary:
    return Chosen.AgainstRule;
  }
  return Chosen.ZipfLaw;
}

// A count that ParseValue has held within its setting's range, which the type holds.
template <typename Whole> Whole Narrowed(const SettingValue &Value) {
  return static_cast<Whole>(std::get<std::uint64_t>(Value));
}

// An option given with others that leave it nothing to do, named with the one that does.
struct Refusal {
  Setting Subject;
  bool Refused;
  std::string Why;
};

} // namespace

void TakeValue(Options &Chosen, Setting Id, const SettingValue &Value) {
  switch (Id) {
  case Setting::Pattern:
    Chosen.PatternChosen = static_cast<PatternKind>(std::get<WordChoice>(Value).Index);
    break;
  case Setting::Exponent:
    Chosen.ZipfLaw.Exponent = std::get<double>(Value);
    break;
  case Setting::Ratio:
    Chosen.GeometricLaw.Ratio = std::get<double>(Value);
    break;
  case Setting::WorkingSet:
    Chosen.Phases.WorkingSet = Narrowed<std::size_t>(Value);
    break;
  case Setting::PhaseLength:
    Chosen.Phases.PhaseLength = Narrowed<std::size_t>(Value);
    break;
  case Setting::Against:
    Chosen.AgainstRule.Followed = FollowedRules.at(std::get<WordChoice>(Value).Index);
    break;
  case Setting::Compare:
    Chosen.Compared = static_cast<RulesCompared>(std::get<WordChoice>(Value).Index);
    break;
  case Setting::Replay:
    Chosen.ReplayFile = std::get<std::string>(Value);
    break;
  case Setting::Size:
    Chosen.Size = Narrowed<std::size_t>(Value);
    break;
  case Setting::Searches:
    Chosen.Searches = Narrowed<std::size_t>(Value);
    break;
  case Setting::Runs:
    Chosen.Runs = Narrowed<std::size_t>(Value);
    break;
  case Setting::Seed:
    Chosen.Seed = std::get<std::uint64_t>(Value);
    break;
  case Setting::Threads:
    Chosen.Threads = Narrowed<unsigned>(Value);
    break;
  case Setting::Trace:
    Chosen.Trace = Narrowed<std::size_t>(Value);
    break;
  case Setting::Csv:
    Chosen.CsvFile = std::get<std::string>(Value);
    break;
  case Setting::Svg:
    Chosen.SvgFile = std::get<std::string>(Value);
    break;
  case Setting::Json:
    Chosen.JsonFile = std::get<std::string>(Value);
    break;
  case Setting::XAxis:
    Chosen.XAxis = std::get<WordChoice>(Value).Index == 0 ? Spacing::Logarithmic : Spacing::Linear;
    break;
  case Setting::ChartWords:
    Chosen.ChartIn = static_cast<ChartWording>(std::get<WordChoice>(Value).Index);
    break;
  }
}

namespace {

// The first setting given that the others leave nothing to do, and why, in Words; none
// where every one given has an effect.
std::optional<std::string> FirstRefusal(const Options &Chosen, const GivenSettings &Names,
                                        const Wording &Words) {
  const auto Given = [&](Setting Id) { return Names.contains(Id); };
  const auto Name = [&](Setting Id) { return Words.Name(InfoOf(Id)); };
  const auto Only = [&](PatternKind Kind) {
    return "only with " +
           Words.Choice(InfoOf(Setting::Pattern), PatternWords[static_cast<std::size_t>(Kind)]);
  };
  const bool Replay = Given(Setting::Replay);
  const bool OneRun = Replay || OneFixedSequence(PatternOf(Chosen));
  const bool Trace = Given(Setting::Trace);
  const std::string Deterministic =
      Replay ? "not with " + Name(Setting::Replay) + ": a replay is one run of its own numbers"
             : "not with " +
                   Words.Choice(InfoOf(Setting::Pattern),
                                PatternWords[static_cast<std::size_t>(Chosen.PatternChosen)]) +
                   ": it is one deterministic run";
  const auto NotWith = [&](Setting Id, const char *Why) {
    return "not with " + Name(Id) + ": " + Why;
  };
  const auto Foreign = [&](Setting Id, PatternKind Kind) {
    return Given(Id) && (Replay || Chosen.PatternChosen != Kind);
  };
  const std::vector<Refusal> Refusals = {
      {Setting::Pattern, Given(Setting::Pattern) && Replay,
       NotWith(Setting::Replay, "a replay is its own pattern")},
      {Setting::Exponent, Foreign(Setting::Exponent, PatternKind::Zipf), Only(PatternKind::Zipf)},
      {Setting::Ratio, Foreign(Setting::Ratio, PatternKind::Geometric),
       Only(PatternKind::Geometric)},
      {Setting::WorkingSet, Foreign(Setting::WorkingSet, PatternKind::Phases),
       Only(PatternKind::Phases)},
      {Setting::PhaseLength, Foreign(Setting::PhaseLength, PatternKind::Phases),
       Only(PatternKind::Phases)},
      {Setting::Against, Foreign(Setting::Against, PatternKind::Adversary),
       Only(PatternKind::Adversary)},
      {Setting::Runs, Given(Setting::Runs) && OneRun, Deterministic},
      {Setting::Seed, Given(Setting::Seed) && OneRun, Deterministic},
      {Setting::Threads, Given(Setting::Threads) && (OneRun || Trace),
       OneRun ? Deterministic : "not with " + Name(Setting::Trace)},
      {Setting::Runs, Given(Setting::Runs) && Trace,
       NotWith(Setting::Trace, "a trace follows one run")},
      {Setting::Searches, Given(Setting::Searches) && Replay,
       NotWith(Setting::Replay, "it searches its numbers")},
      {Setting::Searches, Given(Setting::Searches) && Trace,
       "not with " + Name(Setting::Trace) + ": " + Name(Setting::Trace) + " N counts them"},
      {Setting::Svg, Given(Setting::Svg) && Trace, NotWith(Setting::Trace, "a trace is a table")},
      {Setting::Csv, Given(Setting::Csv) && Trace, NotWith(Setting::Trace, "a trace is a table")},
      {Setting::XAxis, Given(Setting::XAxis) && !Given(Setting::Svg) && !Given(Setting::Csv),
       "only with " + Name(Setting::Svg) + " or " + Name(Setting::Csv) + ", whose curve it spaces"},
      {Setting::ChartWords, Given(Setting::ChartWords) && !Given(Setting::Svg),
       "only with " + Name(Setting::Svg) + ", whose words it sets"},
  };
  for (const Refusal &Case : Refusals) {
    if (Case.Refused) {
      return Name(Case.Subject) + ": " + Case.Why;
    }
  }
  if (Chosen.PatternChosen == PatternKind::Phases && Chosen.Phases.WorkingSet > Chosen.Size) {
    return Name(Setting::WorkingSet) + ": " + std::to_string(Chosen.Phases.WorkingSet) +
           " is more than " + Words.TableSize(Chosen.Size);
  }
  return std::nullopt;
}

} // namespace

Options DefaultOptions() {
  Options Chosen;
  for (const SettingInfo &Info : AllSettings()) {
    // A default the list's own parser refused would leave its zero, which the tests see.
    if (const std::optional<SettingValue> Value = ParseValue(Info, Info.Default)) {
      TakeValue(Chosen, Info.Id, *Value);
    }
  }
  return Chosen;
}

std::variant<Plan, std::string> PlanOf(const Options &Chosen, const GivenSettings &Names,
                                       const Wording &Words) {
  if (std::optional<std::string> Why = FirstRefusal(Chosen, Names, Words)) {
    return *std::move(Why);
  }
  const bool Replay = Names.contains(Setting::Replay);
  Plan Planned{.Searched = PatternOf(Chosen),
               .Size = Chosen.Size,
               .Seed = Chosen.Seed,
               .Work = {},
               .Rules = RulesOf(Chosen.Compared)};
  if (Replay) {
    Planned.Searched = ReplayOf{Chosen.ReplayFile};
  }
  if (Names.contains(Setting::Trace)) {
    Planned.Work = TracePlan{Chosen.Trace};
  } else {
    const bool Repeating = !Replay && (Chosen.PatternChosen == PatternKind::Phases ||
                                       OneFixedSequence(PatternOf(Chosen)));
    Planned.Work = SimulationPlan{
        .Searches = Chosen.Searches,
        .Runs = Chosen.Runs,
        .Threads = Chosen.Threads,
        .Axis = Chosen.XAxis.value_or(Repeating ? Spacing::Linear : Spacing::Logarithmic),
        .ChartIn = Chosen.ChartIn};
  }
  const std::pair<Setting, ReportFile> Reports[] = {{Setting::Csv, ReportFile::Csv},
                                                    {Setting::Svg, ReportFile::Svg},
                                                    {Setting::Json, ReportFile::Json}};
  for (const auto &[Id, Kind] : Reports) {
    if (Names.contains(Id)) {
      Planned.Files.insert(Kind);
    }
  }
  return Planned;
}

std::string ReplayName(const ReplayOf &From) {
  if (!From.Called.empty()) {
    return From.Called;
  }
  return From.File == "-" ? "standard input" : From.File;
}
