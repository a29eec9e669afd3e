// The self-organising rules the explorer compares, each over its own copy of a table.
#pragma once

#include "access_pattern.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

enum class Rule { Transposition, MoveToFront, FrequencyCount, StartOrder, OptimalOrder };

inline constexpr std::array<Rule, 5> AllRules = {Rule::Transposition, Rule::MoveToFront,
                                                 Rule::FrequencyCount, Rule::StartOrder,
                                                 Rule::OptimalOrder};

// The rule's name as the reports show it.
std::string_view RuleName(Rule Kind);

// The order a table of Size numbers starts in: the program's own for 11 numbers, otherwise
// 1 to Size shuffled by a fixed seed (the same for every run and every --seed).
std::vector<std::int32_t> StartOrder(std::size_t Size);

// The numbers by falling probability; equal chances keep the smaller number first.
std::vector<std::int32_t> OptimalOrder(const Probabilities &Chances);

// One table under one rule: its order, and the access counts that frequency count keeps
// beside it (Counts[p] belongs to the number at Order[p]).
struct RuleTable {
  Rule Kind = Rule::Transposition;
  std::vector<std::int32_t> Order;
  std::vector<std::uint64_t> Counts;
};

// A table for Kind starting from Start; the optimal order ignores Start.
RuleTable MakeRuleTable(Rule Kind, const std::vector<std::int32_t> &Start,
                        const Probabilities &Chances);

// One table per rule, in the order of AllRules, all starting from Start.
std::array<RuleTable, AllRules.size()> MakeRuleTables(const std::vector<std::int32_t> &Start,
                                                      const Probabilities &Chances);

// Searches Number (which the table holds), lets the rule reorganise the table, and
// returns the 0-based position the number stood at. Performance-critical: the simulation
// calls it for every access under every rule; benchmark any change (bench/).
std::size_t Access(RuleTable &Table, std::int32_t Number);
