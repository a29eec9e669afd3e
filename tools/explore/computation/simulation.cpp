// The simulation: every rule run on each run's searches, the runs shared among threads in
// blocks whose sums are combined in order.
#include "computation/simulation.h"

#include "computation/exact.h"
#include "computation/optimum.h"
#include "computation/threads.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <iterator>

namespace {

// A block's sums are kept only until it is added: the memory kept is some blocks a thread,
// however many runs.
constexpr std::size_t BlocksPerThread = 4;

// The per-run figures of one rule, besides those at the measured steps.
struct RuleSums {
  RunSums SecondHalfMean;
  RunSums Overwork;
  RunSums LastTenthMean;
  RunSums PhaseStartMean;
  RunSums PhaseRestMean;
  RunSums Cost;
  RunSums RatioToBest;

  void Add(const RuleSums &Other);
};

// Every figure of a rule, in the order its sums are added and written out as numbers.
constexpr std::array<RunSums RuleSums::*, 7> RuleFigures = {
    &RuleSums::SecondHalfMean, &RuleSums::Overwork,      &RuleSums::LastTenthMean,
    &RuleSums::PhaseStartMean, &RuleSums::PhaseRestMean, &RuleSums::Cost,
    &RuleSums::RatioToBest};
static_assert(sizeof(RuleSums) == RuleFigures.size() * sizeof(RunSums),
              "RuleFigures lists every figure of a rule");

void RuleSums::Add(const RuleSums &Other) {
  for (RunSums RuleSums::*Figure : RuleFigures) {
    (this->*Figure).Add(Other.*Figure);
  }
}

// Sums over some runs: per rule and measured step, the position there; per rule, the rest.
struct Sums {
  std::vector<Rule> Rules;     // those compared
  std::vector<RunSums> AtStep; // [rule * steps + step]
  PerRule<RuleSums> Figures;

  Sums(std::size_t Steps, std::vector<Rule> Compared)
      : Rules(std::move(Compared)), AtStep(RuleCount * Steps) {}

  // Back to no runs, keeping the memory.
  void Clear() {
    std::fill(AtStep.begin(), AtStep.end(), RunSums{});
    Figures = {};
  }

  void Add(const Sums &Other) {
    for (std::size_t Index = 0; Index < AtStep.size(); ++Index) {
      AtStep[Index].Add(Other.AtStep[Index]);
    }
    for (const Rule Kind : Rules) {
      Figures[Kind].Add(Other.Figures[Kind]);
    }
  }

  // Every sum of runs' figures of the rules compared, in the order they are written out as
  // numbers: the steps', then each rule's figures.
  template <typename Visit> void ForEach(const Visit &Each) {
    const std::size_t Steps = AtStep.size() / RuleCount;
    for (const Rule Kind : Rules) {
      for (std::size_t Step = 0; Step < Steps; ++Step) {
        Each(AtStep[static_cast<std::size_t>(Kind) * Steps + Step]);
      }
    }
    for (const Rule Kind : Rules) {
      for (RunSums RuleSums::*Figure : RuleFigures) {
        Each(Figures[Kind].*Figure);
      }
    }
  }

  [[nodiscard]] std::size_t NumberCount() const {
    return Rules.size() * (AtStep.size() / RuleCount + RuleFigures.size()) * RunSumsNumbers;
  }

  void WriteNumbers(std::vector<double> &Out) {
    Out.assign(NumberCount(), 0);
    std::size_t At = 0;
    ForEach([&](const RunSums &Figure) {
      Out[At + RunSumsSumAt] = Figure.Sum;
      Out[At + RunSumsSquaresAt] = Figure.SumOfSquares;
      Out[At + RunSumsLeastAt] = Figure.Least;
      Out[At + RunSumsGreatestAt] = Figure.Greatest;
      At += RunSumsNumbers;
    });
  }

  void ReadNumbers(std::span<const double> In) {
    std::size_t At = 0;
    ForEach([&](RunSums &Figure) {
      Figure = {.Sum = In[At + RunSumsSumAt],
                .SumOfSquares = In[At + RunSumsSquaresAt],
                .Least = In[At + RunSumsLeastAt],
                .Greatest = In[At + RunSumsGreatestAt]};
      At += RunSumsNumbers;
    });
  }
};

// What every run shares: its source of searches, and what is worked out from it once.
struct RunContext {
  const SimulationSettings &Settings;
  const SearchSource &Source;
  const std::vector<Rule> &Rules;
  std::size_t Searches;
  Probabilities Chances; // what the optimal order follows, and independent draws draw by
  NumberSampler Sampler; // by Chances; only independent draws draw from it
  const PerRule<std::optional<double>> &LongRunValues;
  std::uint64_t Seed;
  std::vector<std::size_t> Steps; // the steps measured, rising
  // Each drawn run's best possible is sought over every arrangement where this is there.
  std::optional<ArrangementGraph> Graph;
  // Under fixed searches, the rules that draw on chance are followed by their expected
  // positions over every choice, exact, rather than by one choice.
  PerRule<std::vector<double>> Averaged;

  explicit RunContext(const SimulationSettings &Settings)
      : Settings(Settings), Source(Settings.Source), Rules(Settings.Rules),
        Searches(SearchesOf(Source)), Chances(OverallChances(Source, Settings.Start.size())),
        Sampler(Chances), LongRunValues(LongRunValuesOf(Source)), Seed(SeedOf(Source)) {
    if (SeeksBest() && Settings.Start.size() <= MostNumbersWithExactBestInRuns) {
      Graph.emplace(Settings.Start.size());
    }
    if (const auto *Fixed = std::get_if<FixedSearches>(&Source)) {
      for (const Rule Kind : Rules) {
        if (Randomised(Kind)) {
          Averaged[Kind] = ExpectedPositions(Kind, Fixed->Numbers, Settings.Start, Chances);
        }
      }
    }
  }

  // Whether a search's expected position given the arrangement is known: only under
  // independent draws, where it has the same mean as the position drawn and far less
  // spread.
  [[nodiscard]] bool Independent() const {
    return std::holds_alternative<IndependentDraws>(Source);
  }

  // Whether each run is measured against its own best possible: drawn runs only. One run's
  // searches are measured by the whole exploration, which may take its time over them;
  // drawn runs each get what costs about as much as the run itself.
  [[nodiscard]] bool SeeksBest() const { return !std::holds_alternative<FixedSearches>(Source); }
};

// The searches of run Run, one at a time.
class RunSearches {
public:
  RunSearches(const RunContext &Context, std::size_t Run)
      : Context(Context), Random(RunSource(Context.Seed, Run)),
        Phases(PhasesOf(Context.Source) != nullptr
                   ? std::optional(PhaseStream(*PhasesOf(Context.Source),
                                               Context.Settings.Start.size(), Random))
                   : std::nullopt) {}

  std::int32_t Next(std::size_t Step) {
    if (Phases) {
      return Phases->Next();
    }
    if (const auto *Fixed = std::get_if<FixedSearches>(&Context.Source)) {
      return Fixed->Numbers[Step - 1];
    }
    return Context.Sampler.Draw(Random);
  }

private:
  const RunContext &Context;
  RandomSource Random;
  std::optional<PhaseStream> Phases; // this run's phases, where the searches come in phases
};

// How the expected position given the arrangement changed when Number, found at From, moved
// forward, and those it passed moved back one place each: every rule moves a number so.
// Costs only the places passed, where computing the expected position anew costs the
// whole table. Performance-critical: the simulation calls it for every search under every
// rule under independent draws.
double CostChange(const RuleTable &Table, const Probabilities &Chances, std::int32_t Number,
                  std::size_t From) {
  double Change = 0;
  std::size_t Position = From;
  for (; Table.Order[Position] != Number; --Position) {
    Change += Chances[static_cast<std::size_t>(Table.Order[Position]) - 1];
  }
  return Change -
         static_cast<double>(From - Position) * Chances[static_cast<std::size_t>(Number) - 1];
}

// What one run adds up for one rule as it goes.
struct RunTotals {
  double Expected = 0; // the expected position given the arrangement, independent draws only
  // Sums of positions, whole numbers but for the expectations under fixed searches: a double
  // holds them exactly far beyond any run's length.
  double SecondHalf = 0;
  double Overwork = 0;
  double LastTenth = 0;
  double PhaseStart = 0;
  double PhaseRest = 0;
  double Cost = 0;
};

// The steps of a run that each figure covers.
struct RunShape {
  std::size_t SecondHalfFrom;
  std::size_t LastTenthFrom;
  std::size_t PhaseLength;     // 0 without phases
  std::size_t PhaseStartSteps; // of every phase
};

RunShape ShapeOf(const RunContext &Context) {
  const std::size_t Searches = Context.Searches;
  const PhasePattern *Phases = PhasesOf(Context.Source);
  return {Searches / 2 + 1, Searches - std::max<std::size_t>(1, Searches / 10) + 1,
          Phases != nullptr ? Phases->PhaseLength : 0,
          Phases != nullptr ? PhaseStartLength(*Phases) : 0};
}

// Adds a finished run's figures to the sums.
void AddRunFigures(const RunContext &Context, const RunShape &Shape,
                   const PerRule<RunTotals> &Totals, const std::optional<RunningBest> &Best,
                   Sums &Into) {
  const std::size_t Searches = Context.Searches;
  const auto Share = [](auto Total, std::size_t Count) {
    return static_cast<double>(Total) / static_cast<double>(Count);
  };
  const std::size_t Phases = Shape.PhaseLength > 0 ? Searches / Shape.PhaseLength : 0;
  const std::size_t Left = Shape.PhaseLength > 0 ? Searches % Shape.PhaseLength : 0;
  const std::size_t StartSearches =
      Phases * Shape.PhaseStartSteps + std::min(Left, Shape.PhaseStartSteps);
  for (const Rule Kind : Context.Rules) {
    const RunTotals &Total = Totals[Kind];
    RuleSums &Figures = Into.Figures[Kind];
    Figures.SecondHalfMean.Add(Share(Total.SecondHalf, Searches - Shape.SecondHalfFrom + 1));
    Figures.Overwork.Add(Total.Overwork);
    Figures.LastTenthMean.Add(Share(Total.LastTenth, Searches - Shape.LastTenthFrom + 1));
    if (StartSearches > 0) {
      Figures.PhaseStartMean.Add(Share(Total.PhaseStart, StartSearches));
    }
    if (StartSearches < Searches) {
      Figures.PhaseRestMean.Add(Share(Total.PhaseRest, Searches - StartSearches));
    }
    Figures.Cost.Add(Total.Cost);
    if (Best && Kind != Rule::OptimalOrder) {
      Figures.RatioToBest.Add(RatioTo(Total.Cost, Best->Cost()));
    }
  }
}

// Kept a function of its own, called once a run: in WebAssembly, where the calls around it
// are inlined into one function called once, an engine that optimises a function only for
// its next call (V8, without on-stack replacement for WebAssembly) would run every run of
// a first simulation in its unoptimised code. The call costs nothing against a run's work.
// (MSVC, which builds no WebAssembly here, would warn of the attribute.)
#if !defined(_MSC_VER)
[[gnu::noinline]] void RunOnce(const RunContext &Context, std::size_t Run, Sums &Into);
#endif

void RunOnce(const RunContext &Context, std::size_t Run, Sums &Into) {
  const std::vector<std::size_t> &Steps = Context.Steps;
  // BIT's bits and COMB's choice come from a source of their own, so that the searches drawn
  // are those of the other rules' runs.
  RandomSource Choices{RunSource(Context.Seed, Run).Next()};
  PerRule<RuleTable> Tables;
  for (const Rule Kind : Context.Rules) {
    Tables[Kind] = MakeRuleTable(Kind, Context.Settings.Start, Context.Chances, &Choices);
  }
  RunSearches Searches(Context, Run);
  const bool Independent = Context.Independent();
  const RunShape Shape = ShapeOf(Context);
  PerRule<RunTotals> Totals;
  std::optional<RunningBest> Best;
  if (Context.SeeksBest()) {
    Best.emplace(Context.Settings.Start, Context.Graph ? &*Context.Graph : nullptr);
  }
  for (const Rule Kind : Context.Rules) {
    Totals[Kind].Expected =
        Independent ? StaticExpectedPosition(Context.Chances, Tables[Kind].Order) : 0;
  }
  std::size_t NextStep = 0;
  for (std::size_t Step = 1; Step <= Context.Searches; ++Step) {
    const std::int32_t Number = Searches.Next(Step);
    if (Best) {
      Best->Search(Number);
    }
    const bool Measured = NextStep < Steps.size() && Steps[NextStep] == Step;
    const bool PhaseStart =
        Shape.PhaseLength > 0 && (Step - 1) % Shape.PhaseLength < Shape.PhaseStartSteps;
    for (const Rule Kind : Context.Rules) {
      RunTotals &Total = Totals[Kind];
      const double Expected = Total.Expected;
      const std::vector<double> &Exact = Context.Averaged[Kind];
      const double Position =
          Exact.empty() ? static_cast<double>(SearchUnder(Tables[Kind], Number)) : Exact[Step - 1];
      if (Independent) {
        Total.Expected +=
            CostChange(Tables[Kind], Context.Chances, Number, static_cast<std::size_t>(Position));
      }
      if (const std::optional<double> &Value = Context.LongRunValues[Kind]) {
        Total.Overwork += Expected - *Value;
        Total.LastTenth += Step >= Shape.LastTenthFrom ? Expected : 0;
      }
      if (Measured) {
        Into.AtStep[static_cast<std::size_t>(Kind) * Steps.size() + NextStep].Add(
            Independent ? Expected : Position);
      }
      Total.SecondHalf += Step >= Shape.SecondHalfFrom ? Position : 0;
      (PhaseStart ? Total.PhaseStart : Total.PhaseRest) += Position;
      Total.Cost += Position;
    }
    NextStep += Measured ? 1 : 0;
  }
  AddRunFigures(Context, Shape, Totals, Best, Into);
}

// The estimates at Wanted, each of which is among Steps.
PerRule<std::vector<Estimate>> EstimatesAt(const std::vector<std::size_t> &Wanted,
                                           const std::vector<std::size_t> &Steps, const Sums &Total,
                                           std::size_t Runs) {
  PerRule<std::vector<Estimate>> Estimates;
  for (const Rule Kind : Total.Rules) {
    for (const std::size_t Step : Wanted) {
      const auto Column = static_cast<std::size_t>(
          std::lower_bound(Steps.begin(), Steps.end(), Step) - Steps.begin());
      const std::size_t Cell = static_cast<std::size_t>(Kind) * Steps.size() + Column;
      Estimates[Kind].push_back(FromSums(Total.AtStep[Cell], Runs));
    }
  }
  return Estimates;
}

Sums SimulateRuns(const RunContext &Context, std::size_t Runs, unsigned Threads,
                  const std::function<void(std::size_t, std::size_t)> &Progress) {
  const std::size_t Blocks = (Runs + BlockRuns - 1) / BlockRuns;
  // A few blocks a thread, so that a thread seldom waits for a slow one to hand on its block.
  std::vector<Sums> Slots(std::min<std::size_t>(Blocks, BlocksPerThread * Threads),
                          Sums(Context.Steps.size(), Context.Rules));
  Sums Total(Context.Steps.size(), Context.Rules);
  std::atomic<std::size_t> Done = 0;
  RunInOrder(
      Threads, Blocks, Slots.size(),
      [&](std::size_t Block, unsigned Thread) {
        Sums &Into = Slots[Block % Slots.size()];
        const std::size_t End = std::min(Runs, (Block + 1) * BlockRuns);
        for (std::size_t Run = Block * BlockRuns; Run < End; ++Run) {
          RunOnce(Context, Run, Into);
          const std::size_t Finished = ++Done;
          if (Thread == 0 && Progress) {
            Progress(Finished, Runs);
          }
        }
      },
      [&](std::size_t Block) {
        Sums &Finished = Slots[Block % Slots.size()];
        Total.Add(Finished);
        Finished.Clear();
      });
  if (Progress) {
    Progress(Runs, Runs);
  }
  return Total;
}

} // namespace

bool Unsettled(const SimulationResult &Result, const PerRule<std::optional<double>> &Values,
               Rule Kind) {
  const std::optional<Estimate> &Last = Result.LastTenth[Kind];
  if (!Values[Kind] || !Last) {
    return false;
  }
  // A difference the reports' three decimals cannot show is none: a rule whose every run
  // stands at its value differs from it by rounding alone.
  constexpr double Shown = 5e-4;
  const double StandardError = Last->HalfWidth.value_or(0) / 1.96;
  return std::abs(Last->Mean - *Values[Kind]) > std::max(3 * StandardError, Shown);
}

namespace {

// The steps measured: the checkpoints and the curve's steps, rising.
void MeasureSteps(RunContext &Context, SimulationResult &Result) {
  Result.Checkpoints = Checkpoints(Context.Searches);
  Result.CurveSteps = CurveSteps(Context.Searches, Context.Settings.Curve);
  std::set_union(Result.Checkpoints.begin(), Result.Checkpoints.end(), Result.CurveSteps.begin(),
                 Result.CurveSteps.end(), std::back_inserter(Context.Steps));
}

SimulationResult ResultOf(const RunContext &Context, SimulationResult Result, const Sums &Total) {
  const std::size_t Runs = RunsOf(Context.Source);

  Result.AtCheckpoint = EstimatesAt(Result.Checkpoints, Context.Steps, Total, Runs);
  Result.AtCurveStep = EstimatesAt(Result.CurveSteps, Context.Steps, Total, Runs);
  for (const Rule Kind : Context.Rules) {
    const RuleSums &Figures = Total.Figures[Kind];
    Result.LongRun[Kind] = FromSums(Figures.SecondHalfMean, Runs);
    if (Context.LongRunValues[Kind]) {
      Result.Overwork[Kind] = FromSums(Figures.Overwork, Runs);
      Result.LastTenth[Kind] = FromSums(Figures.LastTenthMean, Runs);
    }
    if (PhasesOf(Context.Source) != nullptr) {
      Result.PhaseStart[Kind] = FromSums(Figures.PhaseStartMean, Runs);
      Result.PhaseRest[Kind] = FromSums(Figures.PhaseRestMean, Runs);
    }
    Result.Cost[Kind] = FromSums(Figures.Cost, Runs);
    if (Context.SeeksBest() && Kind != Rule::OptimalOrder) {
      Result.RatioToBest[Kind] = FromSums(Figures.RatioToBest, Runs);
    }
  }
  Result.RatioAtMost = !Context.Graph;
  return Result;
}

} // namespace

SimulationResult Simulate(const SimulationSettings &Settings,
                          const std::function<void(std::size_t, std::size_t)> &Progress) {
  RunContext Context(Settings);
  SimulationResult Result;
  MeasureSteps(Context, Result);
  const Sums Total =
      SimulateRuns(Context, RunsOf(Settings.Source), std::max(1U, Settings.Threads), Progress);
  return ResultOf(Context, std::move(Result), Total);
}

std::size_t BlocksOf(const SimulationSettings &Settings) {
  return (RunsOf(Settings.Source) + BlockRuns - 1) / BlockRuns;
}

std::size_t SumsNumbers(const SimulationSettings &Settings) {
  RunContext Context(Settings);
  SimulationResult Steps;
  MeasureSteps(Context, Steps);
  return Sums(Context.Steps.size(), Context.Rules).NumberCount();
}

void SimulateShare(const SimulationSettings &Settings, RunShare Share,
                   const std::function<void(std::size_t, std::span<const double>)> &Block,
                   const std::function<void(std::size_t, std::size_t)> &Progress) {
  RunContext Context(Settings);
  SimulationResult Steps;
  MeasureSteps(Context, Steps);
  const std::size_t Runs = RunsOf(Settings.Source);
  Sums Into(Context.Steps.size(), Context.Rules);
  std::vector<double> Numbers;
  std::size_t Done = 0;
  for (std::size_t Index = Share.First; Index < std::min(Share.End, BlocksOf(Settings));
       Index += std::max<std::size_t>(1, Share.Stride)) {
    Into.Clear();
    const std::size_t End = std::min(Runs, (Index + 1) * BlockRuns);
    for (std::size_t Run = Index * BlockRuns; Run < End; ++Run) {
      RunOnce(Context, Run, Into);
      if (Progress) {
        Progress(++Done, Runs);
      }
    }
    Into.WriteNumbers(Numbers);
    Block(Index, Numbers);
  }
}

std::optional<SimulationResult> SimulationFromSums(const SimulationSettings &Settings,
                                                   std::span<const double> Total) {
  RunContext Context(Settings);
  SimulationResult Result;
  MeasureSteps(Context, Result);
  Sums Added(Context.Steps.size(), Context.Rules);
  if (Total.size() != Added.NumberCount()) {
    return std::nullopt;
  }
  Added.ReadNumbers(Total);
  return ResultOf(Context, std::move(Result), Added);
}
