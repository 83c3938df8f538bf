#include <linecolor/fields/MyFunc.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <system_error>

#include "fields/NumberForms.h"
#include "platform/Files.h"

namespace {

constexpr bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

constexpr int HexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

std::size_t SkipBlanks(std::u16string_view s) {
  std::size_t i = 0;
  while (i < s.size() && s[i] == u' ') ++i;
  return i;
}

// Length of the hexadecimal prefix at s ("$", "x", "X", "0x", "0X"), 0 if none.
std::size_t HexPrefixLength(std::u16string_view s) {
  if (s.empty()) return 0;
  if (s[0] == u'$' || s[0] == u'x' || s[0] == u'X') return 1;
  if (s.size() >= 2 && s[0] == u'0' && (s[1] == u'x' || s[1] == u'X')) return 2;
  return 0;
}

// Hex digits to a 32-bit pattern; at most 8 significant digits.
bool ParseHex(std::u16string_view digits, uint32_t& value) {
  if (digits.empty()) return false;
  uint32_t v = 0;
  int significant = 0;
  for (const char16_t c : digits) {
    const int d = HexValue(c);
    if (d < 0) return false;
    if (v != 0 || d != 0) ++significant;
    if (significant > 8) return false;
    v = v * 16 + static_cast<uint32_t>(d);
  }
  value = v;
  return true;
}

// Decimal digits with the sign applied; false outside the Integer range.
bool ParseDecimal(std::u16string_view digits, bool negative, int32_t& value) {
  if (digits.empty()) return false;
  constexpr uint64_t kLimit = uint64_t{1} << 31;  // |-2147483648|
  uint64_t v = 0;
  for (const char16_t c : digits) {
    if (!IsDigit(c)) return false;
    v = v * 10 + static_cast<uint64_t>(c - u'0');
    if (v > kLimit) return false;
  }
  if (!negative && v == kLimit) return false;
  value = negative ? static_cast<int32_t>(0u - static_cast<uint32_t>(v)) : static_cast<int32_t>(v);
  return true;
}

constexpr std::array<double, 16> kExact10{1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                          1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// A text of the accepted floating form, scanned by hand so that from_chars
// never sees what the form excludes ("inf", "nan", hex floats).
struct FloatText {
  std::size_t start = 0;  // just after the sign
  bool negative = false;
  // No exponent and at most 15 digits: the digits m and the places k after
  // the point are exact Doubles, and one division rounds m / 10^k to the
  // nearest Double, as from_chars does. Most numbers of a drawing are plain.
  bool plain = true;
  uint64_t mantissa = 0;
  int places = 0;
};

// The digits from i on into m (which wraps beyond 19 of them, when it is
// no longer used); returns the end of the digits.
std::size_t TakeDigits(std::u16string_view s, std::size_t i, uint64_t& m) {
  for (; i < s.size() && IsDigit(s[i]); ++i) m = m * 10 + static_cast<uint64_t>(s[i] - u'0');
  return i;
}

// False when s is not of the form. One pass: the value of a plain body is
// read on the way.
bool ScanFloat(std::u16string_view s, FloatText& f) {
  std::size_t i = SkipBlanks(s);
  if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) {
    f.negative = s[i] == u'-';
    ++i;
  }
  f.start = i;
  const std::size_t whole = i;
  i = TakeDigits(s, i, f.mantissa);
  std::size_t digits = i - whole;
  if (i < s.size() && s[i] == u'.') {
    const std::size_t fraction = ++i;
    i = TakeDigits(s, i, f.mantissa);
    f.places = static_cast<int>(i - fraction);
    digits += i - fraction;
  }
  if (digits == 0) return false;
  f.plain = digits <= 15;
  if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
    f.plain = false;
    ++i;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) ++i;
    if (i >= s.size() || !IsDigit(s[i])) return false;
    while (i < s.size() && IsDigit(s[i])) ++i;
  }
  return i == s.size();
}

// The value of s when it is of the accepted floating form and within the
// Double range (an underflow included: it is no value the text meant).
bool ReadFloat(std::u16string_view s, double& value) {
  FloatText f;
  if (!ScanFloat(s, f)) return false;
  if (f.plain) {
    const double v = static_cast<double>(f.mantissa) / kExact10[static_cast<std::size_t>(f.places)];
    value = f.negative ? -v : v;
    return true;
  }
  // ASCII copy without the sign (from_chars takes no "+"); short numbers
  // stay on the stack.
  const std::u16string_view body = s.substr(f.start);
  std::array<char, 64> small{};
  std::string large;
  char* ascii = small.data();
  if (body.size() > small.size()) {
    large.resize(body.size());
    ascii = large.data();
  }
  for (std::size_t k = 0; k < body.size(); ++k) ascii[k] = static_cast<char>(body[k]);
  double v = 0.0;
  const auto r = std::from_chars(ascii, ascii + body.size(), v, std::chars_format::general);
  if (r.ec != std::errc{} || r.ptr != ascii + body.size()) return false;
  value = f.negative ? -v : v;
  return true;
}

// The value of s as a decimal or hexadecimal Integer ("$", "x", "0x"; eight
// hex digits are the 32-bit pattern), with an optional sign.
bool ReadInt(std::u16string_view s, int32_t& value) {
  bool negative = false;
  if (!s.empty() && (s[0] == u'-' || s[0] == u'+')) {
    negative = s[0] == u'-';
    s.remove_prefix(1);
  }
  if (const std::size_t prefix = HexPrefixLength(s); prefix != 0) {
    uint32_t v = 0;
    if (!ParseHex(s.substr(prefix), v)) return false;
    value = static_cast<int32_t>(negative ? 0u - v : v);
    return true;
  }
  return ParseDecimal(s, negative, value);
}

// A tool's own parameter is the number alone: the blanks that the lenient
// readers skip are text that is no number here.
bool StartsWithBlank(std::u16string_view s) { return !s.empty() && s.front() == u' '; }

}  // namespace

double StrToFloatZ(std::u16string_view s) {
  // Out of range: an underflow's nearest Double is 0, and an overflow is no
  // Double at all, which reads as 0 like any text that is not a number.
  double v = 0.0;
  return ReadFloat(s, v) ? v : 0.0;
}

std::optional<double> linecolor::StrToFloatStrict(std::u16string_view s) {
  double v = 0.0;
  if (StartsWithBlank(s) || !ReadFloat(s, v)) return std::nullopt;
  return v;
}

int32_t StrToIntZ(std::u16string_view s) {
  int32_t v = 0;
  return ReadInt(s.substr(SkipBlanks(s)), v) ? v : 0;
}

std::optional<int32_t> linecolor::StrToIntStrict(std::u16string_view s) {
  int32_t v = 0;
  if (StartsWithBlank(s) || !ReadInt(s, v)) return std::nullopt;
  return v;
}

std::u16string IntToStrS(int32_t i) {
  std::u16string s;
  AppendIntS(s, i);
  return s;
}

std::u16string FloatToStrS(double x) {
  std::u16string s;
  AppendFloatS(s, x);
  return s;
}

bool FileExistsZ(const std::u16string& fn) { return !fn.empty() && platform::FileExists(fn); }

bool DeleteFileZ(const std::u16string& fn) { return !fn.empty() && platform::RemoveFile(fn); }

int32_t MakeRGB(int32_t r, int32_t g, int32_t b) {
  const uint32_t v = static_cast<uint32_t>(r) + static_cast<uint32_t>(g) * 256u +
                     static_cast<uint32_t>(b) * 65536u;
  return static_cast<int32_t>(v);
}
