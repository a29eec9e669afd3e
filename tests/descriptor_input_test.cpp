// Standard input's own buffer: what it reports as ready, and how its input ends.
#include "descriptor_input.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdint>
#include <istream>
#include <string_view>

namespace {

// A pipe whose ends close with the test.
class PipeInput : public testing::Test {
protected:
  void SetUp() override { ASSERT_EQ(pipe(Ends.data()), 0); }
  void TearDown() override {
    CloseWriter();
    close(Ends[0]);
  }
  void Send(std::string_view Text) const {
    ASSERT_EQ(write(Ends[1], Text.data(), Text.size()), static_cast<ssize_t>(Text.size()));
  }
  void CloseWriter() {
    if (Ends[1] >= 0) {
      close(Ends[1]);
      Ends[1] = -1;
    }
  }
  std::array<int, 2> Ends{-1, -1};
};

TEST_F(PipeInput, WhatIsQueuedCountsAsAvailableAndAnEmptyPipeAsAReadThatMayWait) {
  DescriptorInput Buffer(Ends[0]);
  std::istream Input(&Buffer);
  // Nothing written yet and the writer still open: the next read would wait.
  EXPECT_EQ(Buffer.in_avail(), 0);
  Send("12 5");
  EXPECT_EQ(Buffer.in_avail(), 4);
  std::int32_t Number = 0;
  ASSERT_TRUE(Input >> Number);
  EXPECT_EQ(Number, 12);
  EXPECT_EQ(Buffer.in_avail(), 2);
  Input.get(); // one character at a time: ignore(2) would look ahead and wait
  Input.get();
  EXPECT_EQ(Buffer.in_avail(), 0);
}

TEST_F(PipeInput, TheEndOfInputIsKnownWithoutWaiting) {
  DescriptorInput Buffer(Ends[0]);
  std::istream Input(&Buffer);
  Send("7\n");
  CloseWriter();
  std::int32_t Number = 0;
  ASSERT_TRUE(Input >> Number);
  EXPECT_EQ(Buffer.in_avail(), 1); // the line end
  Input.ignore();
  EXPECT_EQ(Buffer.in_avail(), -1);
  EXPECT_FALSE(Input >> Number);
  EXPECT_TRUE(Input.eof());
}

TEST(DescriptorInput, AFailedReadEndsTheInputWithoutThrowing) {
  DescriptorInput Buffer(-1); // no such descriptor: every read fails
  std::istream Input(&Buffer);
  Input.exceptions(std::ios_base::badbit);
  std::int32_t Number = 0;
  EXPECT_FALSE(Input >> Number);
  EXPECT_TRUE(Input.eof());
  EXPECT_FALSE(Input.bad());
}

TEST_F(PipeInput, ATokenSplitBetweenTwoWritesIsReadWhole) {
  DescriptorInput Buffer(Ends[0]);
  std::istream Input(&Buffer);
  Send("1");
  EXPECT_EQ(Buffer.in_avail(), 1);
  Send("0 ");
  std::int32_t Number = 0;
  ASSERT_TRUE(Input >> Number);
  EXPECT_EQ(Number, 10);
}

} // namespace
