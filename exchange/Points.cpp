/*
 * Hands the coordinate pairs of drawing records to a visitor, each with a role: one overload per
 * record type names its pairs, and the model-wide walks at the end apply the overloads to the
 * records in use of each kind.
 */
#include <linecolor/exchange/Points.h>

#include <linecolor/exchange/JwwKinds.h>

namespace linecolor {

namespace {

constexpr TPointRole kPoint = TPointRole::Point;

}  // namespace

void ForEachPoint(TJwwEntLine& r, const TPointVisit& f) {
  f(r.x1, r.y1, kPoint);
  f(r.x2, r.y2, kPoint);
}

void ForEachPoint(TJwwEntCircle& r, const TPointVisit& f) { f(r.cx, r.cy, kPoint); }
// The angles sa and ea are not passed on, so a visitor that turns points leaves them unchanged.
void ForEachPoint(TJwwEntArc& r, const TPointVisit& f) { f(r.cx, r.cy, kPoint); }

void ForEachPoint(TJwwEntText& r, const TPointVisit& f) {
  f(r.x1, r.y1, kPoint);
  // The role lets a visitor treat this pair differently from a position.
  f(r.x2, r.y2, TPointRole::Direction);
}

void ForEachPoint(TJwwEntPnt& r, const TPointVisit& f) { f(r.px, r.py, kPoint); }
void ForEachPoint(TJwwEntMark& r, const TPointVisit& f) { f(r.px, r.py, kPoint); }

// Makes four visits, the last with the Direction role.
void ForEachPoint(TJwwEntDim& r, const TPointVisit& f) {
  ForEachPoint(r.lin, f);
  ForEachPoint(r.txt, f);
}

void ForEachPoint(TJwwEntBlk& r, const TPointVisit& f) { f(r.px, r.py, kPoint); }

void ForEachPoint(TJwwEntSld2& r, const TPointVisit& f) {
  f(r.x1, r.y1, kPoint);
  f(r.x2, r.y2, kPoint);
}

void ForEachPoint(TJwwEntSld3& r, const TPointVisit& f) {
  f(r.x1, r.y1, kPoint);
  f(r.x2, r.y2, kPoint);
  f(r.x3, r.y3, kPoint);
}

void ForEachPoint(TJwwEntSld4& r, const TPointVisit& f) {
  f(r.x1, r.y1, kPoint);
  f(r.x2, r.y2, kPoint);
  f(r.x3, r.y3, kPoint);
  f(r.x4, r.y4, kPoint);
}

// Serves both "sc" and "se" solids, which share this record type.
void ForEachPoint(TJwwEntSldC& r, const TPointVisit& f) { f(r.cx, r.cy, kPoint); }
void ForEachPoint(TJwwEntSldD& r, const TPointVisit& f) { f(r.cx, r.cy, kPoint); }

void ForEachPoint(TJGdata& jg, const TPointVisit& f) {
  // Only the type of kind matters; it selects the records, whose type then selects the overload.
  kinds::ForEachKind([&](auto kind) {
    for (auto& r : kinds::InUse<decltype(kind)>(jg)) ForEachPoint(r, f);
  });
}

void ForEachRadius(TJGdata& jg, const std::function<void(double& r)>& f) {
  kinds::ForEachKind([&](auto kind) {
    for (auto& r : kinds::InUse<decltype(kind)>(jg)) ForEachRadius(r, f);
  });
}

}  // namespace linecolor
