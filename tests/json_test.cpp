// The JSON writer's strings and numbers: escaped as JSON requires, and numbers that read
// back to the very double they were written from.
#include "reports/json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

TEST(FindingsJson, StringsAreEscapedAsJsonRequires) {
  const struct {
    std::string Text;
    std::string Json;
  } Cases[] = {
      {"", R"("")"},
      {"plain words", R"("plain words")"},
      {R"(say "7")", R"("say \"7\"")"},
      {R"(a\b)", R"("a\\b")"},
      {"line\nnext\ttab\rreturn", R"("line\nnext\ttab\rreturn")"},
      {std::string("nul\0bell\a", 9) + "\x1f", R"("nul\u0000bell\u0007\u001f")"},
      {"\x7f is not a control character for JSON", "\"\x7f is not a control character for JSON\""},
      {"≤ 1.318 ± 0.000", R"("≤ 1.318 ± 0.000")"},
  };
  for (const auto &Case : Cases) {
    EXPECT_EQ(JsonString(Case.Text), Case.Json) << Case.Text;
  }
}

TEST(FindingsJson, NumbersReadBackExactly) {
  const double Cases[] = {0.0,
                          1.0,
                          -2.5,
                          0.1,
                          1.0 / 3.0,
                          2.9377074300344765,
                          1e-300,
                          std::numeric_limits<double>::denorm_min(),
                          std::numeric_limits<double>::max(),
                          123456789012345678.0,
                          std::nextafter(1.0, 2.0)};
  for (const double Value : Cases) {
    const std::string Written = JsonNumber(Value);
    // JSON's number: an optional minus, digits, an optional fraction and exponent.
    EXPECT_EQ(Written.find_first_not_of("-0123456789.e+"), std::string::npos) << Written;
    EXPECT_NE(Written.front(), '.') << Written;
    EXPECT_EQ(std::strtod(Written.c_str(), nullptr), Value) << Written;
  }
  EXPECT_EQ(JsonNumber(0.1), "0.1");
  EXPECT_EQ(JsonNumber(3.0), "3");
  for (const double NotANumber : {std::nan(""), std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity()}) {
    EXPECT_EQ(JsonNumber(NotANumber), "null");
  }
}

} // namespace
