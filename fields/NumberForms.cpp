// The number forms of the exchange file written: integers as they are,
// Doubles with 15 significant digits, as IntToStrS and FloatToStrS give
// them and the output lines hold them.
#include "fields/NumberForms.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>
#include <system_error>

namespace {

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

}  // namespace

char* PutIntS(char* o, int32_t i) { return std::to_chars(o, o + kNumberChars, i).ptr; }
char* PutFloatS(char* o, double x) { return WriteFloat(o, x); }

void AppendIntS(std::u16string& out, int32_t i) { AppendInt(out, i); }
void AppendIntS(std::string& out, int32_t i) { AppendInt(out, i); }
void AppendFloatS(std::u16string& out, double x) { AppendFloat(out, x); }
void AppendFloatS(std::string& out, double x) { AppendFloat(out, x); }

double PointDist(double x1, double y1, double x2, double y2) {
  const long double dx = static_cast<long double>(x2) - x1;
  const long double dy = static_cast<long double>(y2) - y1;
  return static_cast<double>(std::sqrt(dx * dx + dy * dy));
}
