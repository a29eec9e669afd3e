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

// BIT's and TIMESTAMP's stationary expected positions. Both keep each pair of numbers in
// the order their own searches alone decide, so each is the sum over ordered pairs i != j
// of p_i times the chance that j stands ahead of i, for q = p_i / (p_i + p_j) the share of
// i among the pair's searches. Looking back from a search, i stands ahead where its last
// move to the front is the later: under BIT that chance is (3q + 3q^2 - 2q^3) / 4, each
// number's searches moving it every other time from an even chance; under TIMESTAMP it is
// q^2 (3 - 2q): the pair's last two searches are for i, or its last three, oldest first,
// i j i or i i j.
double BitExpectedPosition(const Probabilities &Chances);
double TimestampExpectedPosition(const Probabilities &Chances);

// Transposition's stationary expected position, from Rivest's product form (1976): an
// arrangement's stationary probability is proportional to the product over positions j
// (0-based) of p^(n - 1 - j) for the number standing there. Being a product over
// positions, its sum over the n! arrangements is a sum over the 2^n sets of numbers that
// can fill the front places. None above MostNumbersWithTranspositionValue searched numbers.
std::optional<double> TranspositionExpectedPosition(const Probabilities &Chances);

// The long-run expected position under Kind; frequency count's is its limit, the optimal
// order's; COMB's is 0.8 of BIT's and 0.2 of TIMESTAMP's, whichever it chose for the run.
// None where it cannot be computed.
std::optional<double> ExactExpectedPosition(Rule Kind, const Probabilities &Chances,
                                            const std::vector<std::int32_t> &Start);
