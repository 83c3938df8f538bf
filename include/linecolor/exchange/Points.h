// Every coordinate pair of the model with what it stands for, so that a
// transformation that moves, scales, turns or mirrors a selection is written
// once for every kind: the parts of a dimension and block insertions
// included. The roles of all other values are beside the fields in
// JwwRecords.h.
#pragma once

#include <cstdint>
#include <functional>

#include <linecolor/exchange/JwwGaibu.h>

namespace linecolor {

enum class TPointRole : uint8_t {
  // A place in the drawing: it moves, scales, turns and mirrors with it.
  Point,
  // A vector, no place: a text's (x2, y2), the way it reads. A move leaves
  // it; turning and mirroring turn it; its length is kept, as the text's
  // size lives in its type, and (0, 0) is no text at all.
  Direction,
};

// Called with references to one pair and its role; change x and y in place.
using TPointVisit = std::function<void(double& x, double& y, TPointRole role)>;

// Every pair of every entity in use (the first count of each array), kind by
// kind in the order of the kind codes: lines, circles ... circular solids G.
// Indicated points (IPoints) and the area (AreaX1 ...) are the drawing's,
// not the selection's: they are not visited.
void ForEachPoint(TJGdata& jg, const TPointVisit& f);

// The pairs of one record, in the order of its fields.
void ForEachPoint(TJwwEntLine& r, const TPointVisit& f);    // (x1, y1), (x2, y2) points
void ForEachPoint(TJwwEntCircle& r, const TPointVisit& f);  // centre
void ForEachPoint(TJwwEntArc& r, const TPointVisit& f);     // centre
void ForEachPoint(TJwwEntText& r, const TPointVisit& f);    // start point, then direction
void ForEachPoint(TJwwEntPnt& r, const TPointVisit& f);
void ForEachPoint(TJwwEntMark& r, const TPointVisit& f);
void ForEachPoint(TJwwEntDim& r, const TPointVisit& f);  // its line's two points, its text's two
void ForEachPoint(TJwwEntBlk& r, const TPointVisit& f);  // insertion point
void ForEachPoint(TJwwEntSld2& r, const TPointVisit& f);
void ForEachPoint(TJwwEntSld3& r, const TPointVisit& f);
void ForEachPoint(TJwwEntSld4& r, const TPointVisit& f);
void ForEachPoint(TJwwEntSldC& r, const TPointVisit& f);  // centre
void ForEachPoint(TJwwEntSldD& r, const TPointVisit& f);  // centre

// The radii of one record, for a scaling: cr of circles, arcs and circular
// solids, then ri, the inner radius of kinds O and G; none of any other
// kind. A radius takes the factor's magnitude. Angles are not visited (see
// docs/authoring.md).
template <class Rec>
void ForEachRadius(Rec& r, const std::function<void(double& r)>& f) {
  if constexpr (requires { r.cr; }) f(r.cr);
  if constexpr (requires { r.ri; }) f(r.ri);
}
// Every radius of the model, kind by kind.
void ForEachRadius(TJGdata& jg, const std::function<void(double& r)>& f);

}  // namespace linecolor

// The names of tools written before these moved into namespace linecolor.
using linecolor::ForEachPoint;
using linecolor::ForEachRadius;
using linecolor::TPointRole;
using linecolor::TPointVisit;
