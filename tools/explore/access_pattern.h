// Which numbers are searched, and how often: the access patterns the explorer knows.
#pragma once

#include "random.h"

#include <cstdint>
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

// A recorded sequence of searched numbers, as a person would type them into the program.
struct Replay {
  std::vector<std::int32_t> Numbers;
  std::vector<std::string> Problems; // one line per token skipped, naming its line
};

// Reads white-space separated numbers from Text; a token that is not a number from 1 to
// Size is reported and skipped, never guessed at.
Replay ParseReplay(const std::string &Text, std::size_t Size);
