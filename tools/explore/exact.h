// Exact long-run expected positions for independent accesses, computed rather than simulated.
#pragma once

#include "access_pattern.h"
#include "rules.h"

#include <cstdint>
#include <optional>
#include <vector>

// The largest table whose arrangements the transposition rule's value enumerates (11! of them).
inline constexpr std::size_t MaxEnumeratedSize = 11;

// Expected 0-based position under a fixed Order.
double StaticExpectedPosition(const Probabilities &Chances, const std::vector<std::int32_t> &Order);

// Move-to-front's stationary expected position (McCabe, 1965):
// the sum over ordered pairs i != j of p_i p_j / (p_i + p_j).
double MoveToFrontExpectedPosition(const Probabilities &Chances);

// Transposition's stationary expected position, from Rivest's product form (1976): an
// arrangement's stationary probability is proportional to the product over positions j
// (0-based) of p^(n - 1 - j) for the number standing there. Enumerates every arrangement
// on Threads threads; none above MaxEnumeratedSize numbers.
std::optional<double> TranspositionExpectedPosition(const Probabilities &Chances, unsigned Threads);

// The long-run expected position under Kind; frequency count's is its limit, the optimal
// order's. None where it cannot be computed.
std::optional<double> ExactExpectedPosition(Rule Kind, const Probabilities &Chances,
                                            const std::vector<std::int32_t> &Start,
                                            unsigned Threads);
