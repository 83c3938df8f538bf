// One entity written back with the attribute lines it needs: its layer
// ("G L"), its pen (the kind's attribute commands), its attribute marks
// ("Z"), then its command. Both write-backs, the one over a model and the
// one record by record, write every entity through these.
#pragma once

#include <cstddef>
#include <cstdint>

#include <linecolor/exchange/JwwGaibu.h>
#include <linecolor/exchange/JwwKinds.h>
#include "exchange/KindOutput.h"
#include "exchange/OutputEnt.h"
#include "exchange/Settings.h"

namespace entout {

// The overrides of one write-back, and kept: the forms of S_EntAllKept.
struct TOverrides : linecolor::TOverrides {
  bool kept = false;
};

inline int32_t Pick(int32_t a, int32_t own) { return a != -1 ? a : own; }
inline int32_t PickHex(int32_t a, int32_t own) { return 0 <= a && a <= 15 ? a : own; }

// The attribute letters, one helper each.

// G L
inline void PutGL(TJGdata& d, const TJwwEntAttr& at, const TOverrides& o) {
  d.S_LGrp(PickHex(o.LGrp, at.LGrp));
  d.S_Lay(PickHex(o.Lay, at.Lay));
}

// W
inline void PutW(TJGdata& d, const TJwwEntAttr& at, const TOverrides& o) {
  d.S_Wid(Pick(o.Wid, at.Wid));
}

// C T W, the pen of the line-like kinds.
inline void PutCTW(TJGdata& d, const TJwwEntAttr& at, const TOverrides& o) {
  d.S_Col(Pick(o.Col, at.Col), 0);
  d.S_Ltp(Pick(o.Ltp, at.Ltp), 0);
  PutW(d, at, o);
}

// S: colour 10 stands for an RGB solid colour, the record's own or a8.
template <class Sld>
void PutS(TJGdata& d, const Sld& s, const TOverrides& o) {
  if (o.Col == -1) {
    if (s.att.Col == 10) {
      d.S_SCol(s.Color);
    } else {
      d.S_Col(s.att.Col, 0);
    }
  } else if (o.Col == 10) {
    d.S_SCol(o.SolidRGB);
  } else {
    d.S_Col(o.Col, 0);
  }
}

// M B F, the text settings. S_Mjs gives a type outside 0..10 the drawing's
// current one; S_EntAllKept writes a text of no type 1..10 as what it was
// read as, sizes and colour of its own (type 0). A text colour override
// turns the text type into the free type 0 that carries a colour of its own.
inline void PutMBF(TJGdata& d, const TJwwEntText& t, const TOverrides& o) {
  if (o.TextCol == -1) {
    const bool numbered = 1 <= t.cn && t.cn <= 10;
    d.S_Mjs(o.kept && !numbered ? 0 : t.cn, t.mw, t.mh, t.md, t.att.Col, 0);
  } else {
    d.S_Mjs(0, t.mw, t.mh, t.md, o.TextCol, 0);
  }
  d.S_Mbs(Pick(o.TextBase, t.cc));
  d.S_Font(t.fo);
}

// The pen of an entity: the attribute commands between its layer and its
// attribute marks, by the kind's row in the kind table.
template <kinds::TPen Pen, class Rec>
void PutPen(TJGdata& d, const Rec& e, const TOverrides& o) {
  using kinds::TPen;
  if constexpr (Pen == TPen::Line) {
    PutCTW(d, e.att, o);
  } else if constexpr (Pen == TPen::Point) {
    d.S_PCol(Pick(o.Col, e.att.Col), 0);
    PutW(d, e.att, o);
  } else if constexpr (Pen == TPen::Text) {
    PutMBF(d, e, o);
  } else if constexpr (Pen == TPen::Dim) {
    // The pen from the dimension's line, the text settings from its text.
    PutCTW(d, e.lin.att, o);
    PutMBF(d, e.txt, o);
  } else {
    PutS(d, e, o);
    if constexpr (Pen == TPen::SolidW) PutW(d, e.att, o);
  }
}

// Z, then the entity command. The marks belong to the entity after them:
// when it is left out for want of a shape, S_EntAllKept takes its marks out
// again rather than give them to the next entity (S_EntAll leaves them).
template <class Write>
void PutZThen(TJGdata& d, const TJwwEntAttr& at, const TOverrides& o, Write&& write) {
  const int32_t before = d.t_MemN;
  const size_t length = d.t_Mem.size();
  d.S_Attr(at.Attr);
  const int32_t marks = d.t_MemN;
  write();
  if (!o.kept || d.t_MemN != marks || marks == before || before < 0) return;
  // The marks carry no state: dropping their lines is all it takes. The
  // visible length stays, as the block rule gave it.
  d.t_Mem.resize(static_cast<size_t>(before));
  d.t_Mem.resize(length);
  d.t_MemN = before;
}

// A dimension as the host writes one: "msg", then its line after the line's
// own layer, pen and marks, then its value after the dimension's own, the
// attribute lines inside the group (they do not end it on reading). All or
// nothing, as S_Dim.
inline void SendDimKept(TJGdata& d, const TJwwEntDim& e, const TOverrides& o) {
  const TJwwEntLine& l = e.lin;
  const TJwwEntText& t = e.txt;
  if (!DimHasShape(l.x1, l.y1, l.x2, l.y2, t.x2, t.y2)) return;
  d.SendMem(u"msg");
  PutGL(d, l.att, o);
  PutCTW(d, l.att, o);
  d.S_Attr(l.att.Attr);
  SendDimLine(d, l.x1, l.y1, l.x2, l.y2);
  PutGL(d, e.att, o);
  PutCTW(d, e.att, o);
  PutMBF(d, t, o);
  d.S_Attr(e.att.Attr);
  SendDimValue(d, l.x1, l.y1, l.x2, l.y2, t.x1, t.y1, t.x2, t.y2, t.st);
}

// One entity of a kind: layer, pen, attribute marks, then its command.
template <class Kind>
void Send(TJGdata& d, const typename Kind::Record& e, const TOverrides& o) {
  if constexpr (Kind::kCode == KIND_DIM) {
    if (o.kept) return SendDimKept(d, e, o);
  }
  PutGL(d, e.att, o);
  using Output = kinds::TOutput<Kind>;
  PutPen<Output::kPen>(d, e, o);
  PutZThen(d, e.att, o, [&] { Output::kWrite(d, e); });
}

// The lines after the last entity: the current layer group and layer.
inline void SendClosing(TJGdata& d) {
  d.S_LGrp(d.CurLGrp);
  d.S_Lay(d.CurLay);
}

// The key is polled only at every hundredth entity: it is a system call.
bool EscAt(int32_t pos);

}  // namespace entout
