// The simulation: runs shared among threads in blocks, whose sums are combined in order.
#include "simulation.h"

#include "exact.h"
#include "threads.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <iterator>

namespace {

constexpr std::size_t RuleCount = AllRules.size();
// Runs are summed in blocks of consecutive runs and the blocks combined in order, so that
// the result depends neither on the number of threads nor needs memory for every run.
constexpr std::size_t BlockRuns = 256;

// A sum over runs of one figure per run, and of its square.
struct RunSums {
  double Sum = 0;
  double SumOfSquares = 0;

  void Add(double Value) {
    Sum += Value;
    SumOfSquares += Value * Value;
  }
  void Add(const RunSums &Other) {
    Sum += Other.Sum;
    SumOfSquares += Other.SumOfSquares;
  }
};

// Sums over some runs: per rule and measured step, the position there; per rule, each
// run's mean position over its second half, and its overwork.
struct Sums {
  std::vector<RunSums> AtStep; // [rule * steps + step]
  std::array<RunSums, RuleCount> SecondHalfMeans{};
  std::array<RunSums, RuleCount> Overworks{};

  explicit Sums(std::size_t Steps) : AtStep(RuleCount * Steps) {}

  void Add(const Sums &Other) {
    for (std::size_t Index = 0; Index < AtStep.size(); ++Index) {
      AtStep[Index].Add(Other.AtStep[Index]);
    }
    for (std::size_t Index = 0; Index < RuleCount; ++Index) {
      SecondHalfMeans[Index].Add(Other.SecondHalfMeans[Index]);
      Overworks[Index].Add(Other.Overworks[Index]);
    }
  }
};

// What one run needs besides its settings.
struct RunContext {
  const SimulationSettings &Settings;
  const NumberSampler &Sampler;
  const std::vector<std::size_t> &Steps; // the steps measured, rising
  // Whether the searches are drawn independently by Chances: only then is a search's
  // expected position given the arrangement known, with the same mean as the position
  // drawn and far less spread.
  bool Independent;
  // Settings.LongRunValues, one for every rule; none where none was given, and none at
  // all unless the searches are independent.
  const std::array<std::optional<double>, RuleCount> &LongRunValues;
};

// How the expected position given the arrangement changed when Number, found at From, moved
// forward, and those it passed moved back one place each: every rule moves a number so.
// Costs only the places passed, where computing the expected position anew costs the
// whole table. Performance-critical: the simulation calls it for every access under every
// rule with a long-run value.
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

void RunOnce(const RunContext &Context, std::size_t Run, Sums &Into) {
  const SimulationSettings &Settings = Context.Settings;
  const std::vector<std::size_t> &Steps = Context.Steps;
  std::array<RuleTable, RuleCount> Tables = MakeRuleTables(Settings.Start, Settings.Chances);
  SearchStream Searches(Context.Sampler, Settings.Phases, Settings.Start.size(),
                        RunSource(Settings.Seed, Run));
  std::array<std::uint64_t, RuleCount> SecondHalf{};
  const bool Independent = Context.Independent;
  std::array<double, RuleCount> Cost{}; // the expected position given the arrangement
  for (std::size_t Index = 0; Index < RuleCount && Independent; ++Index) {
    Cost[Index] = StaticExpectedPosition(Settings.Chances, Tables[Index].Order);
  }
  std::array<double, RuleCount> Overwork{};
  std::size_t NextStep = 0;
  for (std::size_t Step = 1; Step <= Settings.Accesses; ++Step) {
    const std::int32_t Number =
        Settings.Replayed.empty() ? Searches.Next() : Settings.Replayed[Step - 1];
    const bool Measured = NextStep < Steps.size() && Steps[NextStep] == Step;
    for (std::size_t Index = 0; Index < RuleCount; ++Index) {
      const double Expected = Cost[Index];
      const std::uint64_t Position = Access(Tables[Index], Number);
      if (Independent) {
        Cost[Index] += CostChange(Tables[Index], Settings.Chances, Number, Position);
      }
      if (Context.LongRunValues[Index]) {
        Overwork[Index] += Expected - *Context.LongRunValues[Index];
      }
      if (Measured) {
        Into.AtStep[Index * Steps.size() + NextStep].Add(
            Independent ? Expected : static_cast<double>(Position));
      }
      if (Step > Settings.Accesses / 2) {
        SecondHalf[Index] += Position;
      }
    }
    NextStep += Measured ? 1 : 0;
  }
  const std::size_t SecondHalfLength = Settings.Accesses - Settings.Accesses / 2;
  const auto HalfLength = static_cast<double>(SecondHalfLength);
  for (std::size_t Index = 0; Index < RuleCount; ++Index) {
    Into.SecondHalfMeans[Index].Add(static_cast<double>(SecondHalf[Index]) / HalfLength);
    Into.Overworks[Index].Add(Overwork[Index]);
  }
}

Estimate FromSums(double Sum, double SumOfSquares, std::size_t Count) {
  const auto Samples = static_cast<double>(Count);
  const double Mean = Sum / Samples;
  if (Count < 2) {
    return {Mean, 0};
  }
  const double Variance = std::max(0.0, (SumOfSquares - Samples * Mean * Mean) / (Samples - 1));
  return {Mean, 1.96 * std::sqrt(Variance / Samples)};
}

Estimate FromSums(const RunSums &Runs, std::size_t Count) {
  return FromSums(Runs.Sum, Runs.SumOfSquares, Count);
}

// The estimates at Wanted, each of which is among Steps.
std::vector<std::vector<Estimate>> EstimatesAt(const std::vector<std::size_t> &Wanted,
                                               const std::vector<std::size_t> &Steps,
                                               const Sums &Total, std::size_t Runs) {
  std::vector<std::vector<Estimate>> PerRule(RuleCount);
  for (std::size_t Index = 0; Index < RuleCount; ++Index) {
    for (const std::size_t Step : Wanted) {
      const auto Column = static_cast<std::size_t>(
          std::lower_bound(Steps.begin(), Steps.end(), Step) - Steps.begin());
      const std::size_t Cell = Index * Steps.size() + Column;
      PerRule[Index].push_back(FromSums(Total.AtStep[Cell], Runs));
    }
  }
  return PerRule;
}

Sums SimulateRuns(const RunContext &Context,
                  const std::function<void(std::size_t, std::size_t)> &Progress) {
  const SimulationSettings &Settings = Context.Settings;
  const std::size_t Blocks = (Settings.Runs + BlockRuns - 1) / BlockRuns;
  std::vector<Sums> PerBlock(Blocks, Sums(Context.Steps.size()));
  std::atomic<std::size_t> Done = 0;
  const unsigned Threads = std::max(1U, Settings.Threads);
  RunOnThreads(Threads, [&](unsigned First) {
    for (std::size_t Block = First; Block < Blocks; Block += Threads) {
      const std::size_t End = std::min(Settings.Runs, (Block + 1) * BlockRuns);
      for (std::size_t Run = Block * BlockRuns; Run < End; ++Run) {
        RunOnce(Context, Run, PerBlock[Block]);
        const std::size_t Finished = ++Done;
        if (First == 0 && Progress) {
          Progress(Finished, Settings.Runs);
        }
      }
    }
  });
  if (Progress) {
    Progress(Settings.Runs, Settings.Runs);
  }
  Sums Total(Context.Steps.size());
  for (const Sums &Block : PerBlock) {
    Total.Add(Block);
  }
  return Total;
}

} // namespace

std::vector<std::size_t> Checkpoints(std::size_t Accesses) {
  std::vector<std::size_t> Marks;
  for (std::size_t Decade = 1; Decade <= Accesses; Decade *= 10) {
    for (const std::size_t Step : {1, 2, 5}) {
      if (Decade * Step <= Accesses) {
        Marks.push_back(Decade * Step);
      }
    }
  }
  return Marks;
}

std::vector<std::size_t> CurveSteps(std::size_t Accesses) {
  std::vector<std::size_t> Steps;
  for (std::size_t Point = 0;; ++Point) {
    const auto Step = static_cast<std::size_t>(
        std::llround(std::pow(10.0, static_cast<double>(Point) / CurvePointsPerDecade)));
    if (Step > Accesses) {
      break;
    }
    if (Steps.empty() || Step > Steps.back()) {
      Steps.push_back(Step);
    }
  }
  if (Steps.back() != Accesses) {
    Steps.push_back(Accesses);
  }
  return Steps;
}

SimulationResult Simulate(const SimulationSettings &Settings,
                          const std::function<void(std::size_t, std::size_t)> &Progress) {
  SimulationResult Result{
      Checkpoints(Settings.Accesses), {}, CurveSteps(Settings.Accesses), {}, {}, {}};
  std::vector<std::size_t> Steps;
  std::set_union(Result.Checkpoints.begin(), Result.Checkpoints.end(), Result.CurveSteps.begin(),
                 Result.CurveSteps.end(), std::back_inserter(Steps));
  const NumberSampler Sampler(Settings.Chances);
  const bool Independent = Settings.Replayed.empty() && !Settings.Phases;
  std::array<std::optional<double>, RuleCount> LongRunValues{};
  if (Independent) {
    std::copy_n(Settings.LongRunValues.begin(), std::min(RuleCount, Settings.LongRunValues.size()),
                LongRunValues.begin());
  }
  const Sums Total = SimulateRuns({Settings, Sampler, Steps, Independent, LongRunValues}, Progress);

  Result.AtCheckpoint = EstimatesAt(Result.Checkpoints, Steps, Total, Settings.Runs);
  Result.AtCurveStep = EstimatesAt(Result.CurveSteps, Steps, Total, Settings.Runs);
  for (std::size_t Index = 0; Index < RuleCount; ++Index) {
    Result.LongRun.push_back(FromSums(Total.SecondHalfMeans[Index], Settings.Runs));
    Result.Overwork.push_back(LongRunValues[Index]
                                  ? std::optional(FromSums(Total.Overworks[Index], Settings.Runs))
                                  : std::nullopt);
  }
  return Result;
}
