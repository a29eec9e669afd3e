// Fuzz target: any bytes as typed input; the dialogue must return and be well-formed.
#include "dialogue.h"
#include "dialogue_check.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *Data, std::size_t Size) {
  const std::string Typed(reinterpret_cast<const char *>(Data), Size);
  std::istringstream Input(Typed);
  std::ostringstream Output;
  RunDialogue(Input, Output);
  if (const std::string Fault = FindDialogueFault(Typed, Output.str()); !Fault.empty()) {
    std::fprintf(stderr, "malformed dialogue: %s\n", Fault.c_str());
    std::abort();
  }
  return 0;
}
