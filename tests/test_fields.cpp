// Field helpers: number parsing and formatting, substring helpers, character
// tests, packing, distance, file helpers, the Escape probe and the sorting
// of failures.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <limits>
#include <new>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>

#include <linecolor/fields/MyFunc.h>
#include "fields/Escape.h"
#include "fields/NumberForms.h"
#include "fields/Texts.h"
#include "tests/support/Support.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kDenormMin = std::numeric_limits<double>::denorm_min();
constexpr double kMax = std::numeric_limits<double>::max();

// ---------------------------------------------------------------- StrToIntZ

struct IntCase {
  std::u16string_view text;
  int32_t expected;
};

constexpr IntCase kIntCases[] = {
    // Examples of the format.
    {u"42", 42},
    {u"  42", 42},
    {u"42 ", 0},
    {u"+7", 7},
    {u"-0", 0},
    {u"007", 7},
    {u"$A", 10},
    {u"$a", 10},
    {u"0x1F", 31},
    {u"x1F", 31},
    {u"-$10", -16},
    {u"$G", 0},
    {u"$", 0},
    {u"-", 0},
    {u"2147483647", 2147483647},
    {u"2147483648", 0},
    {u"-2147483648", INT32_MIN},
    {u"1.5", 0},
    {u"\uFF11\uFF12", 0},  // full-width digits
    // Edge cases.
    {u"", 0},
    {u"   ", 0},
    {u"+", 0},
    {u"$f", 15},
    {u" -12", -12},
    {u"12\t", 0},
    {u"\t12", 0},  // only U+0020 is skipped
    {u"12abc", 0},
    {u"- 5", 0},
    {u"+-1", 0},
    {u"--1", 0},
    {u"1 2", 0},
    {u"-2147483649", 0},
    {u"99999999999999999999", 0},
    {u"00000000002147483647", 2147483647},
    {u"-00000000002147483648", INT32_MIN},
    {u"\u0663", 0},  // Arabic-Indic digit three
    // Hexadecimal: prefixes, 32-bit pattern, at most 8 significant digits.
    {u"X1f", 31},
    {u"0X1f", 31},
    {u"+$10", 16},
    {u"$ff", 255},
    {u"$FFFFFFFF", -1},
    {u"$80000000", INT32_MIN},
    {u"$7FFFFFFF", INT32_MAX},
    {u"-$FFFFFFFF", 1},
    {u"-$80000000", INT32_MIN},
    {u"$000000001", 1},
    {u"$100000000", 0},
    {u"$100000001", 0},  // nine significant digits, not the low 32 bits
    {u"$123456789", 0},
    {u"-$00000000FFFFFFFF", 1},
    {u"0x", 0},
    {u"x", 0},
    {u"$-1", 0},
    {u"$ 1", 0},
    {u"0$1", 0},
    {u"$1G", 0},
    {u"1F", 0},
    {u"0x1F ", 0},
};

TEST(StrToIntZ, TableOfTexts) {
  for (const IntCase& c : kIntCases) {
    SCOPED_TRACE(testsupport::ToUtf8(std::u16string(c.text)));
    EXPECT_EQ(StrToIntZ(c.text), c.expected);
  }
}

// ---------------------------------------------------------------- IntToStrS

struct IntTextCase {
  int32_t value;
  std::u16string_view text;
};

constexpr IntTextCase kIntTextCases[] = {
    {0, u"0"},
    {7, u"7"},
    {-1, u"-1"},
    {1000, u"1000"},
    {-45, u"-45"},
    {INT32_MAX, u"2147483647"},
    {INT32_MIN, u"-2147483648"},
};

TEST(IntToStrS, TableOfValues) {
  for (const IntTextCase& c : kIntTextCases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(IntToStrS(c.value), c.text);
    std::u16string line = u"lc ";
    AppendIntS(line, c.value);
    EXPECT_EQ(line, u"lc " + std::u16string(c.text));
    EXPECT_EQ(StrToIntZ(c.text), c.value);
  }
}

// -------------------------------------------------------------- StrToFloatZ

struct FloatCase {
  std::u16string_view text;
  double expected;
};

const FloatCase kFloatCases[] = {
    // Examples of the format.
    {u"1.5", 1.5},
    {u"-0.25", -0.25},
    {u".5", 0.5},
    {u"5.", 5.0},
    {u"1e3", 1000.0},
    {u"1.5E-2", 0.015},
    {u"+2", 2.0},
    {u" 3", 3.0},
    {u"3 ", 0.0},
    {u"1,5", 0.0},
    {u"1e", 0.0},
    {u"abc", 0.0},
    // Edge cases of the form.
    {u"", 0.0},
    {u"  ", 0.0},
    {u"\t1", 0.0},
    {u"-", 0.0},
    {u".", 0.0},
    {u"-.", 0.0},
    {u"+.e1", 0.0},
    {u"e5", 0.0},
    {u"1e+", 0.0},
    {u"1e-", 0.0},
    {u"1e5.0", 0.0},
    {u"1.2.3", 0.0},
    {u"1..2", 0.0},
    {u"--1", 0.0},
    {u"+-1", 0.0},
    {u"1 e3", 0.0},
    {u"1E2", 100.0},
    {u"1.5e+2", 150.0},
    {u"-1.5e-0", -1.5},
    {u" -1.5", -1.5},
    {u"00012.50", 12.5},
    {u"0.1", 0.1},
    {u"-.5e1", -5.0},
    {u"0e999999", 0.0},
    {u"\uFF11.5", 0.0},  // full-width digit
    // No words, hexadecimal or other spellings that a library parser takes.
    {u"inf", 0.0},
    {u"INF", 0.0},
    {u"-infinity", 0.0},
    {u"nan", 0.0},
    {u"NAN", 0.0},
    {u"0x1p3", 0.0},
    {u"0x10", 0.0},
    {u"$10", 0.0},
    {u"1d3", 0.0},
    // Nearest Double, including the edges of the range.
    {u"1.7976931348623157e308", kMax},
    {u"4.9e-324", kDenormMin},
    {u"2.4703282292062328e-324", kDenormMin},  // just above half the smallest
    {u"1e-310", 1e-310},
    {u"0.000000000000000000000000000000000000000000000000000000000000000000001", 1e-69},
    {u"1000000000000000000000000000000000000000000000000000000000000000000000", 1e69},
    // Out of the Double range: an underflow is 0 (nearest); an overflow reads
    // as 0 like any text that is not a Double.
    {u"1e-400", 0.0},
    {u"2e-324", 0.0},
    {u"1e400", 0.0},
    {u"-1e400", 0.0},
    {u"1.7976931348623159e308", 0.0},
    {u"1e4000000000000000000000", 0.0},
};

TEST(StrToFloatZ, TableOfTexts) {
  for (const FloatCase& c : kFloatCases) {
    SCOPED_TRACE(testsupport::ToUtf8(std::u16string(c.text)));
    EXPECT_EQ(StrToFloatZ(c.text), c.expected);
  }
}

TEST(StrToFloatZ, NegativeZeroKeepsItsSign) {
  EXPECT_TRUE(std::signbit(StrToFloatZ(u"-0")));
  EXPECT_FALSE(std::signbit(StrToFloatZ(u"0")));
}

// ------------------------------------------ StrToIntStrict, StrToFloatStrict

// A tool's parameter: the number the whole text is, or none where the
// lenient readers would give 0 for a typo, an empty text or an overflow.
struct StrictCase {
  std::u16string_view text;
  std::optional<int32_t> integer;
  std::optional<double> floating;
};

const StrictCase kStrictCases[] = {
    {u"0", 0, 0.0},
    {u"12", 12, 12.0},
    {u"-7", -7, -7.0},
    {u"+7", 7, 7.0},
    {u"$A", 10, std::nullopt},
    {u"0x1F", 31, std::nullopt},
    {u"$FFFFFFFF", -1, std::nullopt},  // the 32-bit pattern, as StrToIntZ reads it
    {u"2147483647", INT32_MAX, 2147483647.0},
    {u"-2147483648", INT32_MIN, -2147483648.0},
    {u"2.5", std::nullopt, 2.5},
    {u"-0.125", std::nullopt, -0.125},
    {u".5", std::nullopt, 0.5},
    {u"5.", std::nullopt, 5.0},
    {u"1e3", std::nullopt, 1000.0},
    {u"1.7976931348623157e308", std::nullopt, kMax},
    // No number: what StrToIntZ and StrToFloatZ read as 0.
    {u"", std::nullopt, std::nullopt},
    {u"-", std::nullopt, std::nullopt},
    {u"x", std::nullopt, std::nullopt},
    {u"1O", std::nullopt, std::nullopt},  // a letter O for a zero
    {u"10mm", std::nullopt, std::nullopt},
    {u"1,5", std::nullopt, std::nullopt},
    {u" 5", std::nullopt, std::nullopt},
    {u"5 ", std::nullopt, std::nullopt},
    {u"2147483648", std::nullopt, 2147483648.0},
    {u"-2147483649", std::nullopt, -2147483649.0},
    {u"$100000000", std::nullopt, std::nullopt},
    {u"1e400", std::nullopt, std::nullopt},
    {u"-1e400", std::nullopt, std::nullopt},
    {u"1e-400", std::nullopt, std::nullopt},
    {u"inf", std::nullopt, std::nullopt},
    {u"nan", std::nullopt, std::nullopt},
    {u"0x1p3", std::nullopt, std::nullopt},
    {u"\uff15", std::nullopt, std::nullopt},  // a full-width 5
};

TEST(StrictNumbers, TableOfTexts) {
  for (const StrictCase& c : kStrictCases) {
    SCOPED_TRACE(testsupport::ToUtf8(std::u16string(c.text)));
    EXPECT_EQ(StrToIntStrict(c.text), c.integer);
    EXPECT_EQ(StrToFloatStrict(c.text), c.floating);
    // Where a strict reader finds a number, the lenient one reads the same.
    if (c.integer) {
      EXPECT_EQ(StrToIntZ(c.text), *c.integer);
    }
    if (c.floating) {
      EXPECT_EQ(StrToFloatZ(c.text), *c.floating);
    }
  }
}

// Plain decimals of every length up to 17 digits and every place of the
// point give the Double nearest to the decimal, as the standard parser does.
TEST(StrToFloatZ, PlainDecimalsReadAsTheNearestDouble) {
  std::mt19937_64 rng(20240601);
  for (int round = 0; round < 200000; ++round) {
    const int digits = 1 + static_cast<int>(rng() % 17);
    const int places = static_cast<int>(rng() % static_cast<uint64_t>(digits + 1));
    std::string ascii;
    for (int k = 0; k < digits; ++k) {
      if (k == digits - places) ascii += '.';
      ascii += static_cast<char>('0' + rng() % 10);
    }
    if (places == 0 && rng() % 2 == 0) ascii += '.';
    double expected = 0.0;
    std::from_chars(ascii.data(), ascii.data() + ascii.size(), expected);
    const std::u16string text(ascii.begin(), ascii.end());
    SCOPED_TRACE(ascii);
    ASSERT_EQ(std::bit_cast<uint64_t>(StrToFloatZ(text)), std::bit_cast<uint64_t>(expected));
    ASSERT_EQ(std::bit_cast<uint64_t>(StrToFloatZ(u"-" + text)),
              std::bit_cast<uint64_t>(-expected));
  }
}

// ------------------------------------------------------------- FloatToStrS

struct FloatTextCase {
  double value;
  std::u16string_view text;
};

const FloatTextCase kFloatTextCases[] = {
    // The table of the format.
    {0.0, u"0"},
    {1.0, u"1"},
    {-2.5, u"-2.5"},
    {100.0, u"100"},
    {1189.0, u"1189"},
    {0.1, u"0.1"},
    {0.1 + 0.2, u"0.3"},
    {1.0 / 3.0, u"0.333333333333333"},
    {2.0 / 3.0, u"0.666666666666667"},
    {0.0001, u"0.0001"},
    {0.00012, u"0.00012"},
    {0.00001, u"1E-5"},
    {0.000012345, u"1.2345E-5"},
    {123456789012345.0, u"123456789012345"},
    {1e15, u"1E15"},
    {1234567890123456.0, u"1.23456789012346E15"},
    {-1.5e300, u"-1.5E300"},
    // Special values and zero of either sign.
    {-0.0, u"0"},
    {kNaN, u"NAN"},
    {kInf, u"INF"},
    {-kInf, u"-INF"},
    // The carry reaches a 16th digit.
    {999999999999999.9, u"1E15"},
    {-999999999999999.9, u"-1E15"},
    {9.9999999999999999e-5, u"0.0001"},
    // 18 digits first: exactly 0.79908209935683049973..., whose 18 digits
    // end in ...0500, so the 15th digit rounds up although the exact value
    // is below the half.
    {0.7990820993568305, u"0.799082099356831"},
    {0.7815402251043575, u"0.781540225104358"},
    // 1.00499999999999989...: the 16th digit is 9.
    {1.005, u"1.005"},
    // Layout: plain from 0.0001 to below 1E15, scientific elsewhere.
    {0.5, u"0.5"},
    {0.001, u"0.001"},
    {-0.001, u"-0.001"},
    {0.00123, u"0.00123"},
    {0.000099999, u"9.9999E-5"},
    {12345.6789, u"12345.6789"},
    {123.456, u"123.456"},
    {100000.0, u"100000"},
    {1e14, u"100000000000000"},
    {1.5e14, u"150000000000000"},
    {1e16, u"1E16"},
    {1e22, u"1E22"},
    {1.5e-7, u"1.5E-7"},
    {1e100, u"1E100"},
    {1e-100, u"1E-100"},
    {-1.25e-10, u"-1.25E-10"},
    {0.1 + 0.7, u"0.8"},
    {9.5, u"9.5"},
    // Extremes: 4.9406564584124654e-324 and 1.7976931348623157081e308,
    // each with a 16th digit of 5.
    {kDenormMin, u"4.94065645841247E-324"},
    {kMax, u"1.79769313486232E308"},
    {-kMax, u"-1.79769313486232E308"},
    {2.2250738585072014e-308, u"2.2250738585072E-308"},
};

TEST(FloatToStrS, TableOfValues) {
  for (const FloatTextCase& c : kFloatTextCases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(FloatToStrS(c.value), c.text);
  }
}

TEST(FloatToStrS, AppendFloatSAppendsTheSameText) {
  for (const FloatTextCase& c : kFloatTextCases) {
    SCOPED_TRACE(c.value);
    std::u16string line = u"ci 1 ";
    AppendFloatS(line, c.value);
    EXPECT_EQ(line, u"ci 1 " + std::u16string(c.text));
  }
}

// The value that reading FloatToStrS(x) back must give, worked out a second
// way: the exact decimal expansion of x (a Double has at most 767
// significant digits), rounded half-up to 18 digits, then to 15 by the 16th
// digit, then converted to the nearest Double.
double ExpectedRoundTrip(double x) {
  std::array<char, 1000> buf{};
  const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(x),
                               std::chars_format::scientific, 800);
  const std::string s(buf.data(), r.ptr);
  const std::size_t e = s.find('e');
  std::string digits = s.substr(0, 1) + s.substr(2, e - 2);  // 801 digits
  int exponent = std::stoi(s.substr(e + 1));
  // Rounds the first n digits up by one unit with carry.
  const auto roundUp = [&](std::size_t n) {
    std::size_t k = n;
    while (k > 0 && digits[k - 1] == '9') digits[--k] = '0';
    if (k == 0) {
      digits.insert(digits.begin(), '1');
      ++exponent;
    } else {
      ++digits[k - 1];
    }
  };
  const bool up18 = digits[18] >= '5';
  digits.resize(18);
  if (up18) roundUp(18);
  const bool up15 = digits[15] >= '5';
  digits.resize(15);
  if (up15) roundUp(15);
  const std::string text = digits.substr(0, 15) + "e" + std::to_string(exponent - 14);
  double v = 0.0;
  std::from_chars(text.data(), text.data() + text.size(), v);
  return std::signbit(x) ? -v : v;
}

TEST(FloatToStrS, RoundTripGivesTheValueRoundedTo15Digits) {
  std::mt19937_64 random(20240615);
  std::uniform_real_distribution<double> mantissa(1.0, 10.0);
  std::uniform_int_distribution<int> exponent(-320, 299);
  int checked = 0;
  for (int k = 0; k < 4000; ++k) {
    // Half spread over decades, half arbitrary bit patterns.
    double x = mantissa(random) * std::pow(10.0, exponent(random));
    if (k % 2 == 1) x = std::bit_cast<double>(random());
    if (!std::isfinite(x) || std::fabs(x) >= 1e300) continue;
    if (k % 3 == 0) x = -x;
    const std::u16string text = FloatToStrS(x);
    SCOPED_TRACE(testsupport::ToUtf8(text));
    ASSERT_EQ(StrToFloatZ(text), ExpectedRoundTrip(x)) << x;
    ++checked;
  }
  EXPECT_GT(checked, 2000);
}

TEST(FloatToStrS, FifteenDigitDecimalsComeBackUnchanged) {
  // A Double nearest a 15-digit decimal prints as that decimal.
  const std::u16string_view texts[] = {
      u"0.123456789012345", u"123456789.012345",     u"9.99999999999999E299",
      u"1.00000000000001",  u"0.000100000000000001", u"5E-300",
  };
  for (const std::u16string_view t : texts) {
    SCOPED_TRACE(testsupport::ToUtf8(std::u16string(t)));
    EXPECT_EQ(FloatToStrS(StrToFloatZ(t)), t);
  }
}

// --------------------------------------------------------------- PointDist

struct DistCase {
  double x1, y1, x2, y2;
  double expected;
};

const DistCase kDistCases[] = {
    {0, 0, 3, 4, 5},
    {1, 1, 1, 1, 0},
    {-1, -1, 2, 3, 5},
    {3, 4, 0, 0, 5},
    {0, 0, 0, -7.5, 7.5},
    // The squares leave the Double range but not the wider one.
    {0, 0, 3e200, 4e200, 5e200},
    {-3e200, 0, 0, 4e200, 5e200},
    {0, 0, 3e-200, 4e-200, 5e-200},
};

TEST(PointDist, TableOfPoints) {
  for (const DistCase& c : kDistCases) {
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2);
    EXPECT_DOUBLE_EQ(PointDist(c.x1, c.y1, c.x2, c.y2), c.expected);
  }
}

// ------------------------------------------------------- Substring helpers

TEST(StrLength, CountsCodeUnits) {
  EXPECT_EQ(StrLength(u""), 0);
  EXPECT_EQ(StrLength(u"abc"), 3);
  EXPECT_EQ(StrLength(u"\u7DDA\u8272"), 2);
  EXPECT_EQ(StrLength(u"a\U0001F600"), 3);  // a surrogate pair is two units
}

TEST(CharAt, OneUnitAtAPosition) {
  EXPECT_EQ(CharAt(u"abc", 0), u"a");
  EXPECT_EQ(CharAt(u"abc", 2), u"c");
  EXPECT_EQ(CharAt(u"\U0001F600", 0), std::u16string(1, char16_t{0xD83D}));
  EXPECT_EQ(CharAt(u"\U0001F600", 1), std::u16string(1, char16_t{0xDE00}));
}

struct PosCase {
  std::u16string_view sub, s;
  int32_t expected;
};

constexpr PosCase kPosCases[] = {
    {u"lg", u"lgn", 0},          {u"x", u"", -1},     {u"", u"abc", -1},    {u"", u"", -1},
    {u"c", u"abc", 2},           {u"C", u"abc", -1},  {u"bc", u"abcbc", 1}, {u"abcd", u"abc", -1},
    {u"file=", u"xfile=a b", 1}, {u"abc", u"abc", 0},
};

TEST(PosZ, TableOfTexts) {
  for (const PosCase& c : kPosCases) {
    SCOPED_TRACE(testsupport::ToUtf8(std::u16string(c.sub)) + " in " +
                 testsupport::ToUtf8(std::u16string(c.s)));
    EXPECT_EQ(PosZ(c.sub, c.s), c.expected);
  }
}

struct MidCase {
  std::u16string_view s;
  int32_t start, len;  // len kFrom stands for MidFrom
  std::u16string_view expected;
};

constexpr int32_t kFrom = INT32_MIN;  // no length: MidFrom

constexpr MidCase kMidCases[] = {
    {u"abc", 3, kFrom, u""},
    {u"abc", -1, kFrom, u"abc"},
    {u"abc", 0, kFrom, u"abc"},
    {u"abc", 1, kFrom, u"bc"},
    {u"abc", 2, kFrom, u"c"},
    {u"abc", 100, kFrom, u""},
    {u"abc", INT32_MIN, kFrom, u"abc"},
    {u"", 0, kFrom, u""},
    {u"abcdef", 2, 1, u"c"},
    {u"abc", 1, 10, u"bc"},
    {u"abc", -1, 2, u"ab"},
    {u"abc", -5, 2, u"ab"},
    {u"abc", 1, 2, u"bc"},
    {u"abc", 3, 1, u""},
    {u"abc", 4, 1, u""},
    {u"abc", 0, 0, u""},
    {u"abc", 0, -1, u""},
    {u"abc", 0, INT32_MAX, u"abc"},
    {u"abc", 2, INT32_MAX, u"c"},
    {u"", 0, 1, u""},
};

TEST(MidFromMidLen, TableOfTexts) {
  for (const MidCase& c : kMidCases) {
    SCOPED_TRACE(testing::Message() << testsupport::ToUtf8(std::u16string(c.s)) << " start "
                                    << c.start << " len " << c.len);
    if (c.len == kFrom) {
      EXPECT_EQ(MidFrom(c.s, c.start), c.expected);
    } else {
      EXPECT_EQ(MidLen(c.s, c.start, c.len), c.expected);
    }
  }
}

struct StripCase {
  std::u16string_view s, expected;
};

constexpr StripCase kStripCases[] = {
    {u"a\u3000b c\t", u"abc"},
    {u"", u""},
    {u" \t\r\n\u3000", u""},
    {std::u16string_view(u"\x01\x1F\x20\x21\0x", 6), u"!x"},
    {u"\u00A0\u3001\u007F", u"\u00A0\u3001\u007F"},  // only blanks and controls go
    {u"\uFF71 \uFF9F", u"\uFF71\uFF9F"},
    {u"lg 1\r", u"lg1"},
};

TEST(StripBlanks, TableOfTexts) {
  for (const StripCase& c : kStripCases) {
    SCOPED_TRACE(testsupport::ToUtf8(std::u16string(c.s)));
    EXPECT_EQ(StripBlanks(c.s), c.expected);
  }
}

struct HalfWidthCase {
  std::u16string_view s;
  bool expected;
};

constexpr HalfWidthCase kHalfWidthCases[] = {
    {u"~", true},
    {u"\uFF71", true},
    {u"\u30A2", false},
    {u"\t", false},
    {u" ", true},
    {u"a", true},
    {u"", false},
    {u"\x1F", false},
    {u"\x7F", false},
    {u"\u3000", false},
    {u"\uFF61", true},
    {u"\uFF9F", true},
    {u"\uFF60", false},
    {u"\uFFA0", false},
    {u"\u00A5", false},
    {u"\U0001F600", false},
    // Compared as a whole text with " ", "~", U+FF61 and U+FF9F.
    {u"ab", true},
    {u"}~", true},
    {u"~~", false},
    {u"\uFF9Fa", false},
    {u"\uFF61\uFF61", true},
};

TEST(IsHalfWidth, TableOfTexts) {
  for (const HalfWidthCase& c : kHalfWidthCases) {
    SCOPED_TRACE(testsupport::ToUtf8(std::u16string(c.s)));
    EXPECT_EQ(IsHalfWidth(c.s), c.expected);
  }
}

struct SurrogateCase {
  std::u16string_view s;
  int32_t expected;
};

constexpr char16_t kHigh[] = {0xD800, 0};
constexpr char16_t kHighLast[] = {0xDBFF, 0};
constexpr char16_t kLow[] = {0xDC00, u'a', 0};
constexpr char16_t kLowLast[] = {0xDFFF, 0};
constexpr char16_t kBefore[] = {0xD7FF, 0};
constexpr char16_t kAfter[] = {0xE000, 0};
constexpr char16_t kHighSecond[] = {u'a', 0xD800, 0};

constexpr SurrogateCase kSurrogateCases[] = {
    {kHigh, 1},  {kHighLast, 1},   {kLow, 2}, {kLowLast, 2},      {kBefore, 0},
    {kAfter, 0}, {kHighSecond, 0}, {u"a", 0}, {u"\U0001F600", 1},
};

TEST(SurrogateKind, LooksAtTheFirstUnitOnly) {
  for (const SurrogateCase& c : kSurrogateCases) {
    SCOPED_TRACE(static_cast<int>(c.s[0]));
    EXPECT_EQ(SurrogateKind(c.s), c.expected);
  }
}

// ------------------------------------------------------------------ MakeRGB

struct RGBCase {
  int32_t r, g, b;
  int32_t expected;
};

constexpr RGBCase kRGBCases[] = {
    {255, 0, 0, 255},
    {0, 0, 255, 16711680},
    {0, 255, 0, 65280},
    {255, 255, 255, 16777215},
    {1, 2, 3, 197121},
    // Not masked; 32-bit wrap-around.
    {256, 0, 0, 256},
    {0, 0, 32768, INT32_MIN},
    {0, 0, 65536, 0},
    {-1, 0, 0, -1},
    {0, 0, -1, -65536},
    {INT32_MAX, 1, 0, INT32_MIN + 255},
};

TEST(MakeRGB, TableOfComponents) {
  for (const RGBCase& c : kRGBCases) {
    SCOPED_TRACE(testing::Message() << c.r << " " << c.g << " " << c.b);
    EXPECT_EQ(MakeRGB(c.r, c.g, c.b), c.expected);
  }
}

// ------------------------------------------------------------ File helpers

TEST(FileHelpers, EmptyNameIsNoFile) {
  EXPECT_FALSE(FileExistsZ(u""));
  EXPECT_FALSE(DeleteFileZ(u""));
}

TEST(FileHelpers, ExistsAndDelete) {
  testsupport::TempDir dir;
  const std::u16string fn = dir.file16("JWC_TEMP.TXT");
  EXPECT_FALSE(FileExistsZ(fn));
  EXPECT_FALSE(DeleteFileZ(fn));
  testsupport::WriteBytes(dir.file("JWC_TEMP.TXT"), "hq\r\n");
  EXPECT_TRUE(FileExistsZ(fn));
  EXPECT_TRUE(DeleteFileZ(fn));
  EXPECT_FALSE(FileExistsZ(fn));
  EXPECT_FALSE(std::filesystem::exists(dir.file("JWC_TEMP.TXT")));
  EXPECT_FALSE(DeleteFileZ(fn));
}

TEST(FileHelpers, ADirectoryIsNotAFileAndStays) {
  testsupport::TempDir dir;
  std::filesystem::create_directory(dir.file("sub"));
  EXPECT_FALSE(FileExistsZ(dir.file16("sub")));
  EXPECT_FALSE(DeleteFileZ(dir.file16("sub")));
  EXPECT_TRUE(std::filesystem::is_directory(dir.file("sub")));
}

TEST(FileHelpers, MissingDirectory) {
  testsupport::TempDir dir;
  EXPECT_FALSE(FileExistsZ(dir.file16("none/x.txt")));
  EXPECT_FALSE(DeleteFileZ(dir.file16("none/x.txt")));
}

TEST(FileHelpers, NonAsciiName) {
  testsupport::TempDir dir;
  const std::string name = "\xE7\xB7\x9A\xE8\x89\xB2 \xF0\x9F\x98\x80.dat";  // 線色 😀.dat
  testsupport::WriteBytes(dir.file(name), "1\r\n2\r\n");
  EXPECT_TRUE(FileExistsZ(dir.file16(name)));
  EXPECT_TRUE(DeleteFileZ(dir.file16(name)));
  EXPECT_FALSE(std::filesystem::exists(dir.file(name)));
}

// --------------------------------------------------------------- EscPressed

bool Held() { return true; }
bool Released() { return false; }

TEST(EscPressed, AsksTheProbeInPlace) {
  const EscProbe before = SetEscProbe(Held);
  EXPECT_TRUE(EscPressed());
  EXPECT_EQ(SetEscProbe(Released), &Held);
  EXPECT_FALSE(EscPressed());
  EXPECT_EQ(SetEscProbe(nullptr), &Released);
  EXPECT_FALSE(EscPressed());  // no keyboard here: never down
  SetEscProbe(before);
}

}  // namespace
