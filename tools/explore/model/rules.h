// The self-organising rules the explorer compares, each over its own copy of a table.
#pragma once

#include "model/pattern.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

enum class Rule { Transposition, MoveToFront, FrequencyCount, StartOrder, OptimalOrder };

inline constexpr std::array<Rule, 5> AllRules = {Rule::Transposition, Rule::MoveToFront,
                                                 Rule::FrequencyCount, Rule::StartOrder,
                                                 Rule::OptimalOrder};
inline constexpr std::size_t RuleCount = AllRules.size();
static_assert(
    [] {
      for (std::size_t Index = 0; Index < RuleCount; ++Index) {
        if (static_cast<std::size_t>(AllRules[Index]) != Index) {
          return false;
        }
      }
      return true;
    }(),
    "AllRules lists the rules in the order of their values");

// One value for every rule, found by the rule itself rather than by a position.
template <typename Value> class PerRule {
public:
  constexpr PerRule() = default;
  // Every rule's value alike.
  constexpr explicit PerRule(const Value &Each) { Values.fill(Each); }

  constexpr Value &operator[](Rule Kind) { return Values[static_cast<std::size_t>(Kind)]; }
  constexpr const Value &operator[](Rule Kind) const {
    return Values[static_cast<std::size_t>(Kind)];
  }
  bool operator==(const PerRule &) const = default;

private:
  // In the order of AllRules, which is the order of Rule's values.
  std::array<Value, RuleCount> Values{};
};

// The rule's name as the reports show it ("frequency count"); its key in the JSON and the
// page's scripts ("frequency-count"); and whether it learns the order from the searches as
// they come, as the first three do, rather than keeping an order set beforehand.
std::string_view RuleName(Rule Kind);
std::string_view RuleKey(Rule Kind);
bool LearnsAsItGoes(Rule Kind);

// The order a table of Size numbers starts in: the program's own for 11 numbers, otherwise
// 1 to Size shuffled by a fixed seed (the same for every run and every --seed).
std::vector<std::int32_t> StartOrder(std::size_t Size);

// The numbers by falling probability; equal chances keep the smaller number first.
std::vector<std::int32_t> OptimalOrder(const Probabilities &Chances);

// One table under one rule: its order, and the search counts that frequency count keeps
// beside it (Counts[p] belongs to the number at Order[p]).
struct RuleTable {
  Rule Kind = Rule::Transposition;
  std::vector<std::int32_t> Order;
  std::vector<std::uint64_t> Counts;
};

// A table for Kind starting from Start; the optimal order ignores Start.
RuleTable MakeRuleTable(Rule Kind, const std::vector<std::int32_t> &Start,
                        const Probabilities &Chances);

// One table per rule, all starting from Start.
PerRule<RuleTable> MakeRuleTables(const std::vector<std::int32_t> &Start,
                                  const Probabilities &Chances);

// Searches Number (which the table holds), lets the rule reorganise the table, and
// returns the 0-based position the number stood at. Performance-critical: the simulation
// calls it for every search under every rule; benchmark any change (bench/).
std::size_t SearchUnder(RuleTable &Table, std::int32_t Number);

// One sequence of searches under every rule: per search, where each rule found the number.
PerRule<std::vector<std::size_t>> TracePositions(const std::vector<std::int32_t> &Searches,
                                                 const std::vector<std::int32_t> &Start,
                                                 const Probabilities &Chances);
