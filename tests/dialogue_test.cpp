// The whole dialogue in-process: every recorded case byte for byte, and when it flushes.
#include "dialogue.h"
#include "recorded_cases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

namespace {

class RecordedDialogue : public testing::TestWithParam<std::string> {};

TEST_P(RecordedDialogue, WritesExactlyTheExpectedBytes) {
  const std::filesystem::path Base = std::filesystem::path(TS_CASES_DIR) / GetParam();
  std::istringstream Input(ReadFile(Base.string() + ".in"));
  std::ostringstream Output;
  RunDialogue(Input, Output);
  EXPECT_EQ(Output.str(), ReadFile(Base.string() + ".out"));
  EXPECT_TRUE(Output.good());
}

INSTANTIATE_TEST_SUITE_P(Cases, RecordedDialogue, testing::ValuesIn(CaseNames()),
                         [](const testing::TestParamInfo<std::string> &Info) {
                           std::string Name = Info.param;
                           std::replace(Name.begin(), Name.end(), '-', '_');
                           return Name;
                         });

// Output that keeps what was flushed apart from what is still buffered.
class ScreenBuffer : public std::stringbuf {
public:
  std::string Screen;
  int Flushes = 0;

protected:
  int sync() override {
    Screen = str();
    ++Flushes;
    return 0;
  }
};

// Input that hands out one chunk per refill, as a terminal hands out one line at a time.
// A refill is a read that waits, so the whole dialogue must be on the screen by then.
class TypedInput : public std::streambuf {
public:
  TypedInput(std::vector<std::string> Chunks, const ScreenBuffer &Screen)
      : Chunks(std::move(Chunks)), Screen(Screen) {}

  std::vector<std::string> UnseenOutputAtWaits;

protected:
  std::streamsize showmanyc() override { return 0; }
  int_type underflow() override {
    if (Screen.Screen != Screen.str()) {
      UnseenOutputAtWaits.push_back(Screen.str().substr(Screen.Screen.size()));
    }
    if (Next == Chunks.size()) {
      return traits_type::eof();
    }
    Current = Chunks[Next++];
    setg(Current.data(), Current.data(), Current.data() + Current.size());
    return traits_type::to_int_type(Current.front());
  }

private:
  std::vector<std::string> Chunks;
  std::size_t Next = 0;
  std::string Current;
  const ScreenBuffer &Screen;
};

TEST(RunDialogue, EverythingIsOnTheScreenBeforeAReadWaits) {
  // Each chunk is a line typed after the program has gone quiet: numbers, an empty line,
  // several numbers on one line, a number then a word, and the closing Enter.
  ScreenBuffer Screen;
  TypedInput Keyboard({"7\n", "\n", "3 5\n", "12 abc\n", "0\n", "\n"}, Screen);
  std::istream Input(&Keyboard);
  std::ostream Output(&Screen);
  RunDialogue(Input, Output);
  EXPECT_EQ(Keyboard.UnseenOutputAtWaits, std::vector<std::string>{});
}

TEST(RunDialogue, BufferedInputIsNotFlushedTurnByTurn) {
  // Four turns already in the buffer: flushes only after the two location lines and
  // before the closing wait.
  ScreenBuffer Screen;
  std::istringstream Input("3 12 5 0\n\n");
  std::ostream Output(&Screen);
  RunDialogue(Input, Output);
  EXPECT_EQ(Screen.Flushes, 3);
}

// Output buffered in front of a full device: writes are taken, every flush fails.
class FullDevice : public std::stringbuf {
protected:
  int sync() override { return -1; }
};

TEST(RunDialogue, StopsWithoutWaitingOnceOutputFails) {
  FullDevice Device;
  std::ostream Output(&Device);
  std::istringstream Input("7 7 7 7 0\nXY");
  RunDialogue(Input, Output);
  EXPECT_TRUE(Output.bad());
  // The first location line already failed: no further turn, and no closing read.
  std::string Rest;
  std::getline(Input, Rest, '\0');
  EXPECT_EQ(Rest, " 7 7 7 0\nXY");
}

// Input whose device fails every read, as a file stream's buffer reports it: by throwing.
class BrokenDevice : public std::streambuf {
protected:
  int_type underflow() override { throw std::ios_base::failure("read error"); }
};

TEST(RunDialogue, AFailedReadEndsTheLoopAsTheEndOfInputDoes) {
  BrokenDevice Device;
  std::istream Input(&Device);
  std::ostringstream Output;
  RunDialogue(Input, Output);
  EXPECT_EQ(Output.str(), ReadFile(std::filesystem::path(TS_CASES_DIR) / "empty-input.out"));
}

TEST(RunDialogue, LeavesTheInputStreamAsItFoundIt) {
  std::ostringstream Output;
  std::istringstream Input("0\n\n");
  Input.tie(&Output);
  RunDialogue(Input, Output);
  EXPECT_EQ(Input.tie(), &Output);
}

} // namespace
