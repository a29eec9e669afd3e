// floor: the least any program can do to write the dialogue under its flushing rules.
// Writes OUTPUT-FILE's bytes to standard output, copying each chunk through a buffer and
// writing it with one call: a chunk ends after each location line (where the dialogue
// must flush), and the last ends with the file. CHUNK-FILE holds the chunk lengths as
// native 32-bit integers. The output file is read in large blocks as it goes, the way the
// program reads its input, so that neither loading nor memory stands in the floor's way.
// Usage: floor OUTPUT-FILE CHUNK-FILE
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

namespace {

constexpr std::size_t BlockSize = 1 << 20;

bool WriteAll(const char *Data, std::size_t Size) {
  while (Size > 0) {
    const ssize_t Written = write(STDOUT_FILENO, Data, Size);
    if (Written <= 0) {
      return false;
    }
    Data += Written;
    Size -= static_cast<std::size_t>(Written);
  }
  return true;
}

std::vector<std::uint32_t> ReadChunkLengths(const char *Path) {
  std::ifstream File(Path, std::ios::binary | std::ios::ate);
  std::vector<std::uint32_t> Lengths(static_cast<std::size_t>(File.tellg()) /
                                     sizeof(std::uint32_t));
  File.seekg(0);
  File.read(reinterpret_cast<char *>(Lengths.data()),
            static_cast<std::streamsize>(Lengths.size() * sizeof(std::uint32_t)));
  return Lengths;
}

} // namespace

int main(int Count, char **Arguments) {
  if (Count != 3) {
    std::fputs("usage: floor OUTPUT-FILE CHUNK-FILE\n", stderr);
    return 2;
  }
  const int Source = open(Arguments[1], O_RDONLY);
  // Left uninitialised: clearing them would be work no dialogue needs.
  const auto Input = std::make_unique_for_overwrite<char[]>(BlockSize);
  const auto Output = std::make_unique_for_overwrite<char[]>(BlockSize);
  std::size_t Start = 0;
  std::size_t End = 0;
  for (const std::uint32_t Length : ReadChunkLengths(Arguments[2])) {
    if (Length > BlockSize / 2) {
      std::fputs("floor: a chunk is larger than the floor's buffers\n", stderr);
      return 2;
    }
    if (End - Start < Length) { // refill: keep what is left, read the next block behind it
      std::memmove(Input.get(), Input.get() + Start, End - Start);
      End -= Start;
      Start = 0;
      const ssize_t Read = read(Source, Input.get() + End, BlockSize - End);
      End += Read > 0 ? static_cast<std::size_t>(Read) : 0;
      if (End < Length) {
        return 1;
      }
    }
    std::memcpy(Output.get(), Input.get() + Start, Length);
    if (!WriteAll(Output.get(), Length)) {
      return 1;
    }
    Start += Length;
  }
  return Start == End ? 0 : 1;
}
