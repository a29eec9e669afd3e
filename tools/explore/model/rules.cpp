// The rules: transposition is the program's own search; the others are written here.
#include "model/rules.h"

#include "transposition_search.h"

#include <algorithm>
#include <numeric>

namespace {

// The seed of the start order for sizes other than the program's.
constexpr std::uint64_t StartOrderSeed = 11;

std::size_t PositionOf(const std::vector<std::int32_t> &Order, std::int32_t Number) {
  return static_cast<std::size_t>(std::find(Order.begin(), Order.end(), Number) - Order.begin());
}

std::size_t SearchByTransposition(std::vector<std::int32_t> &Order, std::int32_t Number) {
  std::size_t Found = 0;
  TranspositionSearch(Order, Number, [&](std::size_t Position) { Found = Position; });
  return Found;
}

std::size_t MoveToFront(std::vector<std::int32_t> &Order, std::int32_t Number) {
  const std::size_t Position = PositionOf(Order, Number);
  std::rotate(Order.begin(), Order.begin() + static_cast<std::ptrdiff_t>(Position),
              Order.begin() + static_cast<std::ptrdiff_t>(Position) + 1);
  return Position;
}

// The searched number passes every number in front of it with a strictly smaller count.
std::size_t CountAndMove(RuleTable &Table, std::int32_t Number) {
  const std::size_t Found = PositionOf(Table.Order, Number);
  ++Table.Counts[Found];
  for (std::size_t Position = Found;
       Position > 0 && Table.Counts[Position - 1] < Table.Counts[Position]; --Position) {
    std::swap(Table.Order[Position - 1], Table.Order[Position]);
    std::swap(Table.Counts[Position - 1], Table.Counts[Position]);
  }
  return Found;
}

} // namespace

namespace {

struct RuleWords {
  std::string_view Name;
  std::string_view Key;
  bool Learns;
};

// In the order of AllRules.
constexpr std::array<RuleWords, RuleCount> Words = {{
    {"transposition", "transposition", true},
    {"move-to-front", "move-to-front", true},
    {"frequency count", "frequency-count", true},
    {"start order", "start-order", false},
    {"optimal order", "optimal-order", false},
}};

} // namespace

std::string_view RuleName(Rule Kind) { return Words[static_cast<std::size_t>(Kind)].Name; }
std::string_view RuleKey(Rule Kind) { return Words[static_cast<std::size_t>(Kind)].Key; }
bool LearnsAsItGoes(Rule Kind) { return Words[static_cast<std::size_t>(Kind)].Learns; }

std::vector<std::int32_t> StartOrder(std::size_t Size) {
  if (Size == TableSize) {
    return {InitialTable.begin(), InitialTable.end()};
  }
  std::vector<std::int32_t> Order(Size);
  std::iota(Order.begin(), Order.end(), 1);
  RandomSource Random{StartOrderSeed};
  for (std::size_t Index = Size - 1; Index > 0; --Index) { // Fisher-Yates
    std::swap(Order[Index], Order[Random.Below(static_cast<std::uint32_t>(Index + 1))]);
  }
  return Order;
}

std::vector<std::int32_t> OptimalOrder(const Probabilities &Chances) {
  std::vector<std::int32_t> Order(Chances.size());
  std::iota(Order.begin(), Order.end(), 1);
  std::stable_sort(Order.begin(), Order.end(), [&](std::int32_t Left, std::int32_t Right) {
    return Chances[static_cast<std::size_t>(Left) - 1] >
           Chances[static_cast<std::size_t>(Right) - 1];
  });
  return Order;
}

RuleTable MakeRuleTable(Rule Kind, const std::vector<std::int32_t> &Start,
                        const Probabilities &Chances) {
  RuleTable Table{Kind, Kind == Rule::OptimalOrder ? OptimalOrder(Chances) : Start, {}};
  if (Kind == Rule::FrequencyCount) {
    Table.Counts.assign(Table.Order.size(), 0);
  }
  return Table;
}

PerRule<RuleTable> MakeRuleTables(const std::vector<std::int32_t> &Start,
                                  const Probabilities &Chances) {
  PerRule<RuleTable> Tables;
  for (const Rule Kind : AllRules) {
    Tables[Kind] = MakeRuleTable(Kind, Start, Chances);
  }
  return Tables;
}

std::size_t SearchUnder(RuleTable &Table, std::int32_t Number) {
  switch (Table.Kind) {
  case Rule::Transposition:
    return SearchByTransposition(Table.Order, Number);
  case Rule::MoveToFront:
    return MoveToFront(Table.Order, Number);
  case Rule::FrequencyCount:
    return CountAndMove(Table, Number);
  case Rule::StartOrder:
  case Rule::OptimalOrder:
    return PositionOf(Table.Order, Number);
  }
  return 0;
}

PerRule<std::vector<std::size_t>> TracePositions(const std::vector<std::int32_t> &Searches,
                                                 const std::vector<std::int32_t> &Start,
                                                 const Probabilities &Chances) {
  PerRule<RuleTable> Tables = MakeRuleTables(Start, Chances);
  PerRule<std::vector<std::size_t>> Positions;
  for (const std::int32_t Number : Searches) {
    for (const Rule Kind : AllRules) {
      Positions[Kind].push_back(SearchUnder(Tables[Kind], Number));
    }
  }
  return Positions;
}
