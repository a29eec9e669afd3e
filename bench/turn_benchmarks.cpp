// Micro-benchmarks of the per-turn work: the search, the table line, and whole turns.
#include "dialogue.h"
#include "table_line.h"
#include "transposition_search.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <sstream>
#include <string>

namespace {

// Cycles through hits and misses so that the table keeps changing.
constexpr std::array<std::int32_t, 8> Searches = {7, 3, 12, 10, 1, -4, 5, 11};

void SearchTable(benchmark::State &State) {
  std::array<std::int32_t, TableSize> Table = InitialTable;
  std::size_t Next = 0;
  for (auto _ : State) {
    TranspositionSearch(Table, Searches[Next++ % Searches.size()],
                        [](std::size_t Position) { benchmark::DoNotOptimize(Position); });
    benchmark::ClobberMemory();
  }
}
BENCHMARK(SearchTable);

void FormatTheTableLine(benchmark::State &State) {
  for (auto _ : State) {
    benchmark::DoNotOptimize(FormatTableLine(InitialTable));
  }
}
BENCHMARK(FormatTheTableLine);

// Whole dialogues of many turns over in-memory streams, counted per turn.
void DialogueTurns(benchmark::State &State) {
  std::string Typed;
  const auto Turns = static_cast<std::size_t>(State.range(0));
  for (std::size_t Turn = 0; Turn < Turns; ++Turn) {
    Typed += std::to_string(Searches[Turn % Searches.size()]) + '\n';
  }
  Typed += "0\n\n";
  for (auto _ : State) {
    std::istringstream Input(Typed);
    std::ostringstream Output;
    RunDialogue(Input, Output);
    benchmark::DoNotOptimize(Output.str().size());
  }
  State.SetItemsProcessed(State.iterations() * State.range(0));
}
BENCHMARK(DialogueTurns)->Arg(10000);

} // namespace
