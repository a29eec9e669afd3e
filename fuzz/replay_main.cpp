// Runs the fuzz target on saved inputs, without libFuzzer, so the corpus replays in any build.
// Usage: dialogue-fuzz-replay FILE-OR-FOLDER...: a folder's files are replayed, all of them.
// A path that does not exist fails the replay, so that a moved corpus cannot pass unseen.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *Data, std::size_t Size);

namespace {

void Replay(const std::filesystem::path &Path) {
  std::ifstream File(Path, std::ios::binary);
  const std::string Bytes{std::istreambuf_iterator<char>(File), std::istreambuf_iterator<char>()};
  LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t *>(Bytes.data()), Bytes.size());
}

} // namespace

int main(int Count, char **Arguments) {
  std::vector<std::filesystem::path> Inputs;
  for (int Index = 1; Index < Count; ++Index) {
    const std::filesystem::path Path(Arguments[Index]);
    if (!std::filesystem::exists(Path)) {
      std::fprintf(stderr, "dialogue-fuzz-replay: %s: no such file or folder\n", Arguments[Index]);
      return 1;
    }
    if (std::filesystem::is_directory(Path)) {
      for (const auto &Entry : std::filesystem::directory_iterator(Path)) {
        Inputs.push_back(Entry.path());
      }
    } else {
      Inputs.push_back(Path);
    }
  }
  for (const std::filesystem::path &Input : Inputs) {
    Replay(Input);
  }
  std::printf("replayed %zu inputs\n", Inputs.size());
  return Inputs.empty() ? 1 : 0;
}
