// Standard input through a buffer of the program's own, the same on every standard library.
#pragma once

#include <array>
#include <streambuf>

// Hands out whatever one read of a file descriptor delivers: a terminal's line as soon as
// it is typed, a pipe's or a file's contents in bulk. in_avail() is 0 only when the next
// read may wait: the buffer is empty and the descriptor has nothing ready. That holds on
// every standard library alike, where std::cin's own buffering differs (one library's keeps
// nothing back, so every read there looked as if it might wait). A read that fails ends the
// input, as the end of input does; nothing is thrown.
class DescriptorInput : public std::streambuf {
public:
  // Leaves the buffer uninitialised: only what a read has filled is ever handed out, and
  // clearing 64 KiB would add a quarter to the program's start-up (callgrind).
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-member-init)
  explicit DescriptorInput(int Descriptor) : Source(Descriptor) {}

protected:
  int_type underflow() override;
  // What is ready without waiting, read in at once; -1 once the input has certainly ended.
  std::streamsize showmanyc() override;

private:
  int Source;
  // A pipe's default capacity: one read takes all that a writer has queued.
  std::array<char, 1 << 16> Buffer;
};
