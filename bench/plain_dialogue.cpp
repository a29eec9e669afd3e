// plain-dialogue: the straightforward version of the dialogue, for comparison only.
// Standard streams as they come (synchronised with C stdio, input tied to output), every
// cell of the table line formatted on every turn. It handles only the well-formed input
// the batch benchmark feeds it, and writes the same bytes as the program for it.
#include "transposition_search.h"

#include <array>
#include <cstdint>
#include <iostream>

int main() {
  std::array<std::int32_t, TableSize> ArrayofIntegers = InitialTable;
  const auto WriteTable = [&] {
    for (const std::int32_t Value : ArrayofIntegers) {
      std::cout << "-" << Value << "-";
    }
  };
  std::cout << "The Numbers In The Array Are:"
            << "\n";
  WriteTable();
  std::int32_t InputValue = 0;
  do {
    std::cout << "\n"
              << "Enter a Number From <1...11> To Search For OR <0> To Exit: ";
    std::cin >> InputValue;
    TranspositionSearch(ArrayofIntegers, InputValue, [](std::size_t Position) {
      std::cout << "The Location of The Number In The Array Is: " << Position << "\n" << std::flush;
    });
    WriteTable();
  } while (InputValue != 0);
  std::cout << "\n"
            << "Press <Enter> To Exit" << std::flush;
  std::cin.get();
  std::cin.get();
}
