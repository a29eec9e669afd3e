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
  bool Learns;
  bool Randomised;
  ProvenBound Proven;
};

constexpr std::string_view SleatorTarjan = "Sleator and Tarjan, Communications of the ACM 28, 1985";
// Searches for the last two numbers in turn make transposition exchange them for ever, and
// frequency count can be led to keep a number at the back that is searched ever more often:
// either pays about as many times the best possible as the table has numbers.
constexpr ProvenBound NoCeilingForLongerTables{
    .Kind = ProofKind::NoCeiling,
    .Words = "no ceiling: searches can make the rule pay more times the best possible, the "
             "longer the table",
    .Source = SleatorTarjan};

// In the order of AllRules.
constexpr std::array<RuleWords, RuleCount> Words = {{
    {"transposition", true, false, NoCeilingForLongerTables},
    {"move-to-front",
     true,
     false,
     {.Kind = ProofKind::Ceiling,
      .Ceiling = 2,
      .Words = "proven never above 2",
      .Source = SleatorTarjan}},
    {"frequency count", true, false, NoCeilingForLongerTables},
    {"BIT",
     true,
     true,
     {.Kind = ProofKind::Ceiling,
      .Ceiling = 1.75,
      .Words = "proven never above 1.75 on average over its random bits",
      .Source = "Reingold, Westbrook and Sleator, Algorithmica 11, 1994"}},
    {"TIMESTAMP",
     true,
     false,
     {.Kind = ProofKind::Ceiling,
      .Ceiling = 2,
      .Words = "proven never above 2",
      .Source = "Albers, SIAM Journal on Computing 27, 1998"}},
    {"COMB",
     true,
     true,
     {.Kind = ProofKind::Ceiling,
      .Ceiling = 1.6,
      .Words = "proven never above 1.6 on average over its random choice",
      .Source = "Albers, von Stengel and Werchner, Information Processing Letters 56, 1995"}},
    // Searching its last number again and again costs it the most every time, where the best
    // possible brings the number to the front once.
    {"start order",
     false,
     false,
     {.Kind = ProofKind::NoCeiling,
      .Words = "no ceiling: searching its last number again and again makes it pay more times "
               "the best possible with every search"}},
    {"optimal order",
     false,
     false,
     {.Kind = ProofKind::NotCompared,
      .Words = "none: it starts in its order without paying to get there"}},
}};

const RuleWords &WordsOf(Rule Kind) { return Words[static_cast<std::size_t>(Kind)]; }

// BIT's first bits, one per number of Start, each 1 with chance one half.
std::vector<bool> FirstBits(const std::vector<std::int32_t> &Start, RandomSource &Choices) {
  std::vector<bool> Bits(Start.size());
  for (auto &&Bit : Bits) {
    Bit = (Choices.Next() >> 63U) != 0;
  }
  return Bits;
}

} // namespace

std::vector<Rule> RulesOf(RulesCompared Compared) {
  if (Compared == RulesCompared::All) {
    return {AllRules.begin(), AllRules.end()};
  }
  return {UsualRules.begin(), UsualRules.end()};
}

std::string_view RuleName(Rule Kind) { return WordsOf(Kind).Name; }
std::string_view RuleKey(Rule Kind) { return RuleKeys[static_cast<std::size_t>(Kind)]; }
bool LearnsAsItGoes(Rule Kind) { return WordsOf(Kind).Learns; }
bool Randomised(Rule Kind) { return WordsOf(Kind).Randomised; }
const ProvenBound &ProvenBoundOf(Rule Kind) { return WordsOf(Kind).Proven; }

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
                        const Probabilities &Chances, RandomSource *Choices) {
  RuleTable Table;
  Table.Kind = Kind;
  Table.Order = Kind == Rule::OptimalOrder ? OptimalOrder(Chances) : Start;
  if (Kind == Rule::FrequencyCount) {
    Table.Counts.assign(Table.Order.size(), 0);
  }
  if (Kind == Rule::Comb && Choices != nullptr) {
    Table.CombByBit = Choices->NextUnit() < CombBitChance;
  }
  if (Kind == Rule::Bit || (Kind == Rule::Comb && Table.CombByBit)) {
    Table.Bits = Choices != nullptr ? FirstBits(Start, *Choices) : std::vector<bool>(Start.size());
  } else if (Kind == Rule::Timestamp || Kind == Rule::Comb) {
    Table.Times = NoSearchesYet(Start);
  }
  return Table;
}

PerRule<RuleTable> MakeRuleTables(const std::vector<std::int32_t> &Start,
                                  const Probabilities &Chances, RandomSource *Choices) {
  PerRule<RuleTable> Tables;
  for (const Rule Kind : AllRules) {
    Tables[Kind] = MakeRuleTable(Kind, Start, Chances, Choices);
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
  case Rule::Bit:
    return SearchByBit(Table.Order, Table.Bits, Number);
  case Rule::Timestamp:
    return SearchByTimestamp(Table.Order, Table.Times, Number);
  case Rule::Comb:
    return Table.CombByBit ? SearchByBit(Table.Order, Table.Bits, Number)
                           : SearchByTimestamp(Table.Order, Table.Times, Number);
  case Rule::StartOrder:
  case Rule::OptimalOrder:
    return PositionOf(Table.Order, Number);
  }
  return 0;
}

std::vector<double> ExpectedPositions(Rule Kind, const std::vector<std::int32_t> &Searches,
                                      const std::vector<std::int32_t> &Start,
                                      const Probabilities &Chances) {
  if (Kind == Rule::Bit) {
    return BitExpectedPositions(Start, Searches);
  }
  if (Kind == Rule::Comb) {
    return CombExpectedPositions(Start, Searches);
  }
  RuleTable Table = MakeRuleTable(Kind, Start, Chances);
  std::vector<double> Positions;
  Positions.reserve(Searches.size());
  for (const std::int32_t Number : Searches) {
    Positions.push_back(static_cast<double>(SearchUnder(Table, Number)));
  }
  return Positions;
}

PerRule<std::vector<double>> TracePositions(const std::vector<Rule> &Rules,
                                            const std::vector<std::int32_t> &Searches,
                                            const std::vector<std::int32_t> &Start,
                                            const Probabilities &Chances) {
  PerRule<std::vector<double>> Positions;
  for (const Rule Kind : Rules) {
    Positions[Kind] = ExpectedPositions(Kind, Searches, Start, Chances);
  }
  return Positions;
}
