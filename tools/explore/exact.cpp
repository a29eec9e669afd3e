// The exact values: closed forms for the static orders and move-to-front, and an
// enumeration of every arrangement for transposition.
#include "exact.h"

#include "threads.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <iterator>

namespace {

// Sums, over every arrangement that completes a prefix, the stationary weight and the
// weight times the expected position. Weights are relative to the optimal arrangement's
// and so never exceed 1: no overflow, and underflow only where the weight is negligible.
struct Enumeration {
  std::size_t Size;
  const Probabilities &Chances;
  std::vector<double> Factor; // Factor[x * Size + j]: number x + 1 standing at position j

  struct Sums {
    double Weight = 0;
    double WeightedPosition = 0;
  };

  void Extend(std::size_t Position, std::uint32_t Left, double Weight, double Cost,
              Sums &Into) const {
    if (Left == 0) {
      Into.Weight += Weight;
      Into.WeightedPosition += Weight * Cost;
      return;
    }
    for (std::uint32_t Rest = Left; Rest != 0; Rest &= Rest - 1) {
      const auto Number = static_cast<std::size_t>(std::countr_zero(Rest));
      Extend(Position + 1, Left & ~(1U << Number), Weight * Factor[Number * Size + Position],
             Cost + static_cast<double>(Position) * Chances[Number], Into);
    }
  }
};

} // namespace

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

std::optional<double> TranspositionExpectedPosition(const Probabilities &AllChances,
                                                    unsigned Threads) {
  // Numbers never searched drift behind all the others and stay there, costing nothing:
  // the chain that matters is the one on the numbers that are searched.
  Probabilities Chances;
  std::copy_if(AllChances.begin(), AllChances.end(), std::back_inserter(Chances),
               [](double Chance) { return Chance > 0; });
  const std::size_t Size = Chances.size();
  if (Size > MaxEnumeratedSize || Size == 0) {
    return std::nullopt;
  }
  const std::vector<std::int32_t> Best = OptimalOrder(Chances);
  Enumeration Work{Size, Chances, std::vector<double>(Size * Size)};
  for (std::size_t Number = 0; Number < Size; ++Number) {
    for (std::size_t Position = 0; Position < Size; ++Position) {
      const double Ratio = Chances[Number] / Chances[static_cast<std::size_t>(Best[Position]) - 1];
      Work.Factor[Number * Size + Position] =
          std::pow(Ratio, static_cast<double>(Size - 1 - Position));
    }
  }
  // One subtree per number at the front, shared among the threads, summed in a fixed order
  // so that the result does not depend on the number of threads.
  std::vector<Enumeration::Sums> PerFront(Size);
  const std::uint32_t All = (1U << Size) - 1;
  const auto Worker = [&](unsigned First) {
    for (std::size_t Front = First; Front < Size; Front += Threads) {
      Work.Extend(1, All & ~(1U << Front), Work.Factor[Front * Size], 0.0, PerFront[Front]);
    }
  };
  Threads = std::max(1U, Threads);
  RunOnThreads(Threads, Worker);
  Enumeration::Sums Total;
  for (const Enumeration::Sums &Part : PerFront) {
    Total.Weight += Part.Weight;
    Total.WeightedPosition += Part.WeightedPosition;
  }
  return Total.WeightedPosition / Total.Weight;
}

std::optional<double> ExactExpectedPosition(Rule Kind, const Probabilities &Chances,
                                            const std::vector<std::int32_t> &Start,
                                            unsigned Threads) {
  switch (Kind) {
  case Rule::Transposition:
    return TranspositionExpectedPosition(Chances, Threads);
  case Rule::MoveToFront:
    return MoveToFrontExpectedPosition(Chances);
  case Rule::FrequencyCount:
  case Rule::OptimalOrder:
    return StaticExpectedPosition(Chances, OptimalOrder(Chances));
  case Rule::StartOrder:
    return StaticExpectedPosition(Chances, Start);
  }
  return std::nullopt;
}
