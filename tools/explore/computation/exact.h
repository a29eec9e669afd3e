// Exact long-run expected positions for independent searches, computed rather than simulated.
#pragma once

#include "model/pattern.h"
#include "model/rules.h"

#include <cstdint>
#include <optional>
#include <vector>

// The most numbers (searched ones) for which the transposition rule's value is computed:
// its sum runs over all 2^n subsets of them, 256 MB and about a second at 24.
inline constexpr std::size_t MostNumbersWithTranspositionValue = 24;

// Expected 0-based position under a fixed Order.
double StaticExpectedPosition(const Probabilities &Chances, const std::vector<std::int32_t> &Order);

// Move-to-front's stationary expected position (McCabe, 1965):
// the sum over ordered pairs i != j of p_i p_j / (p_i + p_j).
double MoveToFrontExpectedPosition(const Probabilities &Chances);

// Transposition's stationary expected position, from Rivest's product form (1976): an
// arrangement's stationary probability is proportional to the product over positions j
// (0-based) of p^(n - 1 - j) for the number standing there. Being a product over
// positions, its sum over the n! arrangements is a sum over the 2^n sets of numbers that
// can fill the front places. None above MostNumbersWithTranspositionValue searched numbers.
std::optional<double> TranspositionExpectedPosition(const Probabilities &Chances);

// The long-run expected position under Kind; frequency count's is its limit, the optimal
// order's. None where it cannot be computed.
std::optional<double> ExactExpectedPosition(Rule Kind, const Probabilities &Chances,
                                            const std::vector<std::int32_t> &Start);
