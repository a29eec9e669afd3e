// The adversary of the proofs: each search is for the number at the back of the table the
// followed rule keeps, so that the rule pays the most it can for every search, while the best
// possible, knowing the searches in advance, pays far less.
#pragma once

#include "model/rules.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Count searches, each for the number last in the followed rule's table, from Start: a rule
// that decides without chance (transposition, move-to-front, frequency count, TIMESTAMP). The
// static orders never change, so their adversary searches one number only. A rule that draws
// on chance has no table to follow before its choices are made, which the proofs' adversary
// cannot see.
std::vector<std::int32_t> SearchesAtTheBack(Rule Followed, const std::vector<std::int32_t> &Start,
                                            std::size_t Count);
