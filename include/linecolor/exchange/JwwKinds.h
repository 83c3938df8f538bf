// The fifteen entity kinds as one table: the code, the record type, the
// array and count that hold them, the attribute commands the write-back puts
// before each and the entity command that writes it. Every per-kind walk goes
// through ForEachKind, and every walk over the records of a kind through
// InUse, which never reaches past the array whatever its count says.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <tuple>
#include <vector>

#include <linecolor/exchange/JwwGaibu.h>

namespace kinds {

// The attribute commands written between the layer ("G L") and the attribute
// marks ("Z") of an entity, each with the overrides of S_EntAll it takes.
enum class TPen : uint8_t {
  Line,    // C T W: a3 a4 a5
  Point,   // P W: a3 a5
  Text,    // M B F: a6 a7
  Dim,     // C T W of the line part, then M B F of the text part
  Solid,   // S: a3 a8
  SolidW,  // S W: a3 a8 a5
};

// Write is the entity command of the kind, taking (TJGdata&, const Rec&).
// InEntAll: whether S_EntAll and S_EntAllp write the kind; they leave block
// insertions out, S_EntAllKept writes every kind.
template <int32_t Code, class Rec, std::vector<Rec> TJGdata::*Arr,
          int32_t TJGdata::*Cnt, TPen Pen, auto Write, bool InEntAll = true>
struct TKind {
  using Record = Rec;
  static constexpr int32_t kCode = Code;
  static constexpr TPen kPen = Pen;
  static constexpr auto kWrite = Write;
  static constexpr bool kInEntAll = InEntAll;
  static std::vector<Rec>& Array(TJGdata& d) { return d.*Arr; }
  static const std::vector<Rec>& Array(const TJGdata& d) { return d.*Arr; }
  static int32_t& Count(TJGdata& d) { return d.*Cnt; }
  static int32_t Count(const TJGdata& d) { return d.*Cnt; }
};

// The entity command of each kind, with the record's fields in the order
// the command takes them.
inline void WriteLine(TJGdata& d, const TJwwEntLine& e) { d.S_Line(e.x1, e.y1, e.x2, e.y2); }
inline void WriteCircle(TJGdata& d, const TJwwEntCircle& e) { d.S_Circle(e.cx, e.cy, e.cr); }
inline void WriteArc(TJGdata& d, const TJwwEntArc& e) {
  d.S_Arc(e.cx, e.cy, e.cr, e.sa, e.ea, e.he, e.ka);
}
inline void WriteText(TJGdata& d, const TJwwEntText& e) {
  d.S_Text(e.no, e.x1, e.y1, e.x2, e.y2, e.st);
}
inline void WritePoint(TJGdata& d, const TJwwEntPnt& e) { d.S_Ten(e.px, e.py); }
inline void WriteMark(TJGdata& d, const TJwwEntMark& e) {
  d.S_Mark(e.px, e.py, e.bai, e.ang, e.cod);
}
inline void WriteDim(TJGdata& d, const TJwwEntDim& e) {
  d.S_Dim(e.lin.x1, e.lin.y1, e.lin.x2, e.lin.y2, e.txt.x1, e.txt.y1, e.txt.x2, e.txt.y2,
          e.txt.st);
}
inline void WriteBlock(TJGdata& d, const TJwwEntBlk& e) { d.S_Block(e.px, e.py, e.nam); }
inline void WriteSolid2(TJGdata& d, const TJwwEntSld2& e) { d.S_Solid2(e.x1, e.y1, e.x2, e.y2); }
inline void WriteSolid3(TJGdata& d, const TJwwEntSld3& e) {
  d.S_Solid3(e.x1, e.y1, e.x2, e.y2, e.x3, e.y3);
}
inline void WriteSolid4(TJGdata& d, const TJwwEntSld4& e) {
  d.S_Solid4(e.x1, e.y1, e.x2, e.y2, e.x3, e.y3, e.x4, e.y4);
}
inline void WriteSolidC(TJGdata& d, const TJwwEntSldC& e) {
  d.S_SolidC(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.fl);
}
inline void WriteSolidE(TJGdata& d, const TJwwEntSldC& e) {
  d.S_SolidD(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.fl);
}
inline void WriteSolidO(TJGdata& d, const TJwwEntSldD& e) {
  d.S_SolidO(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.ri);
}
inline void WriteSolidG(TJGdata& d, const TJwwEntSldD& e) {
  d.S_SolidG(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.ri);
}

// clang-format off
using Line = TKind<KIND_LINE, TJwwEntLine, &TJGdata::EntLine, &TJGdata::EntLineN, TPen::Line, &WriteLine>;
using Circ = TKind<KIND_CIRC, TJwwEntCircle, &TJGdata::EntCirc, &TJGdata::EntCircN, TPen::Line, &WriteCircle>;
using Arc = TKind<KIND_ARC, TJwwEntArc, &TJGdata::EntArc, &TJGdata::EntArcN, TPen::Line, &WriteArc>;
using Text = TKind<KIND_TEXT, TJwwEntText, &TJGdata::EntText, &TJGdata::EntTextN, TPen::Text, &WriteText>;
using Pnt = TKind<KIND_PNT, TJwwEntPnt, &TJGdata::EntPnt, &TJGdata::EntPntN, TPen::Point, &WritePoint>;
using Mark = TKind<KIND_MARK, TJwwEntMark, &TJGdata::EntMark, &TJGdata::EntMarkN, TPen::Point, &WriteMark>;
using Dim = TKind<KIND_DIM, TJwwEntDim, &TJGdata::EntDim, &TJGdata::EntDimN, TPen::Dim, &WriteDim>;
using Blk = TKind<KIND_BLK, TJwwEntBlk, &TJGdata::EntBlk, &TJGdata::EntBlkN, TPen::Line, &WriteBlock, false>;
using Sld2 = TKind<KIND_SLD2, TJwwEntSld2, &TJGdata::EntSld2, &TJGdata::EntSld2N, TPen::SolidW, &WriteSolid2>;
using Sld3 = TKind<KIND_SLD3, TJwwEntSld3, &TJGdata::EntSld3, &TJGdata::EntSld3N, TPen::Solid, &WriteSolid3>;
using Sld4 = TKind<KIND_SLD4, TJwwEntSld4, &TJGdata::EntSld4, &TJGdata::EntSld4N, TPen::Solid, &WriteSolid4>;
using SldC = TKind<KIND_SLDC, TJwwEntSldC, &TJGdata::EntSldC, &TJGdata::EntSldCN, TPen::Solid, &WriteSolidC>;
using SldE = TKind<KIND_SLDE, TJwwEntSldC, &TJGdata::EntSldE, &TJGdata::EntSldEN, TPen::SolidW, &WriteSolidE>;
using SldO = TKind<KIND_SLDO, TJwwEntSldD, &TJGdata::EntSldO, &TJGdata::EntSldON, TPen::Solid, &WriteSolidO>;
using SldG = TKind<KIND_SLDG, TJwwEntSldD, &TJGdata::EntSldG, &TJGdata::EntSldGN, TPen::Solid, &WriteSolidG>;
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

// Appending an entity of a kind: index entry, count, block growth, and a
// fresh record whose att is filled from the running state.
template <class Kind>
typename Kind::Record& TJGdata::AppendEnt() {
  int32_t& count = Kind::Count(*this);
  auto& arr = Kind::Array(*this);
  AddEntNo(Kind::kCode, count);
  ++count;
  GrowBlock(arr, count);
  auto& r = arr[static_cast<size_t>(count) - 1];
  r = typename Kind::Record{};
  GetWAttr(r.att);
  return r;
}
