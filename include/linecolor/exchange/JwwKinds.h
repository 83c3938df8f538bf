// The fifteen entity kinds as one table: the code, the record type, the
// array and count that hold them, and the call of a receiver (linecolor::TJwwSink)
// that takes them. Every per-kind walk goes through ForEachKind, and every
// walk over the records of a kind through InUse, which never reaches past
// the array whatever its count says.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <tuple>
#include <vector>

#include <linecolor/exchange/JwwGaibu.h>
#include <linecolor/exchange/JwwSink.h>

namespace kinds {

// A row of the table: the kind code, the record type, the array and count
// of the model that hold the records, and the receiver's call.
template <int32_t Code, class Rec, std::vector<Rec> TJGdata::*Arr, int32_t TJGdata::*Cnt,
          void (linecolor::TJwwSink::*Take)(Rec&)>
struct TKind {
  using Record = Rec;
  static constexpr int32_t kCode = Code;
  // Hands r to the receiver's call for this kind.
  static void Hand(linecolor::TJwwSink& sink, Rec& r) { (sink.*Take)(r); }
  static std::vector<Rec>& Array(TJGdata& d) { return d.*Arr; }
  static const std::vector<Rec>& Array(const TJGdata& d) { return d.*Arr; }
  static int32_t& Count(TJGdata& d) { return d.*Cnt; }
  static int32_t Count(const TJGdata& d) { return d.*Cnt; }
};

// clang-format off
using Line = TKind<KIND_LINE, TJwwEntLine, &TJGdata::EntLine, &TJGdata::EntLineN, &linecolor::TJwwSink::Line>;
using Circ = TKind<KIND_CIRC, TJwwEntCircle, &TJGdata::EntCirc, &TJGdata::EntCircN, &linecolor::TJwwSink::Circ>;
using Arc = TKind<KIND_ARC, TJwwEntArc, &TJGdata::EntArc, &TJGdata::EntArcN, &linecolor::TJwwSink::Arc>;
using Text = TKind<KIND_TEXT, TJwwEntText, &TJGdata::EntText, &TJGdata::EntTextN, &linecolor::TJwwSink::Text>;
using Pnt = TKind<KIND_PNT, TJwwEntPnt, &TJGdata::EntPnt, &TJGdata::EntPntN, &linecolor::TJwwSink::Pnt>;
using Mark = TKind<KIND_MARK, TJwwEntMark, &TJGdata::EntMark, &TJGdata::EntMarkN, &linecolor::TJwwSink::Mark>;
using Dim = TKind<KIND_DIM, TJwwEntDim, &TJGdata::EntDim, &TJGdata::EntDimN, &linecolor::TJwwSink::Dim>;
using Blk = TKind<KIND_BLK, TJwwEntBlk, &TJGdata::EntBlk, &TJGdata::EntBlkN, &linecolor::TJwwSink::Blk>;
using Sld2 = TKind<KIND_SLD2, TJwwEntSld2, &TJGdata::EntSld2, &TJGdata::EntSld2N, &linecolor::TJwwSink::Sld2>;
using Sld3 = TKind<KIND_SLD3, TJwwEntSld3, &TJGdata::EntSld3, &TJGdata::EntSld3N, &linecolor::TJwwSink::Sld3>;
using Sld4 = TKind<KIND_SLD4, TJwwEntSld4, &TJGdata::EntSld4, &TJGdata::EntSld4N, &linecolor::TJwwSink::Sld4>;
using SldC = TKind<KIND_SLDC, TJwwEntSldC, &TJGdata::EntSldC, &TJGdata::EntSldCN, &linecolor::TJwwSink::SldC>;
using SldE = TKind<KIND_SLDE, TJwwEntSldC, &TJGdata::EntSldE, &TJGdata::EntSldEN, &linecolor::TJwwSink::SldE>;
using SldO = TKind<KIND_SLDO, TJwwEntSldD, &TJGdata::EntSldO, &TJGdata::EntSldON, &linecolor::TJwwSink::SldO>;
using SldG = TKind<KIND_SLDG, TJwwEntSldD, &TJGdata::EntSldG, &TJGdata::EntSldGN, &linecolor::TJwwSink::SldG>;
// clang-format on

// In the order of the kind codes, which is also the order of the arrays in
// the class.
using TAll = std::tuple<Line, Circ, Arc, Text, Pnt, Mark, Dim, Blk, Sld2, Sld3, Sld4, SldC, SldE,
                        SldO, SldG>;

// Calls f(Kind{}) for each kind in code order.
template <class F>
constexpr void ForEachKind(F&& f) {
  std::apply([&](auto... k) { (f(k), ...); }, TAll{});
}

// The table holds every kind once, in code order 1 to 15: a row left out,
// doubled or out of place does not compile.
static_assert([] {
  int32_t code = 0;
  bool ordered = true;
  ForEachKind([&](auto k) { ordered = ordered && decltype(k)::kCode == ++code; });
  return ordered && code == KIND_SLDG;
}());

// The number of elements of v in use by a count: never below 0 nor beyond
// the array, so a count that a caller set wrongly cannot reach past it.
template <class T>
size_t Used(int32_t count, const std::vector<T>& v) {
  return static_cast<size_t>(std::clamp<int64_t>(count, 0, static_cast<int64_t>(v.size())));
}

// The records of a kind in use: the first count of its array, clamped.
template <class Kind>
std::span<typename Kind::Record> InUse(TJGdata& d) {
  auto& a = Kind::Array(d);
  return {a.data(), Used(Kind::Count(d), a)};
}
template <class Kind>
std::span<const typename Kind::Record> InUse(const TJGdata& d) {
  const auto& a = Kind::Array(d);
  return {a.data(), Used(Kind::Count(d), a)};
}

}  // namespace kinds
