// The geometry tolerance of the output commands and the A_ operations.
//
// The threshold is 1e-10 held with a 64-bit mantissa: it lies just below the
// double nearest to 1e-10, so a value equal to that double counts as above it
// (and as not within), while the next double below it counts as within. Every
// test is a plain comparison, so each is false for a NaN: Above and Within
// both say no, and a NaN coordinate is Near to nothing.
// Differences and roundings are taken in long double (80-bit on x86-64 with
// both g++ and mingw-w64), so the native and the Windows build decide alike.
#pragma once

namespace tol {

inline constexpr long double kTol = 1e-10L;

// v > 1e-10 (a radius, an inner radius: no absolute value taken).
inline bool Above(double v) { return static_cast<long double>(v) > kTol; }

// |v| <= 1e-10.
inline bool Within(double v) {
  const long double a = v < 0 ? -static_cast<long double>(v) : v;
  return a <= kTol;
}

// |a - b| < 1e-10, the difference taken exactly.
inline bool Near(double a, double b) {
  long double d = static_cast<long double>(a) - static_cast<long double>(b);
  if (d < 0) d = -d;
  return d < kTol;
}

// Two points coincide when both coordinates are Near.
inline bool Coincide(double x1, double y1, double x2, double y2) {
  return Near(x1, x2) && Near(y1, y2);
}

// ri < r - 1e-10, in extended precision.
inline bool BelowByTol(double ri, double r) {
  return static_cast<long double>(ri) < static_cast<long double>(r) - kTol;
}

// A measured dimension length brought to a multiple of 1e-10:
// trunc(d / 1e-10 + 0.5) * 1e-10 in extended precision, stored as a double.
double RoundDimLength(double d);

}  // namespace tol
