// Means over runs with their 95% confidence intervals.
#include "computation/statistics.h"

#include <cmath>

Estimate FromSums(const RunSums &Runs, std::size_t Count) {
  const auto Samples = static_cast<double>(Count);
  const double Mean = Runs.Sum / Samples;
  if (Count < 2 || Runs.Least == Runs.Greatest) {
    return {Mean, std::nullopt};
  }
  const double Variance =
      std::max(0.0, (Runs.SumOfSquares - Samples * Mean * Mean) / (Samples - 1));
  return {Mean, 1.96 * std::sqrt(Variance / Samples)};
}
