// How often the best possible of a run of typed searches is found exactly on the program's
// 11 numbers, and how long the slowest takes: random sequences, as a class might type them.
// Prints a table (JSON, as bench/report.py reads it) and a summary on standard error.
#include "computation/optimum.h"
#include "model/pattern.h"
#include "model/random.h"
#include "model/rules.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Trial {
  const char *Drawn;
  Probabilities Chances;
  std::uint32_t Fewest;
  std::uint32_t Most;
};

struct Tally {
  int Exact = 0;
  int Unreachable = 0;
  int Stopped = 0;
  double Slowest = 0;
};

constexpr int Sequences = 200;

Tally Measure(const Trial &Given, RandomSource &Random) {
  const Arrangement Start = StartOrder(11);
  const NumberSampler Sampler(Given.Chances);
  Tally Counted;
  for (int Sequence = 0; Sequence < Sequences; ++Sequence) {
    std::vector<std::int32_t> Searched(Given.Fewest + Random.Below(Given.Most - Given.Fewest + 1));
    std::generate(Searched.begin(), Searched.end(), [&] { return Sampler.Draw(Random); });
    const auto Began = std::chrono::steady_clock::now();
    const BestPossible Best = BestPossibleCost(Start, Searched, true);
    const std::chrono::duration<double> Took = std::chrono::steady_clock::now() - Began;
    Counted.Slowest = std::max(Counted.Slowest, Took.count());
    if (std::holds_alternative<ExactBest>(Best)) {
      ++Counted.Exact;
    } else if (std::get<BoundedBest>(Best).Why == BoundedBecause::BoundUnreachable) {
      ++Counted.Unreachable;
    } else {
      ++Counted.Stopped;
    }
  }
  return Counted;
}

} // namespace

// Only a failed allocation can escape, and ending the program is then the right answer.
int main() { // NOLINT(bugprone-exception-escape)
  const Trial Trials[] = {
      {"each number equally likely", ZipfProbabilities(11, 0.0), 20, 40},
      {"Zipf's law, s = 1", ZipfProbabilities(11, 1.0), 20, 40},
      {"each number equally likely", ZipfProbabilities(11, 0.0), 200, 400},
  };
  RandomSource Random{20270103};
  std::string Rows;
  for (const Trial &Given : Trials) {
    const Tally Counted = Measure(Given, Random);
    char Row[256];
    std::snprintf(Row, sizeof Row, R"(%s["%u to %u", "%s", "%d", "%d", "%d", "%d", "%.3f"])",
                  Rows.empty() ? "" : ", ", Given.Fewest, Given.Most, Given.Drawn, Sequences,
                  Counted.Exact, Counted.Unreachable, Counted.Stopped, Counted.Slowest);
    Rows += Row;
    std::fprintf(stderr,
                 "%u to %u searches, %s: %d exact, %d above the pairs' sum, %d stopped; "
                 "slowest %.3f s\n",
                 Given.Fewest, Given.Most, Given.Drawn, Counted.Exact, Counted.Unreachable,
                 Counted.Stopped, Counted.Slowest);
  }
  std::printf(
      R"json({"header": ["searches", "drawn", "sequences", "exact", "proved above the )json"
      R"json(pairs' sum", "search stopped", "slowest (s)"], "numeric": [false, false, true, )json"
      R"json(true, true, true, true], "rows": [%s]})json"
      "\n",
      Rows.c_str());
  return 0;
}
