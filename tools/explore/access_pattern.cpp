// Access probabilities, the alias sampler, and the reading of replay files.
#include "access_pattern.h"

#include <charconv>
#include <cmath>
#include <numeric>
#include <sstream>

namespace {

// Divides each weight by their sum, so only the ratios between weights matter: 2, 1, 1 becomes
// 0.5, 0.25, 0.25. The sum must not be zero.
Probabilities Normalised(Probabilities Weights) {
  const double Total = std::accumulate(Weights.begin(), Weights.end(), 0.0);
  for (double &Weight : Weights) {
    Weight /= Total;
  }
  return Weights;
}

} // namespace

Probabilities ZipfProbabilities(std::size_t Size, double Exponent) {
  Probabilities Weights(Size);
  for (std::size_t Index = 0; Index < Size; ++Index) {
    // Index + 1 is the number itself, which also keeps zero out of the negative power. For Size 3
    // and Exponent 1 the weights 1, 1/2, 1/3 become 6/11, 3/11, 2/11.
    Weights[Index] = std::pow(static_cast<double>(Index + 1), -Exponent);
  }
  return Normalised(std::move(Weights));
}

Probabilities UniformProbabilities(std::size_t Size) {
  return Normalised(Probabilities(Size, 1.0));
}

Probabilities GeometricProbabilities(std::size_t Size, double Ratio) {
  Probabilities Weights(Size);
  for (std::size_t Index = 0; Index < Size; ++Index) {
    Weights[Index] = std::pow(Ratio, static_cast<double>(Index));
  }
  return Normalised(std::move(Weights));
}

// Numbers must hold at least one entry, because the count becomes the divisor, and no entry may
// lie outside 1 to Size, because each is used as an index unchecked.
Probabilities ObservedProbabilities(std::size_t Size, const std::vector<std::int32_t> &Numbers) {
  Probabilities Counts(Size, 0.0);
  for (const std::int32_t Number : Numbers) {
    Counts[static_cast<std::size_t>(Number) - 1] += 1.0;
  }
  return Normalised(std::move(Counts));
}

// Vose's construction: split the slots into those under and over their fair share, and
// let each under-full slot borrow the rest of its share from an over-full one.
NumberSampler::NumberSampler(const Probabilities &Chances)
    : Threshold(Chances.size(), 1.0), Alias(Chances.size()) {
  const auto Slots = static_cast<double>(Chances.size());
  std::vector<double> Scaled(Chances.size());
  std::vector<std::uint32_t> Under;
  std::vector<std::uint32_t> Over;
  for (std::uint32_t Slot = 0; Slot < Chances.size(); ++Slot) {
    Alias[Slot] = Slot;
    Scaled[Slot] = Chances[Slot] * Slots;
    (Scaled[Slot] < 1.0 ? Under : Over).push_back(Slot);
  }
  // Chances 0.5, 0.25, 0.25 scale to 1.5, 0.75, 0.75. Slots 2 and 1 each keep 0.75 and borrow 0.25
  // from slot 0, which ends at exactly 1. Number 1 is then drawn with chance (1 + 0.25 + 0.25) / 3
  // = 0.5.
  while (!Under.empty() && !Over.empty()) {
    const std::uint32_t Small = Under.back();
    const std::uint32_t Large = Over.back();
    Under.pop_back();
    Threshold[Small] = Scaled[Small];
    Alias[Small] = Large;
    Scaled[Large] -= 1.0 - Scaled[Small];
    // A lender that falls below its own share becomes a borrower, so it must change lists before
    // the next round.
    if (Scaled[Large] < 1.0) {
      Over.pop_back();
      Under.push_back(Large);
    }
  }
  // Whatever is left is full to within rounding: it always keeps its own number.
}

// The sampler is kept by reference and must outlive the stream, while the random source is a copy
// that advances on its own.
SearchStream::SearchStream(const NumberSampler &Sampler, std::optional<Locality> Phases,
                           std::size_t Size, RandomSource Random)
    : Sampler(Sampler), Phases(Phases), Random(Random) {
  if (Phases) {
    Numbers.resize(Size);
    std::iota(Numbers.begin(), Numbers.end(), 1);
  }
}

std::int32_t SearchStream::Next() {
  if (!Phases) {
    return Sampler.Draw(Random);
  }
  // The counter starts at zero, so the first call already draws a working set. WorkingSet may not
  // exceed the table's size.
  if (LeftInPhase == 0) {
    // The first WorkingSet steps of a Fisher-Yates shuffle draw a uniform set, whatever
    // order the earlier phases left behind.
    for (std::size_t Index = 0; Index < Phases->WorkingSet; ++Index) {
      const auto Remaining = static_cast<std::uint32_t>(Numbers.size() - Index);
      // Swapping only with positions from Index onward leaves earlier picks alone, so the set
      // holds distinct numbers.
      std::swap(Numbers[Index], Numbers[Index + Random.Below(Remaining)]);
    }
    LeftInPhase = Phases->PhaseLength;
  }
  --LeftInPhase;
  return Numbers[Random.Below(static_cast<std::uint32_t>(Phases->WorkingSet))];
}

// Start needs at least two numbers. If it ends in 3, 10, the searches run 10, 3, 10, 3.
std::vector<std::int32_t> AlternateSearches(const std::vector<std::int32_t> &Start,
                                            std::size_t Count) {
  std::vector<std::int32_t> Searches(Count);
  for (std::size_t Index = 0; Index < Count; ++Index) {
    Searches[Index] = Start[Start.size() - 1 - Index % 2];
  }
  return Searches;
}

Replay ParseReplay(const std::string &Text, std::size_t Size) {
  Replay Result;
  std::istringstream Lines(Text);
  std::string Line;
  for (std::size_t LineNumber = 1; std::getline(Lines, Line); ++LineNumber) {
    std::istringstream Tokens(Line);
    std::string Token;
    while (Tokens >> Token) {
      std::int32_t Number = 0;
      const char *const End = Token.data() + Token.size();
      // from_chars takes no leading plus, so it is stepped over: "+5" reads as 5, and a lone "+"
      // fails as empty.
      const char *const Start = Token.front() == '+' ? Token.data() + 1 : Token.data();
      const auto [Stop, Error] = std::from_chars(Start, End, Number);
      // Stop must reach End, or "5x" would pass as 5. Testing for less than 1 first keeps
      // negatives out of the unsigned cast.
      if (Error != std::errc() || Stop != End || Number < 1 ||
          static_cast<std::size_t>(Number) > Size) {
        Result.Problems.push_back("line " + std::to_string(LineNumber) + ": \"" + Token +
                                  "\" is not a number from 1 to " + std::to_string(Size) +
                                  "; skipped");
        continue;
      }
      Result.Numbers.push_back(Number);
    }
  }
  return Result;
}
