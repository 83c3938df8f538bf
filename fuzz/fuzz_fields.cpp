// The field helpers on arbitrary text, each against a plain reading of its
// rules, and the round trip of the written number form:
// StrToFloatZ(FloatToStrS(x)) is x rounded to 15 significant digits.
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include <linecolor/fields/MyFunc.h>
#include "fields/Texts.h"

namespace {

[[noreturn]] void Fail(const char* what, std::u16string_view s) {
  std::fprintf(stderr, "%s:", what);
  for (const char16_t c : s) std::fprintf(stderr, " %04X", static_cast<unsigned>(c));
  std::fprintf(stderr, "\n");
  std::abort();
}

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

int HexValue(char16_t c) {
  if (IsDigit(c)) return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

std::u16string_view SkipBlanks(std::u16string_view s) {
  while (!s.empty() && s.front() == u' ') s.remove_prefix(1);
  return s;
}

// Whole numbers: blanks, a sign, then "$", "x", "X", "0x", "0X" and up to 8
// significant hex digits taken as a bit pattern, or decimal in range.
int32_t RefStrToIntZ(std::u16string_view s) {
  s = SkipBlanks(s);
  bool negative = false;
  if (!s.empty() && (s[0] == u'-' || s[0] == u'+')) {
    negative = s[0] == u'-';
    s.remove_prefix(1);
  }
  size_t prefix = 0;
  if (!s.empty() && (s[0] == u'$' || s[0] == u'x' || s[0] == u'X'))
    prefix = 1;
  else if (s.size() >= 2 && s[0] == u'0' && (s[1] == u'x' || s[1] == u'X'))
    prefix = 2;
  if (prefix != 0) {
    s.remove_prefix(prefix);
    if (s.empty()) return 0;
    uint64_t v = 0;
    int significant = 0;
    for (const char16_t c : s) {
      const int h = HexValue(c);
      if (h < 0) return 0;
      if (significant > 0 || h != 0) ++significant;
      if (significant > 8) return 0;
      v = v * 16 + static_cast<uint64_t>(h);
    }
    const uint32_t bits = static_cast<uint32_t>(v);
    return static_cast<int32_t>(negative ? 0u - bits : bits);
  }
  if (s.empty()) return 0;
  int64_t v = 0;
  for (const char16_t c : s) {
    if (!IsDigit(c)) return 0;
    v = v * 10 + (c - u'0');
    if (v > 2147483648LL) return 0;
  }
  if (negative) v = -v;
  if (v > INT32_MAX || v < INT32_MIN) return 0;
  return static_cast<int32_t>(v);
}

// Floating numbers: blanks, a sign, digits, "." and digits, an exponent;
// at least one digit before the exponent; out of range reads as 0.
double RefStrToFloatZ(std::u16string_view s) {
  s = SkipBlanks(s);
  bool negative = false;
  if (!s.empty() && (s[0] == u'-' || s[0] == u'+')) {
    negative = s[0] == u'-';
    s.remove_prefix(1);
  }
  size_t i = 0;
  size_t digits = 0;
  while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == u'.') {
    ++i;
    while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
  }
  if (digits == 0) return 0.0;
  if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
    ++i;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) ++i;
    size_t expDigits = 0;
    while (i < s.size() && IsDigit(s[i])) ++i, ++expDigits;
    if (expDigits == 0) return 0.0;
  }
  if (i != s.size()) return 0.0;
  std::string ascii(s.begin(), s.end());
  // The sign is off already: from_chars takes no "+".
  double v = 0.0;
  const auto r =
      std::from_chars(ascii.data(), ascii.data() + ascii.size(), v, std::chars_format::general);
  if (r.ec != std::errc{} || r.ptr != ascii.data() + ascii.size()) return 0.0;
  return negative ? -v : v;
}

// x to 18 significant digits (nearest), then cut to 15, rounding up from a
// 16th digit of 5.
double RoundTo15(double x) {
  std::array<char, 64> buf{};
  const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(x),
                               std::chars_format::scientific, 17);
  const std::string_view text(buf.data(), static_cast<size_t>(r.ptr - buf.data()));
  const size_t e = text.find('e');
  std::string digits;
  for (size_t k = 0; k < e; ++k) {
    if (text[k] != '.') digits += text[k];
  }
  int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
  std::string kept = digits.substr(0, 15);
  if (digits[15] >= '5') {
    int k = 14;
    while (k >= 0 && kept[static_cast<size_t>(k)] == '9') kept[static_cast<size_t>(k--)] = '0';
    if (k < 0) {
      kept.insert(kept.begin(), '1');
      ++exponent;
    } else {
      ++kept[static_cast<size_t>(k)];
    }
  }
  const std::string back =
      kept + "e" + std::to_string(exponent - static_cast<int>(kept.size()) + 1);
  double v = 0.0;
  std::from_chars(back.data(), back.data() + back.size(), v);
  return std::signbit(x) ? -v : v;
}

bool SameDouble(double a, double b) {
  if (a == 0.0 && b == 0.0) return true;  // "0" is written for either zero
  return std::memcmp(&a, &b, sizeof a) == 0;
}

void CheckRoundTrip(double x) {
  const std::u16string written = FloatToStrS(x);
  if (written.empty() || written.find(u'+') != std::u16string::npos)
    Fail("FloatToStrS form", written);
  if (!std::isfinite(x) || std::fabs(x) >= 1e300) return;
  const double back = StrToFloatZ(written);
  if (!SameDouble(back, RoundTo15(x))) Fail("round trip", written);
}

// The text helpers on any code units, positions and lengths.
void CheckTextHelpers(std::u16string_view s, int32_t a, int32_t b) {
  const auto size = static_cast<int32_t>(s.size());
  if (StrLength(s) != size) Fail("StrLength", s);

  const std::u16string from = a < 0       ? std::u16string(s)
                              : a >= size ? std::u16string()
                                          : std::u16string(s.substr(static_cast<size_t>(a)));
  if (MidFrom(s, a) != from) Fail("MidFrom", s);

  const int32_t start = a < 0 ? 0 : a;
  std::u16string mid;
  if (start < size && b > 0) mid = s.substr(static_cast<size_t>(start), static_cast<size_t>(b));
  if (MidLen(s, a, b) != mid) Fail("MidLen", s);

  const std::u16string_view sub = s.substr(0, static_cast<size_t>(b & 3));
  const std::u16string_view hay = s.substr(sub.size());
  const size_t at = hay.find(sub);
  const int32_t pos =
      sub.empty() || hay.empty() || at == std::u16string_view::npos ? -1 : static_cast<int32_t>(at);
  if (PosZ(sub, hay) != pos) Fail("PosZ", s);

  std::u16string stripped;
  for (const char16_t c : s) {
    if (c != u'\u3000' && c > u' ') stripped += c;
  }
  if (StripBlanks(s) != stripped) Fail("StripBlanks", s);

  const std::u16string one =
      a >= 0 && a < size ? std::u16string(1, s[static_cast<size_t>(a)]) : std::u16string();
  if (CharAt(s, a) != one) Fail("CharAt", s);

  // Compared as whole texts, in code-unit order.
  const bool half = (s >= u" " && s <= u"~") || (s >= u"\uFF61" && s <= u"\uFF9F");
  if (IsHalfWidth(s) != half) Fail("IsHalfWidth", s);

  const int32_t kind = s.empty()                          ? 0
                       : s[0] >= 0xD800 && s[0] <= 0xDBFF ? 1
                       : s[0] >= 0xDC00 && s[0] <= 0xDFFF ? 2
                                                          : 0;
  if (SurrogateKind(s) != kind) Fail("SurrogateKind", s);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Bytes as code units 0..255: the number forms are ASCII, and the other
  // units must all be refused.
  const std::u16string text(data, data + size);

  const int32_t i = StrToIntZ(text);
  if (i != RefStrToIntZ(text)) Fail("StrToIntZ", text);
  if (StrToIntZ(IntToStrS(i)) != i) Fail("IntToStrS round trip", text);

  const double x = StrToFloatZ(text);
  if (!SameDouble(x, RefStrToFloatZ(text))) Fail("StrToFloatZ", text);
  CheckRoundTrip(x);

  // Every bit pattern, NaN and infinity included.
  if (size >= sizeof(double)) {
    double bits = 0.0;
    std::memcpy(&bits, data, sizeof bits);
    CheckRoundTrip(bits);
  }

  // Two small numbers, then the rest as UTF-16 code units, so that
  // surrogates and full-width forms are reached too.
  if (size >= 2) {
    std::u16string units;
    for (size_t k = 2; k + 1 < size; k += 2) {
      units.push_back(static_cast<char16_t>(data[k] | data[k + 1] << 8));
    }
    CheckTextHelpers(units, static_cast<int8_t>(data[0]), static_cast<int8_t>(data[1]));
  }
  return 0;
}
