// The simulation: runs shared among threads, sums kept per run, combined in run order.
#include "simulation.h"

#include <atomic>
#include <cmath>
#include <thread>

namespace {

constexpr std::size_t RuleCount = AllRules.size();

// What one run contributes: per rule, the position at each checkpoint and the sum of
// positions over the second half of the run.
struct RunTotals {
  std::vector<std::uint32_t> AtCheckpoint; // [rule * checkpoints + checkpoint]
  std::array<std::uint64_t, RuleCount> SecondHalf{};
};

void RunOnce(const SimulationSettings &Settings, const NumberSampler &Sampler,
             const std::vector<std::size_t> &Marks, std::size_t Run, RunTotals &Totals) {
  std::array<RuleTable, RuleCount> Tables;
  for (std::size_t Index = 0; Index < RuleCount; ++Index) {
    Tables[Index] = MakeRuleTable(AllRules[Index], Settings.Start, Settings.Chances);
  }
  RandomSource Random = RunSource(Settings.Seed, Run);
  Totals.AtCheckpoint.assign(RuleCount * Marks.size(), 0);
  std::size_t NextMark = 0;
  for (std::size_t Step = 1; Step <= Settings.Accesses; ++Step) {
    const std::int32_t Number =
        Settings.Replayed.empty() ? Sampler.Draw(Random) : Settings.Replayed[Step - 1];
    const bool AtMark = NextMark < Marks.size() && Marks[NextMark] == Step;
    for (std::size_t Index = 0; Index < RuleCount; ++Index) {
      const std::size_t Position = Access(Tables[Index], Number);
      if (AtMark) {
        Totals.AtCheckpoint[Index * Marks.size() + NextMark] = static_cast<std::uint32_t>(Position);
      }
      if (Step > Settings.Accesses / 2) {
        Totals.SecondHalf[Index] += Position;
      }
    }
    NextMark += AtMark ? 1 : 0;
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

SimulationResult Simulate(const SimulationSettings &Settings,
                          const std::function<void(std::size_t, std::size_t)> &Progress) {
  const std::vector<std::size_t> Marks = Checkpoints(Settings.Accesses);
  const NumberSampler Sampler(Settings.Chances);
  std::vector<RunTotals> Totals(Settings.Runs);
  std::atomic<std::size_t> Done = 0;
  const unsigned Threads = std::max(1U, Settings.Threads);
  const auto Worker = [&](unsigned First) {
    for (std::size_t Run = First; Run < Settings.Runs; Run += Threads) {
      RunOnce(Settings, Sampler, Marks, Run, Totals[Run]);
      const std::size_t Finished = ++Done;
      if (First == 0 && Progress) {
        Progress(Finished, Settings.Runs);
      }
    }
  };
  {
    std::vector<std::jthread> Pool;
    for (unsigned Thread = 1; Thread < Threads; ++Thread) {
      Pool.emplace_back(Worker, Thread);
    }
    Worker(0);
  }
  if (Progress) {
    Progress(Settings.Runs, Settings.Runs);
  }

  SimulationResult Result{Marks, std::vector<std::vector<Estimate>>(RuleCount), {}};
  const std::size_t SecondHalfCount = Settings.Accesses - Settings.Accesses / 2;
  const auto HalfLength = static_cast<double>(SecondHalfCount);
  for (std::size_t Index = 0; Index < RuleCount; ++Index) {
    for (std::size_t Mark = 0; Mark < Marks.size(); ++Mark) {
      double Sum = 0;
      double Squares = 0;
      for (const RunTotals &Run : Totals) {
        const double Position = Run.AtCheckpoint[Index * Marks.size() + Mark];
        Sum += Position;
        Squares += Position * Position;
      }
      Result.AtCheckpoint[Index].push_back(FromSums(Sum, Squares, Settings.Runs));
    }
    double Sum = 0;
    double Squares = 0;
    for (const RunTotals &Run : Totals) {
      const double RunMean = static_cast<double>(Run.SecondHalf[Index]) / HalfLength;
      Sum += RunMean;
      Squares += RunMean * RunMean;
    }
    Result.LongRun.push_back(FromSums(Sum, Squares, Settings.Runs));
  }
  return Result;
}
