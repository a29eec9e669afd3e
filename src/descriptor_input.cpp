// Reading a file descriptor, with the one call each platform offers for it.
#include "descriptor_input.h"

#include <cerrno>

#ifdef _WIN32
#include <io.h>
#else
#include <poll.h>
#include <unistd.h>
#endif

namespace {

// Reads at most Size bytes; 0 at the end of input, negative on failure. A read cut short
// by a signal is simply made again. On Windows the descriptor's text mode turns CRLF into
// LF, as a console program there expects.
long ReadSome(int Source, char *Into, std::size_t Size) {
  long Count = 0;
  do {
#ifdef _WIN32
    Count = _read(Source, Into, static_cast<unsigned>(Size));
#else
    Count = static_cast<long>(read(Source, Into, Size));
#endif
  } while (Count < 0 && errno == EINTR);
  return Count;
}

// Whether a read of Source would return at once: with data, at the end of input, or
// failing. Windows offers no such question for every kind of descriptor; there a read
// at the edge of the buffer may cost one flush more than it must, never one less.
bool ReadyToRead(int Source) {
#ifdef _WIN32
  static_cast<void>(Source);
  return false;
#else
  pollfd Query{Source, POLLIN, 0};
  return poll(&Query, 1, 0) > 0;
#endif
}

} // namespace

DescriptorInput::int_type DescriptorInput::underflow() {
  if (gptr() == egptr()) {
    const long Count = ReadSome(Source, Buffer.data(), Buffer.size());
    if (Count <= 0) {
      return traits_type::eof();
    }
    setg(Buffer.data(), Buffer.data(), Buffer.data() + Count);
  }
  return traits_type::to_int_type(*gptr());
}

std::streamsize DescriptorInput::showmanyc() {
  if (!ReadyToRead(Source)) {
    return 0;
  }
  return traits_type::eq_int_type(underflow(), traits_type::eof()) ? -1 : egptr() - gptr();
}
