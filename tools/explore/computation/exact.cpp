// The exact values: closed forms for the static orders and move-to-front, and a sum over
// subsets of the numbers for transposition.
#include "computation/exact.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <iterator>

double StaticExpectedPosition(const Probabilities &Chances,
                              const std::vector<std::int32_t> &Order) {
  double Expected = 0;
  for (std::size_t Position = 0; Position < Order.size(); ++Position) {
    Expected +=
        static_cast<double>(Position) * Chances[static_cast<std::size_t>(Order[Position]) - 1];
  }
  return Expected;
}

double MoveToFrontExpectedPosition(const Probabilities &Chances) {
  double Expected = 0;
  for (std::size_t I = 0; I < Chances.size(); ++I) {
    for (std::size_t J = 0; J < Chances.size(); ++J) {
      if (I != J && Chances[I] + Chances[J] > 0) {
        Expected += Chances[I] * Chances[J] / (Chances[I] + Chances[J]);
      }
    }
  }
  return Expected;
}

namespace {

// The sum over ordered pairs i != j of p_i (1 - Ahead(p_i / (p_i + p_j))).
template <typename AheadChance>
double PairwiseExpectedPosition(const Probabilities &Chances, AheadChance Ahead) {
  double Expected = 0;
  for (std::size_t I = 0; I < Chances.size(); ++I) {
    for (std::size_t J = 0; J < Chances.size(); ++J) {
      if (I != J && Chances[I] > 0) {
        Expected += Chances[I] * (1 - Ahead(Chances[I] / (Chances[I] + Chances[J])));
      }
    }
  }
  return Expected;
}

} // namespace

double BitExpectedPosition(const Probabilities &Chances) {
  return PairwiseExpectedPosition(Chances, [](double Share) {
    return (3 * Share + 3 * Share * Share - 2 * Share * Share * Share) / 4;
  });
}

double TimestampExpectedPosition(const Probabilities &Chances) {
  return PairwiseExpectedPosition(Chances,
                                  [](double Share) { return Share * Share * (3 - 2 * Share); });
}

std::optional<double> TranspositionExpectedPosition(const Probabilities &AllChances) {
  // Numbers never searched drift behind all the others and stay there, costing nothing:
  // the chain that matters is the one on the numbers that are searched.
  Probabilities Chances;
  std::copy_if(AllChances.begin(), AllChances.end(), std::back_inserter(Chances),
               [](double Chance) { return Chance > 0; });
  const std::size_t Size = Chances.size();
  if (Size > MostNumbersWithTranspositionValue || Size == 0) {
    return std::nullopt;
  }
  // Factor[Position * Size + Number]: number Number + 1 standing at Position, relative to
  // the optimal arrangement's number there. A prefix of any arrangement then weighs at
  // most 1, so sums of up to 24! of them neither overflow nor lose what matters.
  const std::vector<std::int32_t> Best = OptimalOrder(Chances);
  std::vector<double> Factor(Size * Size);
  for (std::size_t Position = 0; Position < Size; ++Position) {
    const double Leader = Chances[static_cast<std::size_t>(Best[Position]) - 1];
    for (std::size_t Number = 0; Number < Size; ++Number) {
      Factor[Position * Size + Number] =
          std::pow(Chances[Number] / Leader, static_cast<double>(Size - 1 - Position));
    }
  }
  // Sums[Set]: over every arrangement of Set in the front |Set| places, the weight and the
  // weight times those places' share of the expected position. Each Set extends the sets
  // one smaller by the number standing last among its places. Performance-critical: 2^24
  // sets at 24 numbers; benchmark any change (bench/).
  struct Sums {
    double Weight = 0;
    double WeightedCost = 0;
  };
  std::vector<Sums> BySet(std::size_t{1} << Size);
  BySet[0].Weight = 1;
  for (std::size_t Set = 1; Set < BySet.size(); ++Set) {
    const auto Last = static_cast<std::size_t>(std::popcount(Set)) - 1;
    const double *const AtLast = &Factor[Last * Size];
    Sums Into;
    for (std::size_t Rest = Set; Rest != 0; Rest &= Rest - 1) {
      const auto Number = static_cast<std::size_t>(std::countr_zero(Rest));
      const Sums &Before = BySet[Set & ~(std::size_t{1} << Number)];
      Into.Weight += Before.Weight * AtLast[Number];
      Into.WeightedCost +=
          (Before.WeightedCost + Before.Weight * static_cast<double>(Last) * Chances[Number]) *
          AtLast[Number];
    }
    BySet[Set] = Into;
  }
  return BySet.back().WeightedCost / BySet.back().Weight;
}

std::optional<double> ExactExpectedPosition(Rule Kind, const Probabilities &Chances,
                                            const std::vector<std::int32_t> &Start) {
  switch (Kind) {
  case Rule::Transposition:
    return TranspositionExpectedPosition(Chances);
  case Rule::MoveToFront:
    return MoveToFrontExpectedPosition(Chances);
  case Rule::Bit:
    return BitExpectedPosition(Chances);
  case Rule::Timestamp:
    return TimestampExpectedPosition(Chances);
  case Rule::Comb:
    return CombBitChance * BitExpectedPosition(Chances) +
           (1 - CombBitChance) * TimestampExpectedPosition(Chances);
  case Rule::FrequencyCount:
  case Rule::OptimalOrder:
    return StaticExpectedPosition(Chances, OptimalOrder(Chances));
  case Rule::StartOrder:
    return StaticExpectedPosition(Chances, Start);
  }
  return std::nullopt;
}
