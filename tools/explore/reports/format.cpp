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
  return static_cast<std::size_t>(std::count_if(Text.begin(), Text.end(), [](char Byte) {
    return (static_cast<unsigned char>(Byte) & 0xC0U) != 0x80U;
  }));
}
