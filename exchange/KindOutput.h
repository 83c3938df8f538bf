// What the write-back writes for each kind of the kind table: the attribute
// commands between an entity's layer and its marks (its pen), the entity
// command, and whether S_EntAll and S_EntAllp write the kind at all.
#pragma once

#include <cstdint>

#include <linecolor/exchange/JwwGaibu.h>
#include <linecolor/exchange/JwwKinds.h>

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
  d.S_Dim(e.lin.x1, e.lin.y1, e.lin.x2, e.lin.y2, e.txt.x1, e.txt.y1, e.txt.x2, e.txt.y2, e.txt.st);
}
inline void WriteBlock(TJGdata& d, const TJwwEntBlk& e) { d.S_Block(e.px, e.py, e.nam); }
inline void WriteSolid2(TJGdata& d, const TJwwEntSld2& e) { d.S_Solid2(e.x1, e.y1, e.x2, e.y2); }
inline void WriteSolid3(TJGdata& d, const TJwwEntSld3& e) {
  d.S_Solid3(e.x1, e.y1, e.x2, e.y2, e.x3, e.y3);
}
inline void WriteSolid4(TJGdata& d, const TJwwEntSld4& e) {
  d.S_Solid4(e.x1, e.y1, e.x2, e.y2, e.x3, e.y3, e.x4, e.y4);
}
// The circular solids: the seven values every one has, then Last, the code
// or the inner radius, with the command Command of their kind.
template <auto Command, auto Last, class Rec>
void WriteRoundSolid(TJGdata& d, const Rec& e) {
  (d.*Command)(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.*Last);
}

// A kind's row: its pen, its entity command Write (taking TJGdata& and the
// record), and InEntAll: whether S_EntAll and S_EntAllp write the kind; they
// leave block insertions out, S_EntAllKept writes every kind.
template <TPen Pen, auto Write, bool InEntAll = true>
struct TOutputRow {
  static constexpr TPen kPen = Pen;
  static constexpr auto kWrite = Write;
  static constexpr bool kInEntAll = InEntAll;
};

// The row of each kind; a kind without one does not compile in the
// write-back, which walks every kind.
template <class Kind>
struct TOutput;
// clang-format off
template <> struct TOutput<Line> : TOutputRow<TPen::Line, &WriteLine> {};
template <> struct TOutput<Circ> : TOutputRow<TPen::Line, &WriteCircle> {};
template <> struct TOutput<Arc> : TOutputRow<TPen::Line, &WriteArc> {};
template <> struct TOutput<Text> : TOutputRow<TPen::Text, &WriteText> {};
template <> struct TOutput<Pnt> : TOutputRow<TPen::Point, &WritePoint> {};
template <> struct TOutput<Mark> : TOutputRow<TPen::Point, &WriteMark> {};
template <> struct TOutput<Dim> : TOutputRow<TPen::Dim, &WriteDim> {};
template <> struct TOutput<Blk> : TOutputRow<TPen::Line, &WriteBlock, false> {};
template <> struct TOutput<Sld2> : TOutputRow<TPen::SolidW, &WriteSolid2> {};
template <> struct TOutput<Sld3> : TOutputRow<TPen::Solid, &WriteSolid3> {};
template <> struct TOutput<Sld4> : TOutputRow<TPen::Solid, &WriteSolid4> {};
template <> struct TOutput<SldC> : TOutputRow<TPen::Solid, &WriteRoundSolid<&TJGdata::S_SolidC, &TJwwEntSldC::fl, TJwwEntSldC>> {};
template <> struct TOutput<SldE> : TOutputRow<TPen::SolidW, &WriteRoundSolid<&TJGdata::S_SolidD, &TJwwEntSldC::fl, TJwwEntSldC>> {};
template <> struct TOutput<SldO> : TOutputRow<TPen::Solid, &WriteRoundSolid<&TJGdata::S_SolidO, &TJwwEntSldD::ri, TJwwEntSldD>> {};
template <> struct TOutput<SldG> : TOutputRow<TPen::Solid, &WriteRoundSolid<&TJGdata::S_SolidG, &TJwwEntSldD::ri, TJwwEntSldD>> {};
// clang-format on

}  // namespace kinds
