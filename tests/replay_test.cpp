// The explorer's replay against the program itself: the same numbers searched, in order.
#include "dialogue.h"
#include "model/pattern.h"
#include "recorded_cases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::string DialogueOf(const std::string &Typed) {
  std::istringstream Input(Typed);
  std::ostringstream Output;
  RunDialogue(Input, Output);
  return Output.str();
}

// What the program did with some input, read back from its output alone.
struct Searched {
  std::vector<std::int32_t> Found; // the number each location line points at, in order
  std::size_t Turns = 0;           // the prompts answered by something typed
  bool EndedAtZero = false;
};

// The numbers of a table line such as "-11--1--7-".
std::vector<std::int32_t> TableOf(const std::string &Line) {
  std::vector<std::int32_t> Numbers;
  std::istringstream Cells(Line);
  std::string Cell;
  while (std::getline(Cells, Cell, '-')) {
    if (!Cell.empty()) {
      Numbers.push_back(std::stoi(Cell));
    }
  }
  return Numbers;
}

// Every number the program searched is in its table, so each one shows a location line:
// where, counted from 0, the number stood in the table line above it. A turn without a location
// line searched nothing, or a number the table does not hold. Whether the last turn read
// a 0 or met the end of the input, the output cannot tell; more input can: after a 0 the
// program reads no further turn.
Searched SearchedBy(const std::string &Typed) {
  constexpr std::string_view Prompt = "Enter a Number From <1...11> To Search For OR <0> To Exit: ";
  constexpr std::string_view Location = "The Location of The Number In The Array Is: ";
  const std::string Output = DialogueOf(Typed);
  Searched Result;
  std::string Lines;
  std::size_t Prompts = 0;
  for (std::size_t At = 0; At < Output.size();) {
    const std::size_t Next = Output.find(Prompt, At);
    Lines += Output.substr(At, Next - At) + '\n';
    if (Next == std::string::npos) {
      break;
    }
    ++Prompts;
    At = Next + Prompt.size();
  }
  std::istringstream Reader(Lines);
  std::vector<std::int32_t> Table;
  for (std::string Line; std::getline(Reader, Line);) {
    if (Line.starts_with('-')) {
      Table = TableOf(Line);
    } else if (Line.starts_with(Location)) {
      Result.Found.push_back(Table.at(std::stoul(Line.substr(Location.size()))));
    }
  }
  Result.EndedAtZero = DialogueOf(Typed + "\n1\n") == Output;
  Result.Turns = Result.EndedAtZero ? Prompts : Prompts - 1;
  return Result;
}

// The replay reads each input as the program did: the numbers it searched, in order, every
// other turn skipped, and the 0 that ended it.
void ExpectTheReplayOfTheDialogue(const std::string &Typed) {
  const Searched Program = SearchedBy(Typed);
  const Replay Loaded = ParseReplay(Typed, 11);
  EXPECT_EQ(Loaded.Numbers, Program.Found);
  EXPECT_EQ(Loaded.Numbers.size() + Loaded.Skipped + (Loaded.EndedAtZero ? 1 : 0), Program.Turns);
  EXPECT_EQ(Loaded.EndedAtZero, Program.EndedAtZero);
}

class ReplayOfRecordedDialogue : public testing::TestWithParam<std::string> {};

TEST_P(ReplayOfRecordedDialogue, SearchesWhatTheProgramSearched) {
  const std::filesystem::path Base = std::filesystem::path(TS_CASES_DIR) / GetParam();
  ExpectTheReplayOfTheDialogue(ReadFile(Base.string() + ".in"));
}

INSTANTIATE_TEST_SUITE_P(Cases, ReplayOfRecordedDialogue, testing::ValuesIn(CaseNames()),
                         [](const testing::TestParamInfo<std::string> &Info) {
                           std::string Name = Info.param;
                           std::replace(Name.begin(), Name.end(), '-', '_');
                           return Name;
                         });

struct OddInput {
  const char *Name;
  std::string Typed;
};

// Names a failed case by its name rather than its bytes.
void PrintTo(const OddInput &Case, std::ostream *Stream) { *Stream << Case.Name; }

class ReplayOfOddInput : public testing::TestWithParam<OddInput> {};

TEST_P(ReplayOfOddInput, SearchesWhatTheProgramSearched) {
  ExpectTheReplayOfTheDialogue(GetParam().Typed);
}

// Tokens the program takes in part, or not at all, each followed by numbers that show
// where it reads on.
INSTANTIATE_TEST_SUITE_P(
    Tokens, ReplayOfOddInput,
    testing::Values(OddInput{"Decimal", "4.5\n7\n"}, OddInput{"DigitsThenLetter", "7x 3\n"},
                    OddInput{"Exponent", "2e1 5\n"}, OddInput{"Hexadecimal", "3\n0x10\n5\n"},
                    OddInput{"Plus", "+7 +3\n"}, OddInput{"MinusZero", "5 -0 6\n"},
                    OddInput{"LeadingZeros", "00012 0007 000000000000000000009\n"},
                    OddInput{"Overflow", "99999999999 2147483648 -2147483649 4\n"},
                    OddInput{"Limits", "2147483647 -2147483648 4\n"},
                    OddInput{"ManyDigits", "123456789012345678901234567890 8\n"},
                    OddInput{"Negative", "-5 5\n"}, OddInput{"TwoSigns", "--3 -+3 +-3 6\n"},
                    OddInput{"SignsAlone", "+ - 2\n"}, OddInput{"Comma", "3,4 9\n"},
                    OddInput{"SignsBetween", "3+4 3-4 7- 1\n"},
                    OddInput{"LetterFirst", "x7 abc 2\n"}, OddInput{"Tabs", "\t7\t\t3\t\n\t9"},
                    OddInput{"CarriageReturns", "7\r\n3\r\n\r\n0\r\n"},
                    OddInput{"VerticalWhiteSpace", "7\v3\f9\r2"}, OddInput{"NoFinalNewline", "7 3"},
                    OddInput{"NoFinalNewlineAfterAWord", "7 x"},
                    OddInput{"ZeroInsideALine", "7 0 3 4\n5\n"},
                    OddInput{"ZeroAfterDigitsAndLetters", "12abc 0abc 7\n"},
                    OddInput{"Bytes", std::string("7\0 3 \xFF\x01 9\x80 2\n", 13)},
                    OddInput{"OnlyWhiteSpace", " \n\t\n"}, OddInput{"Empty", ""}),
    [](const testing::TestParamInfo<OddInput> &Info) { return std::string(Info.param.Name); });

TEST(ParseReplay, KeepsNumbersAndNamesTheLineOfEverythingElse) {
  const Replay Loaded = ParseReplay("7 3\n\n12 x +5\n-1 4.5 11\n", 11);
  EXPECT_EQ(Loaded.Numbers, (std::vector<std::int32_t>{7, 3, 5, 4, 11}));
  EXPECT_FALSE(Loaded.EndedAtZero);
  EXPECT_EQ(Loaded.Problems, (std::vector<std::string>{
                                 "line 3: \"12\" is not a number from 1 to 11; skipped",
                                 "line 3: \"x\" is not a number from 1 to 11; skipped",
                                 "line 4: \"-1\" is not a number from 1 to 11; skipped",
                                 "line 4: \".5\" is not a number from 1 to 11; skipped",
                             }));
}

// What the program discarded of each token, as the replay names it.
TEST(ParseReplay, NamesWhatTheProgramDiscarded) {
  const Replay Loaded = ParseReplay("7x 2e1\n\t3,4 99999999999 --3\r\n00012 +9 + \xFF"
                                    "1\n",
                                    11);
  EXPECT_EQ(Loaded.Numbers, (std::vector<std::int32_t>{7, 2, 3, 9}));
  EXPECT_EQ(Loaded.Skipped, 8U);
  EXPECT_EQ(Loaded.Problems, (std::vector<std::string>{
                                 "line 1: \"x\" is not a number from 1 to 11; skipped",
                                 "line 1: \"e1\" is not a number from 1 to 11; skipped",
                                 "line 2: \",4\" is not a number from 1 to 11; skipped",
                                 "line 2: \"99999999999\" is not a number from 1 to 11; skipped",
                                 "line 2: \"--3\" is not a number from 1 to 11; skipped",
                             }));
}

TEST(ParseReplay, EndsAtTheFirstZeroAsTheProgramDoes) {
  for (const char *Zero : {"0", "-0", "+00", "0x10", "0.5", "0abc"}) {
    const Replay Loaded = ParseReplay(std::string("3 7\n5 ") + Zero + " 9\n10\n", 11);
    EXPECT_EQ(Loaded.Numbers, (std::vector<std::int32_t>{3, 7, 5})) << Zero;
    EXPECT_TRUE(Loaded.EndedAtZero) << Zero;
    EXPECT_EQ(Loaded.Skipped, 0U) << Zero;
  }
}

TEST(ParseReplay, ReportsFiveTokensEscapedAndCountsTheRest) {
  std::string Binary("\x01\x7F\xFF\\ a\tb\n", 9);
  for (int Line = 0; Line < 5; ++Line) {
    Binary += "junk\n";
  }
  const Replay Loaded = ParseReplay(Binary + "4", 11);
  EXPECT_EQ(Loaded.Numbers, (std::vector<std::int32_t>{4}));
  EXPECT_EQ(Loaded.Skipped, 8U);
  ASSERT_EQ(Loaded.Problems.size(), ReportedProblems);
  EXPECT_EQ(Loaded.Problems[0],
            "line 1: \"\\x01\\x7F\\xFF\\x5C\" is not a number from 1 to 11; skipped");
}

// Another table size keeps its own range; the program's reading stays the same.
TEST(ParseReplay, SkipsNumbersOutsideTheTable) {
  const Replay Loaded = ParseReplay("50 51 1 -3 12\n", 50);
  EXPECT_EQ(Loaded.Numbers, (std::vector<std::int32_t>{50, 1, 12}));
  EXPECT_EQ(Loaded.Problems, (std::vector<std::string>{
                                 "line 1: \"51\" is not a number from 1 to 50; skipped",
                                 "line 1: \"-3\" is not a number from 1 to 50; skipped",
                             }));
}

} // namespace
