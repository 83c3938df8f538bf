#include <linecolor/fields/MyFunc.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <system_error>

#include "fields/Escape.h"
#include "fields/NumberForms.h"
#include "fields/Texts.h"
#include "fields/Utf.h"
#include "platform/Files.h"
#include "platform/Keyboard.h"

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

// The digits and exponent of FloatToStrS: |x| = 0.d1..dn x 10^E.
struct Decimal15 {
  std::array<char, 15> digits{};
  int count = 0;
  int exponent = 0;
};

// Nearest 18 significant digits, then 15 with the 16th digit rounding up at 5.
Decimal15 RoundTo15(double magnitude) {
  std::array<char, 40> buf{};
  const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), magnitude,
                               std::chars_format::scientific, 17);
  // Layout: d.ddddddddddddddddde[+-]x...
  std::array<char, 18> d18{};
  d18[0] = buf[0];
  for (int k = 1; k < 18; ++k) d18[k] = buf[k + 1];
  const char* e = buf.data() + 19;  // 'e'
  int exp10 = 0;
  std::from_chars(e[1] == '+' ? e + 2 : e + 1, r.ptr, exp10);

  Decimal15 out;
  for (int k = 0; k < 15; ++k) out.digits[k] = d18[k];
  out.exponent = exp10 + 1;
  if (d18[15] >= '5') {
    int k = 14;
    while (k >= 0 && out.digits[k] == '9') out.digits[k--] = '0';
    if (k >= 0) {
      ++out.digits[k];
    } else {
      out.digits[0] = '1';  // 999..9 became 1000..0
      ++out.exponent;
    }
  }
  out.count = 15;
  while (out.count > 1 && out.digits[out.count - 1] == '0') --out.count;
  return out;
}

void AppendAscii(std::u16string& out, std::string_view ascii) {
  const std::size_t old = out.size();
  out.resize(old + ascii.size());
  std::copy(ascii.begin(), ascii.end(), out.begin() + static_cast<std::ptrdiff_t>(old));
}

void AppendAscii(std::string& out, std::string_view ascii) { out.append(ascii); }

// The number forms written straight into either kind of text.
template <class Text>
void AppendInt(Text& out, int32_t i) {
  std::array<char, 16> buf{};
  const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), i);
  AppendAscii(out, std::string_view(buf.data(), static_cast<std::size_t>(r.ptr - buf.data())));
}

char* WriteZeros(char* o, int n) {
  for (; n > 0; --n) *o++ = '0';
  return o;
}

// The layout of FloatToStrS for a rounded magnitude; at most 22 characters
// ("0." and 3 zeros and 15 digits, or 15 digits, "." , "E-324").
char* WriteDecimal(char* o, const Decimal15& d) {
  const char* digits = d.digits.data();
  const int n = d.count;
  const int e = d.exponent;
  if (e > 15 || e < -3) {
    *o++ = digits[0];
    if (n > 1) {
      *o++ = '.';
      o = std::copy(digits + 1, digits + n, o);
    }
    *o++ = 'E';
    return std::to_chars(o, o + 8, e - 1).ptr;
  }
  if (e >= 1) {
    o = std::copy(digits, digits + std::min(e, n), o);
    o = WriteZeros(o, e - n);
    if (n > e) {
      *o++ = '.';
      o = std::copy(digits + e, digits + n, o);
    }
    return o;
  }
  *o++ = '0';
  *o++ = '.';
  o = WriteZeros(o, -e);
  return std::copy(digits, digits + n, o);
}

constexpr std::array<double, 7> kPow10{1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6};

// The plain form of a magnitude from 0.0001 up to below 1E15 that is the
// Double nearest to m / 10^k for whole m < 10^15 and k <= 6: those digits,
// the point k places from the right, trailing zeros dropped. The Double
// lies within half an ulp of m / 10^k, at most about 2 units of the 16th
// digit, and the 18-then-15-digit rounding of RoundTo15 takes such a value
// back to m / 10^k either way; so does the layout, which stays plain. Most
// coordinates of a drawing take this path. Returns null when it does not
// apply.
char* WriteShortDecimal(char* o, double magnitude) {
  if (!(magnitude >= 1e-4) || magnitude >= 1e15) return nullptr;
  for (size_t k = 0; k < kPow10.size(); ++k) {
    const double scaled = magnitude * kPow10[k];
    if (scaled >= 1e15) return nullptr;
    // Nearest whole number, ties to even: below 2^52 adding 2^52 leaves no
    // fraction bits.
    const double whole = (scaled + 0x1p52) - 0x1p52;
    // Equal after the division only if scaled lies within about 2.2e-16 of
    // whole, relatively; the cheap test spares most divisions.
    if (std::fabs(scaled - whole) > scaled * 1e-15) continue;
    if (whole / kPow10[k] != magnitude) continue;
    std::array<char, 24> digits{};
    const auto r =
        std::to_chars(digits.data(), digits.data() + digits.size(), static_cast<uint64_t>(whole));
    const char* first = digits.data();
    const char* last = r.ptr;
    const int count = static_cast<int>(last - first);
    const int point = count - static_cast<int>(k);  // digits before the point
    int frac = static_cast<int>(k);
    while (frac > 0 && last[-1] == '0') {
      --last;
      --frac;
    }
    if (point > 0) {
      o = std::copy(first, first + point, o);
      if (frac > 0) {
        *o++ = '.';
        o = std::copy(first + point, last, o);
      }
      return o;
    }
    *o++ = '0';
    *o++ = '.';
    o = WriteZeros(o, -point);
    return std::copy(first, last, o);
  }
  return nullptr;
}

// FloatToStrS into buf; returns the end.
char* WriteFloat(char* o, double x) {
  if (std::isnan(x)) return std::copy_n("NAN", 3, o);
  if (std::signbit(x) && x != 0.0) *o++ = '-';
  if (std::isinf(x)) return std::copy_n("INF", 3, o);
  if (x == 0.0) {
    *o++ = '0';
    return o;
  }
  const double magnitude = std::fabs(x);
  if (char* end = WriteShortDecimal(o, magnitude)) return end;
  return WriteDecimal(o, RoundTo15(magnitude));
}

template <class Text>
void AppendFloat(Text& out, double x) {
  std::array<char, 32> buf{};
  const char* end = WriteFloat(buf.data(), x);
  AppendAscii(out, std::string_view(buf.data(), static_cast<std::size_t>(end - buf.data())));
}

std::atomic<EscProbe> escProbe{nullptr};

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

char* PutIntS(char* o, int32_t i) { return std::to_chars(o, o + kNumberChars, i).ptr; }
char* PutFloatS(char* o, double x) { return WriteFloat(o, x); }

void AppendIntS(std::u16string& out, int32_t i) { AppendInt(out, i); }
void AppendIntS(std::string& out, int32_t i) { AppendInt(out, i); }
void AppendFloatS(std::u16string& out, double x) { AppendFloat(out, x); }
void AppendFloatS(std::string& out, double x) { AppendFloat(out, x); }
std::u16string IntToStrS(int32_t i) {
  std::u16string s;
  AppendInt(s, i);
  return s;
}

std::u16string FloatToStrS(double x) {
  std::u16string s;
  AppendFloat(s, x);
  return s;
}

double PointDist(double x1, double y1, double x2, double y2) {
  const long double dx = static_cast<long double>(x2) - x1;
  const long double dy = static_cast<long double>(y2) - y1;
  return static_cast<double>(std::sqrt(dx * dx + dy * dy));
}

int32_t StrLength(std::u16string_view s) { return static_cast<int32_t>(s.size()); }

std::u16string CharAt(std::u16string_view s, int32_t i) {
  // Outside the contract; an empty text instead of reading past the end.
  if (i < 0 || static_cast<std::size_t>(i) >= s.size()) return {};
  return std::u16string(1, s[static_cast<std::size_t>(i)]);
}

int32_t PosZ(std::u16string_view sub, std::u16string_view s) {
  if (sub.empty() || s.empty()) return -1;
  const std::size_t p = s.find(sub);
  return p == std::u16string_view::npos ? -1 : static_cast<int32_t>(p);
}

std::u16string MidFrom(std::u16string_view s, int32_t start) {
  if (start < 0) return std::u16string(s);
  if (static_cast<std::size_t>(start) >= s.size()) return {};
  return std::u16string(s.substr(static_cast<std::size_t>(start)));
}

std::u16string MidLen(std::u16string_view s, int32_t start, int32_t len) {
  if (len <= 0) return {};
  const std::size_t from = start < 0 ? 0 : static_cast<std::size_t>(start);
  if (from >= s.size()) return {};
  return std::u16string(s.substr(from, static_cast<std::size_t>(len)));
}

namespace {
// Control characters, the blank and the ideographic blank.
bool IsBlankUnit(char16_t c) { return c <= u' ' || c == u'\u3000'; }
}  // namespace

std::u16string StripBlanks(std::u16string_view s) {
  std::u16string out;
  out.reserve(s.size());
  for (const char16_t c : s) {
    if (!IsBlankUnit(c)) out.push_back(c);
  }
  return out;
}

bool IsAllBlank(std::u16string_view s) { return std::all_of(s.begin(), s.end(), IsBlankUnit); }

bool IsHalfWidth(std::u16string_view s) {
  // Whole-text comparison with one-unit texts, as the tokenizer relies on.
  constexpr std::u16string_view kAsciiLow = u" ", kAsciiHigh = u"~";
  constexpr std::u16string_view kKanaLow = u"\uFF61", kKanaHigh = u"\uFF9F";
  return (s >= kAsciiLow && s <= kAsciiHigh) || (s >= kKanaLow && s <= kKanaHigh);
}

int32_t SurrogateKind(std::u16string_view s) {
  if (s.empty()) return 0;
  const char16_t c = s[0];
  if (utf::IsHighSurrogate(c)) return 1;
  if (utf::IsLowSurrogate(c)) return 2;
  return 0;
}

bool FileExistsZ(const std::u16string& fn) { return !fn.empty() && platform::FileExists(fn); }

bool DeleteFileZ(const std::u16string& fn) { return !fn.empty() && platform::RemoveFile(fn); }

bool EscPressed() {
  const EscProbe probe = escProbe.load();
  return probe != nullptr ? probe() : platform::EscapeDown();
}

linecolor::EscProbe linecolor::SetEscProbe(EscProbe probe) { return escProbe.exchange(probe); }

int32_t MakeRGB(int32_t r, int32_t g, int32_t b) {
  const uint32_t v = static_cast<uint32_t>(r) + static_cast<uint32_t>(g) * 256u +
                     static_cast<uint32_t>(b) * 65536u;
  return static_cast<int32_t>(v);
}
