// The recorded dialogues in tests/cases, for every test that runs them: NAME.in is what was
// typed, NAME.out exactly what the program wrote.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

inline std::string ReadFile(const std::filesystem::path &Path) {
  std::ifstream File(Path, std::ios::binary);
  return {std::istreambuf_iterator<char>(File), std::istreambuf_iterator<char>()};
}

// Every case's name, in order, so that the tests' names stay put.
inline std::vector<std::string> CaseNames() {
  std::vector<std::string> Names;
  for (const auto &Entry : std::filesystem::directory_iterator(TS_CASES_DIR)) {
    if (Entry.path().extension() == ".in") {
      Names.push_back(Entry.path().stem().string());
    }
  }
  std::sort(Names.begin(), Names.end());
  return Names;
}
