// Which numbers are searched, and how often: the access patterns the explorer knows.
#pragma once

#include "random.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Access probabilities of the numbers 1 to n: Probabilities[k - 1] is number k's.
using Probabilities = std::vector<double>;

// Number k with probability proportional to 1 / k^Exponent.
Probabilities ZipfProbabilities(std::size_t Size, double Exponent);
// Every number alike.
Probabilities UniformProbabilities(std::size_t Size);
// Number k with probability proportional to Ratio^(k - 1).
Probabilities GeometricProbabilities(std::size_t Size, double Ratio);
// The share of each number among Numbers (all from 1 to Size).
Probabilities ObservedProbabilities(std::size_t Size, const std::vector<std::int32_t> &Numbers);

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

// Searches with memory: every PhaseLength searches, starting with the first, a fresh
// working set of WorkingSet distinct numbers is drawn uniformly from the table's numbers,
// and each search draws one number of the working set uniformly.
struct Locality {
  std::size_t WorkingSet = 3;
  std::size_t PhaseLength = 100;
};

// The numbers one run searches, one at a time: independent draws by the sampler's
// chances, or, given Phases, phases of locality over the numbers 1 to Size.
class SearchStream {
public:
  SearchStream(const NumberSampler &Sampler, std::optional<Locality> Phases, std::size_t Size,
               RandomSource Random);
  std::int32_t Next();

private:
  const NumberSampler &Sampler;
  std::optional<Locality> Phases;
  RandomSource Random;
  std::vector<std::int32_t> Numbers; // the working set first, then the other numbers
  std::size_t LeftInPhase = 0;
};

// The two numbers standing last in Start, searched in turn, the last one first: Count
// searches that make the transposition rule exchange the same two numbers for ever.
std::vector<std::int32_t> AlternateSearches(const std::vector<std::int32_t> &Start,
                                            std::size_t Count);

// A recorded sequence of searched numbers, as a person would type them into the program.
struct Replay {
  std::vector<std::int32_t> Numbers;
  std::vector<std::string> Problems; // one line per token skipped, naming its line
};

// Reads white-space separated numbers from Text; a token that is not a number from 1 to
// Size is reported and skipped, never guessed at.
Replay ParseReplay(const std::string &Text, std::size_t Size);
