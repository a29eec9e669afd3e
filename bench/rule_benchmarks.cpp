// Searches per second under each of the explorer's rules: the simulation's hot path.
#include "computation/exact.h"
#include "computation/optimum.h"
#include "computation/simulation.h"
#include "model/pattern.h"
#include "model/rules.h"

#include <benchmark/benchmark.h>

namespace {

// One search under one rule, numbers drawn under Zipf's law; the table size is the argument.
void SearchUnderRule(benchmark::State &State, Rule Kind) {
  const auto Size = static_cast<std::size_t>(State.range(0));
  const Probabilities Chances = ZipfProbabilities(Size, 1.0);
  const NumberSampler Sampler(Chances);
  RandomSource Random{1};
  RuleTable Table = MakeRuleTable(Kind, StartOrder(Size), Chances, &Random);
  for (auto _ : State) {
    benchmark::DoNotOptimize(SearchUnder(Table, Sampler.Draw(Random)));
  }
  State.SetItemsProcessed(State.iterations());
}

BENCHMARK_CAPTURE(SearchUnderRule, Transposition, Rule::Transposition)->Arg(11)->Arg(1000);
BENCHMARK_CAPTURE(SearchUnderRule, MoveToFront, Rule::MoveToFront)->Arg(11)->Arg(1000);
BENCHMARK_CAPTURE(SearchUnderRule, FrequencyCount, Rule::FrequencyCount)->Arg(11)->Arg(1000);
BENCHMARK_CAPTURE(SearchUnderRule, Bit, Rule::Bit)->Arg(11)->Arg(1000);
BENCHMARK_CAPTURE(SearchUnderRule, Timestamp, Rule::Timestamp)->Arg(11)->Arg(1000);
BENCHMARK_CAPTURE(SearchUnderRule, Comb, Rule::Comb)->Arg(11)->Arg(1000);
BENCHMARK_CAPTURE(SearchUnderRule, StartOrder, Rule::StartOrder)->Arg(11)->Arg(1000);
BENCHMARK_CAPTURE(SearchUnderRule, OptimalOrder, Rule::OptimalOrder)->Arg(11)->Arg(1000);

// Drawing the numbers alone, for scale.
void DrawNumber(benchmark::State &State) {
  const NumberSampler Sampler(ZipfProbabilities(11, 1.0));
  RandomSource Random{1};
  for (auto _ : State) {
    benchmark::DoNotOptimize(Sampler.Draw(Random));
  }
  State.SetItemsProcessed(State.iterations());
}
BENCHMARK(DrawNumber);

// The default exploration's simulation, its usual rules or every one, on both cores.
void Simulation(benchmark::State &State, RulesCompared Compared) {
  const SimulationSettings Settings{
      .Source = IndependentDraws{.Chances = ZipfProbabilities(11, 1.0),
                                 .Sampled = {.Searches = 1000, .Runs = 10000, .Seed = 20261215},
                                 .LongRunValues = {}},
      .Start = StartOrder(11),
      .Rules = RulesOf(Compared),
      .Threads = 2};
  for (auto _ : State) {
    benchmark::DoNotOptimize(Simulate(Settings).Checkpoints.size());
  }
}
BENCHMARK_CAPTURE(Simulation, DefaultSimulation, RulesCompared::Usual)
    ->Name("DefaultSimulation")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Simulation, EveryRule, RulesCompared::All)
    ->Name("DefaultSimulationEveryRule")
    ->Unit(benchmark::kMillisecond);

// The exact transposition value, summed over the subsets of the numbers.
void TranspositionExact(benchmark::State &State) {
  const Probabilities Chances = ZipfProbabilities(static_cast<std::size_t>(State.range(0)), 1.0);
  for (auto _ : State) {
    benchmark::DoNotOptimize(TranspositionExpectedPosition(Chances));
  }
}
BENCHMARK(TranspositionExact)->Arg(11)->Arg(16)->Arg(20)->Unit(benchmark::kMillisecond);

// Searches for the best possible: Zipf's law over Size numbers, from the start order.
std::vector<std::int32_t> ZipfSearches(std::size_t Size, std::size_t Count) {
  const NumberSampler Sampler(ZipfProbabilities(Size, 1.0));
  RandomSource Random{1};
  std::vector<std::int32_t> Searches(Count);
  for (std::int32_t &Number : Searches) {
    Number = Sampler.Draw(Random);
  }
  return Searches;
}

// The exact optimum over all 8! arrangements, 1,000 searches (the graph built once).
void ExactOptimumOfEight(benchmark::State &State) {
  const ArrangementGraph Graph(8);
  const std::vector<std::int32_t> Searches = ZipfSearches(8, 1000);
  for (auto _ : State) {
    benchmark::DoNotOptimize(ExactOptimum(Graph, StartOrder(8), Searches));
  }
}
BENCHMARK(ExactOptimumOfEight)->Unit(benchmark::kMillisecond);

// Building the graph of 8! arrangements, which every exact optimum of 8 numbers needs.
void ArrangementGraphOfEight(benchmark::State &State) {
  for (auto _ : State) {
    benchmark::DoNotOptimize(ArrangementGraph(8).Count());
  }
}
BENCHMARK(ArrangementGraphOfEight)->Unit(benchmark::kMillisecond);

// The pairwise lower bound for 1,000 numbers over 100,000 searches.
void PairwiseBoundOfAThousand(benchmark::State &State) {
  const std::vector<std::int32_t> Searches = ZipfSearches(1000, 100'000);
  const std::vector<std::int32_t> Start = StartOrder(1000);
  for (auto _ : State) {
    benchmark::DoNotOptimize(PairwiseLowerBound(Start, Searches));
  }
}
BENCHMARK(PairwiseBoundOfAThousand)->Unit(benchmark::kMillisecond);

} // namespace
