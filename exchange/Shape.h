// When an entity has a shape: the entity commands write a line only when
// these hold, and the adders add a record only when they hold. Each test is
// the "written when" form of its rule, so a NaN radius, flatness or inner
// radius fails it, as a comparison with NaN is false.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "exchange/Tolerance.h"
#include "fields/NumberForms.h"
#include "fields/Texts.h"

namespace shape {

struct Pt {
  double x, y;
};

// r > 1e-10 (no absolute value: a negative radius fails like zero).
inline bool IsRadius(double r) { return tol::Above(r); }

// |h| > 1e-10.
inline bool IsFlatness(double h) { return tol::Above(h < 0 ? -h : h); }

// Arcs and the circular solids.
inline bool IsRound(double r, double h) { return IsRadius(r) && IsFlatness(h); }

// The ring solids O and G: also ri > 1e-10 and ri < r - 1e-10.
inline bool IsRing(double r, double h, double ri) {
  return IsRound(r, h) && IsRadius(ri) && tol::BelowByTol(ri, r);
}

// Two points are apart unless both coordinates differ by less than 1e-10.
inline bool Apart(Pt a, Pt b) { return !tol::Coincide(a.x, a.y, b.x, b.y); }

inline bool IsTriangle(Pt a, Pt b, Pt c) { return Apart(a, b) && Apart(b, c) && Apart(c, a); }

// A text or dimension value is written unless its second pair lies within
// ±1e-10 in both coordinates.
inline bool HasDirection(double x2, double y2) { return !(tol::Within(x2) && tol::Within(y2)); }

// The value of a dimension whose text is blank: the length of its line,
// brought to a multiple of 1e-10.
inline double MeasuredLength(Pt a, Pt b) {
  return tol::RoundDimLength(PointDist(a.x, a.y, b.x, b.y));
}

// A text that is empty after StripBlanks: nothing for a text, the measured
// length for a dimension.
inline bool IsBlank(std::u16string_view m) { return IsAllBlank(m); }

// The codes that a circular solid of kind C or E may carry.
inline bool IsSolidCCode(int32_t cod) { return cod == 0 || cod == 5 || cod == 100 || cod == -1; }
inline bool IsSolidECode(int32_t cod) { return cod == 0 || cod == 100; }

// Values put into range rather than refused: a flatness or a mark scale
// within ±1e-10 becomes 1 (a NaN is not within and stays); a mark code
// outside -7..11 becomes -3.
inline double OneIfWithin(double v) { return tol::Within(v) ? 1.0 : v; }
inline int32_t MarkCode(int32_t cod) { return -7 <= cod && cod <= 11 ? cod : -3; }

// A four-point solid whose corners a and b coincide: the first matching row
// decides. A row that keeps corners becomes the three-point solid of those
// corners (which applies its own test); one that keeps none leaves nothing.
struct Solid4Case {
  size_t a, b;
  bool keepsThree;
  std::array<size_t, 3> keep;
};
inline constexpr std::array<Solid4Case, 6> kSolid4Cases{{
    {1, 0, true, {0, 2, 3}},
    {2, 0, false, {}},
    {3, 0, true, {0, 1, 2}},
    {2, 1, true, {0, 1, 3}},
    {3, 1, false, {}},
    {3, 2, true, {0, 1, 2}},
}};

// Applies the first matching row to corners p, calling three(q1, q2, q3)
// when it keeps three; false when no row matches and the solid keeps its
// four corners.
template <class Three>
bool Solid4Fallback(const std::array<Pt, 4>& p, Three&& three) {
  for (const Solid4Case& c : kSolid4Cases) {
    if (Apart(p[c.a], p[c.b])) continue;
    if (c.keepsThree) three(p[c.keep[0]], p[c.keep[1]], p[c.keep[2]]);
    return true;
  }
  return false;
}

}  // namespace shape
