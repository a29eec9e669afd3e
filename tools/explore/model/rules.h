// The self-organising rules the explorer compares, each over its own copy of a table.
#pragma once

#include "model/pattern.h"
#include "model/proven_rules.h"
#include "model/random.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

enum class Rule {
  Transposition,
  MoveToFront,
  FrequencyCount,
  Bit,
  Timestamp,
  Comb,
  StartOrder,
  OptimalOrder
};

inline constexpr std::array<Rule, 8> AllRules = {
    Rule::Transposition, Rule::MoveToFront, Rule::FrequencyCount, Rule::Bit,
    Rule::Timestamp,     Rule::Comb,        Rule::StartOrder,     Rule::OptimalOrder};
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

// The rules compared unless all are asked for: those the explorer began with. BIT, TIMESTAMP
// and COMB come in where a class goes on to what is proven.
inline constexpr std::array<Rule, 5> UsualRules = {Rule::Transposition, Rule::MoveToFront,
                                                   Rule::FrequencyCount, Rule::StartOrder,
                                                   Rule::OptimalOrder};
enum class RulesCompared { Usual, All };
// The rules an adversary can follow: those that decide without chance and learn as they go.
inline constexpr std::array<Rule, 4> FollowedRules = {Rule::Transposition, Rule::MoveToFront,
                                                      Rule::FrequencyCount, Rule::Timestamp};
// Each rule's key in the command line, the JSON and the page's scripts, in the order of
// AllRules; and those of the rules an adversary can follow, as --against takes them.
inline constexpr std::array<std::string_view, RuleCount> RuleKeys = {
    "transposition", "move-to-front", "frequency-count", "bit",
    "timestamp",     "comb",          "start-order",     "optimal-order"};
inline constexpr auto FollowedWords = [] {
  std::array<std::string_view, FollowedRules.size()> Keys{};
  for (std::size_t Index = 0; Index < Keys.size(); ++Index) {
    Keys[Index] = RuleKeys[static_cast<std::size_t>(FollowedRules[Index])];
  }
  return Keys;
}();
std::vector<Rule> RulesOf(RulesCompared Compared);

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
// Whether the rule draws on chance (BIT's first bits, COMB's choice): its figure on given
// searches is then its expected cost over those choices.
bool Randomised(Rule Kind);

// What is proven of a rule's cost over the best possible, on every sequence of searches from
// any start, in the explorer's own cost model (a search costs its position, 0 at the front;
// an exchange of neighbours costs 1, the found number's moves toward the front are free):
// a ceiling it never exceeds (its expectation, for a rule that draws on chance); or that it
// has none, since searches can make it pay ever more times the best possible as the table
// grows; or nothing, for the optimal order, which is no rule of searches.
enum class ProofKind { Ceiling, NoCeiling, NotCompared };
struct ProvenBound {
  ProofKind Kind = ProofKind::NotCompared;
  double Ceiling = 0;        // a ceiling's
  std::string_view Words{};  // as a teacher reads it: "proven never above 2"
  std::string_view Source{}; // who proved it, and where; empty where it needs no proof
};
const ProvenBound &ProvenBoundOf(Rule Kind);

// The order a table of Size numbers starts in: the program's own for 11 numbers, otherwise
// 1 to Size shuffled by a fixed seed (the same for every run and every --seed).
std::vector<std::int32_t> StartOrder(std::size_t Size);

// The numbers by falling probability; equal chances keep the smaller number first.
std::vector<std::int32_t> OptimalOrder(const Probabilities &Chances);

// One table under one rule: its order, and the search counts that frequency count keeps
// beside it (Counts[p] belongs to the number at Order[p]).
// BIT keeps a bit per number, TIMESTAMP the times of each number's last searches, and COMB
// acts as one of the two, chosen when its table is made.
struct RuleTable {
  Rule Kind = Rule::Transposition;
  std::vector<std::int32_t> Order;
  std::vector<std::uint64_t> Counts{};
  std::vector<bool> Bits{};
  SearchTimes Times{};
  bool CombByBit = false;
};

// A table for Kind starting from Start; the optimal order ignores Start. BIT's first bits and
// COMB's choice are drawn from Choices, which only those two need.
RuleTable MakeRuleTable(Rule Kind, const std::vector<std::int32_t> &Start,
                        const Probabilities &Chances, RandomSource *Choices = nullptr);

// One table per rule, all starting from Start.
PerRule<RuleTable> MakeRuleTables(const std::vector<std::int32_t> &Start,
                                  const Probabilities &Chances, RandomSource *Choices = nullptr);

// Searches Number (which the table holds), lets the rule reorganise the table, and
// returns the 0-based position the number stood at. Performance-critical: the simulation
// calls it for every search under every rule; benchmark any change (bench/).
std::size_t SearchUnder(RuleTable &Table, std::int32_t Number);

// Where each of Searches finds its number under Kind from Start; for BIT and COMB, where
// they find it on average over their choices, which is exact.
std::vector<double> ExpectedPositions(Rule Kind, const std::vector<std::int32_t> &Searches,
                                      const std::vector<std::int32_t> &Start,
                                      const Probabilities &Chances);

// One sequence of searches under each of Rules: per search, where each found the number;
// for BIT and COMB, where they find it on average over their choices, which is exact.
PerRule<std::vector<double>> TracePositions(const std::vector<Rule> &Rules,
                                            const std::vector<std::int32_t> &Searches,
                                            const std::vector<std::int32_t> &Start,
                                            const Probabilities &Chances);
