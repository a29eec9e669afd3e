// floor: the least any program can do to write the dialogue under its flushing rules.
// Writes OUTPUT-FILE's bytes to standard output, copying each chunk through a buffer and
// writing it with one call: a chunk ends after each location line (where the dialogue
// must flush), and the last ends with the file. CHUNK-FILE holds the chunk lengths as
// native 32-bit integers. Usage: floor OUTPUT-FILE CHUNK-FILE
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

// One block read: the floor's own cost should be the copying, not the loading.
std::string ReadAll(const char *Path) {
  std::ifstream File(Path, std::ios::binary | std::ios::ate);
  std::string Bytes(static_cast<std::size_t>(File.tellg()), '\0');
  File.seekg(0);
  File.read(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
  return Bytes;
}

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

} // namespace

int main(int Count, char **Arguments) {
  if (Count != 3) {
    std::fputs("usage: floor OUTPUT-FILE CHUNK-FILE\n", stderr);
    return 2;
  }
  const std::string Output = ReadAll(Arguments[1]);
  const std::string ChunkBytes = ReadAll(Arguments[2]);
  std::vector<std::uint32_t> Chunks(ChunkBytes.size() / sizeof(std::uint32_t));
  std::memcpy(Chunks.data(), ChunkBytes.data(), Chunks.size() * sizeof(std::uint32_t));
  std::vector<char> Buffer;
  std::size_t Offset = 0;
  for (const std::uint32_t Length : Chunks) {
    if (Buffer.size() < Length) {
      Buffer.resize(Length);
    }
    std::memcpy(Buffer.data(), Output.data() + Offset, Length);
    if (!WriteAll(Buffer.data(), Length)) {
      return 1;
    }
    Offset += Length;
  }
  return Offset == Output.size() ? 0 : 1;
}
