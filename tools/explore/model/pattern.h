// Which numbers are searched, and how often: the patterns the explorer knows.
#pragma once

#include "model/random.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// Search probabilities of the numbers 1 to n: Probabilities[k - 1] is number k's.
using Probabilities = std::vector<double>;

// Number k with probability proportional to 1 / k^Exponent.
Probabilities ZipfProbabilities(std::size_t Size, double Exponent);
// Every number alike.
Probabilities UniformProbabilities(std::size_t Size);
// Number k with probability proportional to Ratio^(k - 1).
Probabilities GeometricProbabilities(std::size_t Size, double Ratio);
// The share of each number among Numbers (all from 1 to Size).
Probabilities ObservedProbabilities(std::size_t Size, const std::vector<std::int32_t> &Numbers);

// The patterns, each with its own settings. The first three are independent draws by fixed
// chances; phases have memory; alternate and the adversary are one fixed sequence each.
struct Zipf {
  double Exponent = 0;
};
struct Uniform {};
struct Geometric {
  double Ratio = 0;
};
// Every PhaseLength searches, starting with the first, a fresh working set of WorkingSet
// distinct numbers is drawn uniformly from the table's numbers, and each search draws one
// number of the working set uniformly.
struct PhasePattern {
  std::size_t WorkingSet = 0;
  std::size_t PhaseLength = 0;
};
// The two numbers standing last in the start order, searched in turn.
struct Alternate {};
// Each search for the number standing last in the followed rule's table, as it stands then.
enum class Rule;
struct Adversary {
  Rule Followed;
};
using Pattern = std::variant<Zipf, Uniform, Geometric, PhasePattern, Alternate, Adversary>;

// Whether the pattern is one fixed sequence of searches (alternate, the adversary), which
// draws nothing: one deterministic run, with neither runs to average nor a seed.
bool OneFixedSequence(const Pattern &Chosen);

// The chances of a pattern of independent draws over Size numbers; none for the others.
std::optional<Probabilities> ChancesOf(const Pattern &Chosen, std::size_t Size);

// How the reports name a pattern and its settings, e.g. "zipf s=1".
std::string DescribePattern(const Pattern &Chosen);
// The word --pattern takes for it, which the JSON names it by: "zipf".
std::string_view PatternWord(const Pattern &Chosen);

// Draws numbers with given probabilities in constant time (Walker's alias method).
class NumberSampler {
public:
  explicit NumberSampler(const Probabilities &Chances);
  // A number from 1 to n.
  std::int32_t Draw(RandomSource &Random) const {
    const std::uint32_t Slot = Random.Below(static_cast<std::uint32_t>(Threshold.size()));
    return static_cast<std::int32_t>(Random.NextUnit() < Threshold[Slot] ? Slot : Alias[Slot]) + 1;
  }

private:
  std::vector<double> Threshold;
  std::vector<std::uint32_t> Alias;
};

// The numbers one run searches under phases of locality over the numbers 1 to Size.
class PhaseStream {
public:
  PhaseStream(PhasePattern Phases, std::size_t Size, RandomSource Random);
  std::int32_t Next();

private:
  PhasePattern Phases;
  RandomSource Random;
  std::vector<std::int32_t> Numbers; // the working set first, then the other numbers
  std::size_t LeftInPhase = 0;
};

// The two numbers standing last in Start, searched in turn, the last one first: Count
// searches that make the transposition rule exchange the same two numbers for ever.
std::vector<std::int32_t> AlternateSearches(const std::vector<std::int32_t> &Start,
                                            std::size_t Count);

// A recorded sequence of searched numbers, read as the program reads what is typed.
struct Replay {
  std::vector<std::int32_t> Numbers;
  bool EndedAtZero = false;          // the program stops at a 0, and so does the replay
  std::vector<std::string> Problems; // the first turns skipped, each naming its line
  std::size_t Skipped = 0;           // every turn skipped, reported or not
};

// The most skipped turns reported one by one; the rest are only counted.
inline constexpr std::size_t ReportedProblems = 5;

// Reads Text turn by turn with the program's own reading, up to its first 0 or its end, so
// that the replay searches exactly what the program searched. A turn that searches nothing
// in the program, a number outside 1 to Size or text the program discarded (".5" of "4.5",
// "x" of "7x", a word), is skipped, never guessed at, and reported with that text, its bytes
// escaped.
Replay ParseReplay(const std::string &Text, std::size_t Size);
