// Means over runs with their 95% confidence intervals, from sums kept as the runs go on.
#pragma once

#include <algorithm>
#include <cstddef>
#include <limits>
#include <optional>

// A mean over the runs, with the half-width of its 95% confidence interval; none where
// every run gave the same value (one run, or a figure that depends on no draw).
struct Estimate {
  double Mean = 0;
  std::optional<double> HalfWidth;
};

// A sum over runs of one figure per run, and of its square; and its least and greatest
// value, which tell a figure that varies from one that every run shares.
struct RunSums {
  double Sum = 0;
  double SumOfSquares = 0;
  double Least = std::numeric_limits<double>::infinity();
  double Greatest = -std::numeric_limits<double>::infinity();

  void Add(double Value) {
    Sum += Value;
    SumOfSquares += Value * Value;
    Least = std::min(Least, Value);
    Greatest = std::max(Greatest, Value);
  }
  void Add(const RunSums &Other) {
    Sum += Other.Sum;
    SumOfSquares += Other.SumOfSquares;
    Least = std::min(Least, Other.Least);
    Greatest = std::max(Greatest, Other.Greatest);
  }
};

// A sum of runs' figures written out as numbers, as a share of a simulation hands on its
// blocks: this many, the sum, the sum of squares, the least and the greatest at these places.
// Sums written out are added as Add adds them: the first two added, the least and the
// greatest kept.
inline constexpr std::size_t RunSumsNumbers = 4;
inline constexpr std::size_t RunSumsSumAt = 0;
inline constexpr std::size_t RunSumsSquaresAt = 1;
inline constexpr std::size_t RunSumsLeastAt = 2;
inline constexpr std::size_t RunSumsGreatestAt = 3;

// The mean of Count runs' figures, with its interval where the runs differ.
Estimate FromSums(const RunSums &Runs, std::size_t Count);
