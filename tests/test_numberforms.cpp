// FloatToStrS on the values a drawing is made of: decimals of up to 15
// significant digits with a few places. Their Double is the one nearest to
// the decimal, and 15 significant digits give that decimal back; the ASCII
// form of the output lines is the same text.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include <linecolor/fields/MyFunc.h>
#include "fields/NumberForms.h"
#include "tests/support/Support.h"

namespace {

std::string Ascii(double x) {
  std::string s = "ci ";
  AppendFloatS(s, x);
  return s.substr(3);
}

// m with the point k places from the right, trailing zeros dropped, "-" for
// a negative value: the decimal as the format writes it in plain form.
std::string DecimalText(uint64_t m, int k, bool negative) {
  std::string digits = std::to_string(m);
  if (static_cast<int>(digits.size()) <= k)
    digits.insert(0, static_cast<size_t>(k) + 1 - digits.size(), '0');
  std::string whole = digits.substr(0, digits.size() - static_cast<size_t>(k));
  std::string frac = digits.substr(digits.size() - static_cast<size_t>(k));
  while (!frac.empty() && frac.back() == '0') frac.pop_back();
  return (negative ? "-" : "") + whole + (frac.empty() ? "" : "." + frac);
}

TEST(NumberForms, DrawingValues) {
  const struct {
    double value;
    const char* text;
  } rows[] = {
      {1234.5678, "1234.5678"},
      {-27076.2135, "-27076.2135"},
      {0.0001, "0.0001"},
      {-0.0005, "-0.0005"},
      {0.00012345, "0.00012345"},  // eight places
      {0.1234567, "0.1234567"},    // seven places
      {1.0000005, "1.0000005"},
      {123456789.123456, "123456789.123456"},
      {1234567890.123456, "1234567890.12346"},  // sixteen digits
      {999999999999999.0, "999999999999999"},
      {99999999999999.9, "99999999999999.9"},
      {2.675, "2.675"},
      {1e-6, "1E-6"},                // below 0.0001: scientific
      {0.30000000000000004, "0.3"},  // no short decimal: 15 digits
      {4503599627370497.0, "4.5035996273705E15"},
      {50262.2242, "50262.2242"},
      {1000000.0, "1000000"},
      {0.5, "0.5"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.text);
    EXPECT_EQ(testsupport::ToUtf8(FloatToStrS(r.value)), r.text);
    EXPECT_EQ(Ascii(r.value), r.text);
  }
}

TEST(NumberForms, ShortDecimalsComeBackUnchanged) {
  std::mt19937_64 random(20241215);
  int checked = 0;
  for (int i = 0; i < 200000; ++i) {
    const int k = static_cast<int>(random() % 8);  // 0 to 7 places
    const int digits = 1 + static_cast<int>(random() % 15);
    uint64_t m = random() % 1000000000000000ull;
    uint64_t limit = 1;
    for (int d = 0; d < digits; ++d) limit *= 10;
    m %= limit;
    if (m == 0) continue;
    const std::string text = DecimalText(m, k, random() % 2 == 0);
    const double x = StrToFloatZ(testsupport::FromUtf8(text));
    const double magnitude = x < 0 ? -x : x;
    if (magnitude < 1e-4) continue;  // scientific there
    ASSERT_EQ(testsupport::ToUtf8(FloatToStrS(x)), text);
    ASSERT_EQ(Ascii(x), text);
    ++checked;
  }
  EXPECT_GT(checked, 150000);
}

}  // namespace
