// Entry point: runs the dialogue on the console; a dialogue that could not be written fails.
#include "dialogue.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>

int main() {
  RunDialogue();
  if (!std::cout) {
    const int Cause = errno; // the failed write's, before anything else can change it
    std::cerr << "transposition-search: write error: " << std::strerror(Cause) << '\n';
    return EXIT_FAILURE;
  }
  return EXIT_SUCCESS;
}
