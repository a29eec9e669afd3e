// The simulation: runs shared among threads in blocks, whose sums are combined in order.
#include "simulation.h"

#include "threads.h"

#include <atomic>
#include <cmath>

namespace {

constexpr std::size_t RuleCount = AllRules.size();
// Runs are summed in blocks of consecutive runs and the blocks combined in order, so that
// the result depends neither on the number of threads nor needs memory for every run.
constexpr std::size_t BlockRuns = 256;

// Sums over some runs: per rule and checkpoint, the positions and their squares (exact
// integers); per rule, each run's mean position over its second half, and its square.
struct Sums {
  std::vector<std::uint64_t> Positions; // [rule * checkpoints + checkpoint]
  std::vector<std::uint64_t> Squares;
  std::array<double, RuleCount> RunMeans{};
  std::array<double, RuleCount> RunMeanSquares{};

  explicit Sums(std::size_t Marks) : Positions(RuleCount * Marks), Squares(RuleCount * Marks) {}

  void Add(const Sums &Other) {
    for (std::size_t Index = 0; Index < Positions.size(); ++Index) {
      Positions[Index] += Other.Positions[Index];
      Squares[Index] += Other.Squares[Index];
    }
    for (std::size_t Index = 0; Index < RuleCount; ++Index) {
      RunMeans[Index] += Other.RunMeans[Index];
      RunMeanSquares[Index] += Other.RunMeanSquares[Index];
    }
  }
};

void RunOnce(const SimulationSettings &Settings, const NumberSampler &Sampler,
             const std::vector<std::size_t> &Marks, std::size_t Run, Sums &Into) {
  std::array<RuleTable, RuleCount> Tables = MakeRuleTables(Settings.Start, Settings.Chances);
  RandomSource Random = RunSource(Settings.Seed, Run);
  std::array<std::uint64_t, RuleCount> SecondHalf{};
  std::size_t NextMark = 0;
  for (std::size_t Step = 1; Step <= Settings.Accesses; ++Step) {
    const std::int32_t Number =
        Settings.Replayed.empty() ? Sampler.Draw(Random) : Settings.Replayed[Step - 1];
    const bool AtMark = NextMark < Marks.size() && Marks[NextMark] == Step;
    for (std::size_t Index = 0; Index < RuleCount; ++Index) {
      const std::uint64_t Position = Access(Tables[Index], Number);
      if (AtMark) {
        Into.Positions[Index * Marks.size() + NextMark] += Position;
        Into.Squares[Index * Marks.size() + NextMark] += Position * Position;
      }
      if (Step > Settings.Accesses / 2) {
        SecondHalf[Index] += Position;
      }
    }
    NextMark += AtMark ? 1 : 0;
  }
  const std::size_t SecondHalfCount = Settings.Accesses - Settings.Accesses / 2;
  const auto HalfLength = static_cast<double>(SecondHalfCount);
  for (std::size_t Index = 0; Index < RuleCount; ++Index) {
    const double Mean = static_cast<double>(SecondHalf[Index]) / HalfLength;
    Into.RunMeans[Index] += Mean;
    Into.RunMeanSquares[Index] += Mean * Mean;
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
  const std::size_t Blocks = (Settings.Runs + BlockRuns - 1) / BlockRuns;
  std::vector<Sums> PerBlock(Blocks, Sums(Marks.size()));
  std::atomic<std::size_t> Done = 0;
  const unsigned Threads = std::max(1U, Settings.Threads);
  const auto Worker = [&](unsigned First) {
    for (std::size_t Block = First; Block < Blocks; Block += Threads) {
      const std::size_t End = std::min(Settings.Runs, (Block + 1) * BlockRuns);
      for (std::size_t Run = Block * BlockRuns; Run < End; ++Run) {
        RunOnce(Settings, Sampler, Marks, Run, PerBlock[Block]);
        const std::size_t Finished = ++Done;
        if (First == 0 && Progress) {
          Progress(Finished, Settings.Runs);
        }
      }
    }
  };
  RunOnThreads(Threads, Worker);
  if (Progress) {
    Progress(Settings.Runs, Settings.Runs);
  }

  Sums Total(Marks.size());
  for (const Sums &Block : PerBlock) {
    Total.Add(Block);
  }
  SimulationResult Result{Marks, std::vector<std::vector<Estimate>>(RuleCount), {}};
  for (std::size_t Index = 0; Index < RuleCount; ++Index) {
    for (std::size_t Mark = 0; Mark < Marks.size(); ++Mark) {
      const std::size_t Cell = Index * Marks.size() + Mark;
      Result.AtCheckpoint[Index].push_back(FromSums(static_cast<double>(Total.Positions[Cell]),
                                                    static_cast<double>(Total.Squares[Cell]),
                                                    Settings.Runs));
    }
    Result.LongRun.push_back(
        FromSums(Total.RunMeans[Index], Total.RunMeanSquares[Index], Settings.Runs));
  }
  return Result;
}
