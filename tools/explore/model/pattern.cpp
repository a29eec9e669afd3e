// Search probabilities, the alias sampler, and the reading of replay files.
#include "model/pattern.h"

#include "model/rules.h"
#include "model/settings.h"
#include "number_reading.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <istream>
#include <numeric>
#include <sstream>

namespace {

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

std::optional<Probabilities> ChancesOf(const Pattern &Chosen, std::size_t Size) {
  if (const auto *Law = std::get_if<Zipf>(&Chosen)) {
    return ZipfProbabilities(Size, Law->Exponent);
  }
  if (std::holds_alternative<Uniform>(Chosen)) {
    return UniformProbabilities(Size);
  }
  if (const auto *Law = std::get_if<Geometric>(&Chosen)) {
    return GeometricProbabilities(Size, Law->Ratio);
  }
  return std::nullopt;
}

std::string DescribePattern(const Pattern &Chosen) {
  std::ostringstream Text;
  if (const auto *Law = std::get_if<Zipf>(&Chosen)) {
    Text << "zipf s=" << Law->Exponent;
  } else if (std::holds_alternative<Uniform>(Chosen)) {
    Text << "uniform";
  } else if (const auto *Law = std::get_if<Geometric>(&Chosen)) {
    Text << "geometric r=" << Law->Ratio;
  } else if (const auto *Phases = std::get_if<PhasePattern>(&Chosen)) {
    Text << "phases of " << Phases->WorkingSet << " numbers, " << Phases->PhaseLength
         << " searches each";
  } else if (const auto *Against = std::get_if<Adversary>(&Chosen)) {
    Text << "adversary: each search for the number last in " << RuleName(Against->Followed)
         << "'s table, deterministic";
  } else {
    Text << "alternate: the last two numbers of the start order in turn, deterministic";
  }
  return Text.str();
}

bool OneFixedSequence(const Pattern &Chosen) {
  return std::holds_alternative<Alternate>(Chosen) || std::holds_alternative<Adversary>(Chosen);
}

std::string_view PatternWord(const Pattern &Chosen) {
  // Each alternative names its kind, so that a pattern added without one does not build.
  struct KindOf {
    PatternKind operator()(const Zipf & /*Law*/) const { return PatternKind::Zipf; }
    PatternKind operator()(const Uniform & /*Law*/) const { return PatternKind::Uniform; }
    PatternKind operator()(const Geometric & /*Law*/) const { return PatternKind::Geometric; }
    PatternKind operator()(const PhasePattern & /*Phases*/) const { return PatternKind::Phases; }
    PatternKind operator()(const Alternate & /*Turns*/) const { return PatternKind::Alternate; }
    PatternKind operator()(const Adversary & /*Against*/) const { return PatternKind::Adversary; }
  };
  return PatternWords[static_cast<std::size_t>(std::visit(KindOf{}, Chosen))];
}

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
  while (!Under.empty() && !Over.empty()) {
    const std::uint32_t Small = Under.back();
    const std::uint32_t Large = Over.back();
    Under.pop_back();
    Threshold[Small] = Scaled[Small];
    Alias[Small] = Large;
    Scaled[Large] -= 1.0 - Scaled[Small];
    if (Scaled[Large] < 1.0) {
      Over.pop_back();
      Under.push_back(Large);
    }
  }
  // Whatever is left is full to within rounding: it always keeps its own number.
}

PhaseStream::PhaseStream(PhasePattern Phases, std::size_t Size, RandomSource Random)
    : Phases(Phases), Random(Random), Numbers(Size) {
  std::iota(Numbers.begin(), Numbers.end(), 1);
}

std::int32_t PhaseStream::Next() {
  if (LeftInPhase == 0) {
    // The first WorkingSet steps of a Fisher-Yates shuffle draw a uniform set, whatever
    // order the earlier phases left behind.
    for (std::size_t Index = 0; Index < Phases.WorkingSet; ++Index) {
      const auto Remaining = static_cast<std::uint32_t>(Numbers.size() - Index);
      std::swap(Numbers[Index], Numbers[Index + Random.Below(Remaining)]);
    }
    LeftInPhase = Phases.PhaseLength;
  }
  --LeftInPhase;
  return Numbers[Random.Below(static_cast<std::uint32_t>(Phases.WorkingSet))];
}

std::vector<std::int32_t> AlternateSearches(const std::vector<std::int32_t> &Start,
                                            std::size_t Count) {
  std::vector<std::int32_t> Searches(Count);
  for (std::size_t Index = 0; Index < Count; ++Index) {
    Searches[Index] = Start[Start.size() - 1 - Index % 2];
  }
  return Searches;
}

namespace {

// A token as it can be shown on a terminal: anything but printable ASCII as \xNN.
std::string HexEscaped(const std::string &Token) {
  std::string Shown;
  for (const char Character : Token) {
    const auto Byte = static_cast<unsigned char>(Character);
    if (Byte >= 0x20 && Byte < 0x7F && Byte != '\\') {
      Shown += Character;
    } else {
      std::array<char, 5> Code{};
      std::snprintf(Code.data(), Code.size(), "\\x%02X", Byte);
      Shown += Code.data();
    }
  }
  return Shown;
}

// Skips white space as the program does between its reads, counting the lines passed.
void SkipWhiteSpace(std::istream &Input, std::size_t &LineNumber) {
  for (int Character = Input.peek(); IsWhiteSpace(Character); Character = Input.peek()) {
    LineNumber += Character == '\n' ? 1 : 0;
    Input.ignore();
  }
}

} // namespace

// Each read is one of the program's turns. Where a read starts and ends in Text is what it
// took of the input: a number's digits, or the text the program discarded.
Replay ParseReplay(const std::string &Text, std::size_t Size) {
  Replay Result;
  std::istringstream Input(Text);
  // How much of Text the reads have taken: all but what the stream still holds.
  const auto Taken = [&] {
    return Text.size() -
           static_cast<std::size_t>(std::max<std::streamsize>(Input.rdbuf()->in_avail(), 0));
  };
  std::size_t LineNumber = 1;
  for (SkipWhiteSpace(Input, LineNumber); Input.good(); SkipWhiteSpace(Input, LineNumber)) {
    const std::size_t Start = Taken();
    const std::optional<std::int32_t> Number = ReadNumber(Input);
    if (Number == 0) {
      Result.EndedAtZero = true;
      break;
    }
    if (Number && *Number >= 1 && static_cast<std::size_t>(*Number) <= Size) {
      Result.Numbers.push_back(*Number);
      continue;
    }
    if (++Result.Skipped <= ReportedProblems) {
      Result.Problems.push_back("line " + std::to_string(LineNumber) + ": \"" +
                                HexEscaped(Text.substr(Start, Taken() - Start)) +
                                "\" is not a number from 1 to " + std::to_string(Size) +
                                "; skipped");
    }
  }
  return Result;
}
