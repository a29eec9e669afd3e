// Numbers as every report shows them.
#include "reports/format.h"

#include <algorithm>
#include <iomanip>
#include <sstream>

std::string Fixed(double Value, int Decimals) {
  std::ostringstream Text;
  Text << std::fixed << std::setprecision(Decimals) << Value;
  return Text.str();
}

std::string WithInterval(const Estimate &Value) {
  return Value.HalfWidth ? Fixed(Value.Mean, 3) + " ± " + Fixed(*Value.HalfWidth, 3)
                         : Fixed(Value.Mean, 3);
}

std::size_t ShownWidth(const std::string &Text) {
  // In UTF-8 the later bytes of a character start with the bits 10, so counting the others counts
  // characters, each taken as one column.
  return static_cast<std::size_t>(std::count_if(Text.begin(), Text.end(), [](char Byte) {
    return (static_cast<unsigned char>(Byte) & 0xC0U) != 0x80U;
  }));
}

std::string Shortest(double Value, int Decimals) {
  std::string Text = Fixed(Value, Decimals);
  // Without a point the zeros matter: 100 would become 1. With one, 2.00 is cut to "2." and then
  // to "2".
  if (Text.find('.') != std::string::npos) {
    Text.erase(Text.find_last_not_of('0') + 1);
    if (Text.back() == '.') {
      Text.pop_back();
    }
  }
  return Text;
}
