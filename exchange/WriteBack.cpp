// Writing the whole model back as host commands: for each entity of the
// index its attribute commands, then its entity command. S_EntAllp also
// groups the lines of each polyline into one "pl" ... "#" block.
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "exchange/JwwGaibu.h"
#include "fields/MyFunc.h"

// The overrides of one call; -1 (for a1, a2: anything outside 0..15) keeps
// each entity's own value.
struct TJGdata::TEntOverrides {
  int32_t a1, a2, a3, a4, a5, a6, a7, a8;
};

namespace {

// Records of a kind that may be written: the count, never beyond the array,
// so a model whose index disagrees with its arrays cannot read past them.
template <auto Count, auto Arr>
int32_t UsedOf(const TJGdata& d) {
  const int64_t size = static_cast<int64_t>((d.*Arr).size());
  return static_cast<int32_t>(std::clamp<int64_t>(d.*Count, 0, size));
}

// The key is polled only at every hundredth entity: it is a system call.
bool EscAt(int32_t pos) { return pos % 100 == 0 && EscPressed(); }

int32_t Pick(int32_t a, int32_t own) { return a != -1 ? a : own; }
int32_t PickHex(int32_t a, int32_t own) { return 0 <= a && a <= 15 ? a : own; }

// The attribute letters, one helper each.

// G L
void PutGL(TJGdata& d, const TJwwEntAttr& at, int32_t a1, int32_t a2) {
  d.S_LGrp(PickHex(a1, at.LGrp));
  d.S_Lay(PickHex(a2, at.Lay));
}

// C
void PutC(TJGdata& d, const TJwwEntAttr& at, int32_t a3) {
  d.S_Col(Pick(a3, at.Col), 0);
}

// T
void PutT(TJGdata& d, const TJwwEntAttr& at, int32_t a4) {
  d.S_Ltp(Pick(a4, at.Ltp), 0);
}

// W
void PutW(TJGdata& d, const TJwwEntAttr& at, int32_t a5) {
  d.S_Wid(Pick(a5, at.Wid));
}

// C T W, the pen of the line-like kinds.
void PutCTW(TJGdata& d, const TJwwEntAttr& at, int32_t a3, int32_t a4,
            int32_t a5) {
  PutC(d, at, a3);
  PutT(d, at, a4);
  PutW(d, at, a5);
}

// P
void PutP(TJGdata& d, const TJwwEntAttr& at, int32_t a3) {
  d.S_PCol(Pick(a3, at.Col), 0);
}

// S: colour 10 stands for an RGB solid colour, the record's own or a8.
template <class Sld>
void PutS(TJGdata& d, const Sld& s, int32_t a3, int32_t a8) {
  if (a3 == -1) {
    if (s.att.Col == 10) {
      d.S_SCol(s.Color);
    } else {
      d.S_Col(s.att.Col, 0);
    }
  } else if (a3 == 10) {
    d.S_SCol(a8);
  } else {
    d.S_Col(a3, 0);
  }
}

// M B F, the text settings; a text colour override turns the text type
// into the free type 0 that carries a colour of its own.
void PutMBF(TJGdata& d, const TJwwEntText& t, int32_t a6, int32_t a7) {
  if (a6 == -1) {
    d.S_Mjs(t.cn, t.mw, t.mh, t.md, t.att.Col, 0);
  } else {
    d.S_Mjs(0, t.mw, t.mh, t.md, a6, 0);
  }
  d.S_Mbs(Pick(a7, t.cc));
  d.S_Font(t.fo);
}

// Z
void PutZ(TJGdata& d, const TJwwEntAttr& at) { d.S_Attr(at.Attr); }

// A line of some polyline: its curve number and its position in the index.
struct CurveLine {
  int32_t crv;
  int32_t pos;
};

// Stable sort by curve number in linear time: a counting sort on 16-bit
// digits, a second pass only when the numbers need more than 16 bits.
// Memory stays proportional to the lines, whatever the largest number.
void SortByCurve(std::vector<CurveLine>& v, int32_t maxCrv) {
  constexpr int kBits = 16;
  constexpr uint32_t kMask = (1u << kBits) - 1;
  const uint32_t top = static_cast<uint32_t>(maxCrv);
  std::vector<CurveLine> out(v.size());
  std::vector<size_t> start;
  for (int shift = 0; shift < 32; shift += kBits) {
    if (shift > 0 && (top >> shift) == 0) break;
    const auto digit = [shift](const CurveLine& c) {
      return (static_cast<uint32_t>(c.crv) >> shift) & kMask;
    };
    start.assign(std::min(top >> shift, kMask) + 2, 0);
    for (const CurveLine& c : v) ++start[digit(c) + 1];
    for (size_t b = 1; b < start.size(); ++b) start[b] += start[b - 1];
    for (const CurveLine& c : v) out[start[digit(c)]++] = c;
    v.swap(out);
  }
}

}  // namespace

int32_t TJGdata::EntIndexLen() const {
  return UsedOf<&TJGdata::EntN, &TJGdata::EntNo>(*this);
}

// The line at an index position; null outside the index or for another kind.
const TJwwEntLine* TJGdata::LineAt(int64_t pos) const {
  if (pos < 0 || pos >= EntIndexLen()) return nullptr;
  const TJwwEntNo e = EntNo[static_cast<size_t>(pos)];
  if (e.yn != KIND_LINE) return nullptr;
  if (e.no < 0 || e.no >= UsedOf<&TJGdata::EntLineN, &TJGdata::EntLine>(*this))
    return nullptr;
  return &EntLine[static_cast<size_t>(e.no)];
}

void TJGdata::SendEntOf(const TJwwEntNo& e, const TEntOverrides& o) {
  using Used = int32_t (*)(const TJGdata&);
  using Writer = void (*)(TJGdata&, int32_t, const TEntOverrides&);
  struct Kind {
    Used used;
    Writer send;
  };
  // Kind code to its records and writer; blocks (8) are not written back.
  static constexpr std::array<Kind, 16> kKinds{{
      {nullptr, nullptr},
      {UsedOf<&TJGdata::EntLineN, &TJGdata::EntLine>,
       [](TJGdata& d, int32_t i, const TEntOverrides& a) {
         d.SendEntLine(i, a.a1, a.a2, a.a3, a.a4, a.a5);
       }},
      {UsedOf<&TJGdata::EntCircN, &TJGdata::EntCirc>,
       [](TJGdata& d, int32_t i, const TEntOverrides& a) {
         d.SendEntCirc(i, a.a1, a.a2, a.a3, a.a4, a.a5);
       }},
      {UsedOf<&TJGdata::EntArcN, &TJGdata::EntArc>,
       [](TJGdata& d, int32_t i, const TEntOverrides& a) {
         d.SendEntArc(i, a.a1, a.a2, a.a3, a.a4, a.a5);
       }},
      {UsedOf<&TJGdata::EntTextN, &TJGdata::EntText>,
       [](TJGdata& d, int32_t i, const TEntOverrides& a) {
         d.SendEntText(i, a.a1, a.a2, a.a6, a.a7);
       }},
      {UsedOf<&TJGdata::EntPntN, &TJGdata::EntPnt>,
       [](TJGdata& d, int32_t i, const TEntOverrides& a) {
         d.SendEntPnt(i, a.a1, a.a2, a.a3, a.a5);
       }},
      {UsedOf<&TJGdata::EntMarkN, &TJGdata::EntMark>,
       [](TJGdata& d, int32_t i, const TEntOverrides& a) {
         d.SendEntMark(i, a.a1, a.a2, a.a3, a.a5);
       }},
      {UsedOf<&TJGdata::EntDimN, &TJGdata::EntDim>,
       [](TJGdata& d, int32_t i, const TEntOverrides& a) {
         d.SendEntDim(i, a.a1, a.a2, a.a3, a.a4, a.a5, a.a6, a.a7);
       }},
      {nullptr, nullptr},
      {UsedOf<&TJGdata::EntSld2N, &TJGdata::EntSld2>,
       [](TJGdata& d, int32_t i, const TEntOverrides& a) {
         d.SendEntSld2(i, a.a1, a.a2, a.a3, a.a8, a.a5);
       }},
      {UsedOf<&TJGdata::EntSld3N, &TJGdata::EntSld3>,
       [](TJGdata& d, int32_t i, const TEntOverrides& a) {
         d.SendEntSld3(i, a.a1, a.a2, a.a3, a.a8);
       }},
      {UsedOf<&TJGdata::EntSld4N, &TJGdata::EntSld4>,
       [](TJGdata& d, int32_t i, const TEntOverrides& a) {
         d.SendEntSld4(i, a.a1, a.a2, a.a3, a.a8);
       }},
      {UsedOf<&TJGdata::EntSldCN, &TJGdata::EntSldC>,
       [](TJGdata& d, int32_t i, const TEntOverrides& a) {
         d.SendEntSldC(i, a.a1, a.a2, a.a3, a.a8);
       }},
      {UsedOf<&TJGdata::EntSldEN, &TJGdata::EntSldE>,
       [](TJGdata& d, int32_t i, const TEntOverrides& a) {
         d.SendEntSldE(i, a.a1, a.a2, a.a3, a.a8, a.a5);
       }},
      {UsedOf<&TJGdata::EntSldON, &TJGdata::EntSldO>,
       [](TJGdata& d, int32_t i, const TEntOverrides& a) {
         d.SendEntSldO(i, a.a1, a.a2, a.a3, a.a8);
       }},
      {UsedOf<&TJGdata::EntSldGN, &TJGdata::EntSldG>,
       [](TJGdata& d, int32_t i, const TEntOverrides& a) {
         d.SendEntSldG(i, a.a1, a.a2, a.a3, a.a8);
       }},
  }};
  if (e.yn < 0 || e.yn >= static_cast<int32_t>(kKinds.size())) return;
  const Kind& k = kKinds[static_cast<size_t>(e.yn)];
  if (k.send == nullptr || e.no < 0 || e.no >= k.used(*this)) return;
  k.send(*this, e.no, o);
}

void TJGdata::SendClosing() {
  S_LGrp(CurLGrp);
  S_Lay(CurLay);
}

void TJGdata::S_EntAll(int32_t a1, int32_t a2, int32_t a3, int32_t a4,
                       int32_t a5, int32_t a6, int32_t a7, int32_t a8) {
  const TEntOverrides o{a1, a2, a3, a4, a5, a6, a7, a8};
  if (Zusun) SendMem(u"bz");
  const int32_t n = EntIndexLen();
  for (int32_t i = 0; i < n; ++i) {
    if (EscAt(i)) {
      StopJwwGaibu();
      break;
    }
    SendEntOf(EntNo[static_cast<size_t>(i)], o);
  }
  SendClosing();
}

void TJGdata::S_EntAllp(int32_t a1, int32_t a2, int32_t a3, int32_t a4,
                        int32_t a5, int32_t a6, int32_t a7, int32_t a8) {
  const TEntOverrides o{a1, a2, a3, a4, a5, a6, a7, a8};
  if (Zusun) SendMem(u"bz");
  bool stop = false;
  int32_t maxCrv = 0;
  int32_t crv = 0;  // no block is open in the first pass
  const int32_t n = EntIndexLen();
  for (int32_t i = 0; i < n; ++i) {
    if (EscAt(i)) {
      stop = true;
      break;
    }
    const TJwwEntNo e = EntNo[static_cast<size_t>(i)];
    if (e.yn != KIND_LINE) {
      SendEntOf(e, o);
      continue;
    }
    const TJwwEntLine* line = LineAt(i);
    if (line == nullptr) continue;
    if (line->CrvNo > 0) {
      maxCrv = std::max(maxCrv, line->CrvNo);
    } else {
      SendEntLineP(e.no, i, crv, a1, a2, a3, a4, a5);
    }
  }
  if (!stop && maxCrv > 0) SendCurves(maxCrv, o, stop);
  if (stop) StopJwwGaibu();
  SendClosing();
}

// The curves in ascending number, each line with the index position before
// the next line of its curve as look-ahead, so that its block goes on there.
// The key is polled once per curve number, also for numbers no line has.
void TJGdata::SendCurves(int32_t maxCrv, const TEntOverrides& o, bool& stop) {
  const int32_t n = EntIndexLen();
  std::vector<CurveLine> lines;
  for (int32_t i = 0; i < n; ++i) {
    const TJwwEntLine* line = LineAt(i);
    if (line != nullptr && line->CrvNo > 0) lines.push_back({line->CrvNo, i});
  }
  SortByCurve(lines, maxCrv);
  size_t k = 0;
  for (int64_t j = 1; j <= maxCrv; ++j) {
    if (EscPressed()) {
      stop = true;
      return;
    }
    int32_t crv = 0;
    for (; k < lines.size() && lines[k].crv == j; ++k) {
      const bool more = k + 1 < lines.size() && lines[k + 1].crv == j;
      const int32_t p = more ? lines[k + 1].pos - 1 : n + 1;
      const int32_t no = EntNo[static_cast<size_t>(lines[k].pos)].no;
      SendEntLineP(no, p, crv, o.a1, o.a2, o.a3, o.a4, o.a5);
    }
  }
}

void TJGdata::SendEntLineP(int32_t i, int32_t p, int32_t& crv, int32_t a1,
                           int32_t a2, int32_t a3, int32_t a4, int32_t a5) {
  const TJwwEntLine& e = EntLine[static_cast<size_t>(i)];
  PutGL(*this, e.att, a1, a2);
  PutCTW(*this, e.att, a3, a4, a5);
  if (e.CrvNo > 0 && e.CrvNo != crv) {
    S_PLineStart();
    crv = e.CrvNo;
  }
  PutZ(*this, e.att);
  S_Line(e.x1, e.y1, e.x2, e.y2);
  // The block goes on when the entry after the look-ahead position is a
  // line of the open curve.
  const TJwwEntLine* following = LineAt(static_cast<int64_t>(p) + 1);
  const bool goesOn =
      following != nullptr && crv > 0 && following->CrvNo == crv;
  if (!goesOn) {
    if (crv > 0) S_PLineEnd();
    crv = 0;
  }
}

void TJGdata::SendEntLine(int32_t i, int32_t a1, int32_t a2, int32_t a3,
                          int32_t a4, int32_t a5) {
  const TJwwEntLine& e = EntLine[static_cast<size_t>(i)];
  PutGL(*this, e.att, a1, a2);
  PutCTW(*this, e.att, a3, a4, a5);
  PutZ(*this, e.att);
  S_Line(e.x1, e.y1, e.x2, e.y2);
}

void TJGdata::SendEntCirc(int32_t i, int32_t a1, int32_t a2, int32_t a3,
                          int32_t a4, int32_t a5) {
  const TJwwEntCircle& e = EntCirc[static_cast<size_t>(i)];
  PutGL(*this, e.att, a1, a2);
  PutCTW(*this, e.att, a3, a4, a5);
  PutZ(*this, e.att);
  S_Circle(e.cx, e.cy, e.cr);
}

void TJGdata::SendEntArc(int32_t i, int32_t a1, int32_t a2, int32_t a3,
                         int32_t a4, int32_t a5) {
  const TJwwEntArc& e = EntArc[static_cast<size_t>(i)];
  PutGL(*this, e.att, a1, a2);
  PutCTW(*this, e.att, a3, a4, a5);
  PutZ(*this, e.att);
  S_Arc(e.cx, e.cy, e.cr, e.sa, e.ea, e.he, e.ka);
}

void TJGdata::SendEntText(int32_t i, int32_t a1, int32_t a2, int32_t a6,
                          int32_t a7) {
  const TJwwEntText& e = EntText[static_cast<size_t>(i)];
  PutGL(*this, e.att, a1, a2);
  PutMBF(*this, e, a6, a7);
  PutZ(*this, e.att);
  S_Text(e.no, e.x1, e.y1, e.x2, e.y2, e.st);
}

void TJGdata::SendEntPnt(int32_t i, int32_t a1, int32_t a2, int32_t a3,
                         int32_t a5) {
  const TJwwEntPnt& e = EntPnt[static_cast<size_t>(i)];
  PutGL(*this, e.att, a1, a2);
  PutP(*this, e.att, a3);
  PutW(*this, e.att, a5);
  PutZ(*this, e.att);
  S_Ten(e.px, e.py);
}

void TJGdata::SendEntMark(int32_t i, int32_t a1, int32_t a2, int32_t a3,
                          int32_t a5) {
  const TJwwEntMark& e = EntMark[static_cast<size_t>(i)];
  PutGL(*this, e.att, a1, a2);
  PutP(*this, e.att, a3);
  PutW(*this, e.att, a5);
  PutZ(*this, e.att);
  S_Mark(e.px, e.py, e.bai, e.ang, e.cod);
}

// Layer and flags from the dimension itself, the pen from its line, the
// text settings from its text.
void TJGdata::SendEntDim(int32_t i, int32_t a1, int32_t a2, int32_t a3,
                         int32_t a4, int32_t a5, int32_t a6, int32_t a7) {
  const TJwwEntDim& e = EntDim[static_cast<size_t>(i)];
  PutGL(*this, e.att, a1, a2);
  PutCTW(*this, e.lin.att, a3, a4, a5);
  PutMBF(*this, e.txt, a6, a7);
  PutZ(*this, e.att);
  S_Dim(e.lin.x1, e.lin.y1, e.lin.x2, e.lin.y2, e.txt.x1, e.txt.y1, e.txt.x2,
        e.txt.y2, e.txt.st);
}

void TJGdata::SendEntSld2(int32_t i, int32_t a1, int32_t a2, int32_t a3,
                          int32_t a8, int32_t a5) {
  const TJwwEntSld2& e = EntSld2[static_cast<size_t>(i)];
  PutGL(*this, e.att, a1, a2);
  PutS(*this, e, a3, a8);
  PutW(*this, e.att, a5);
  PutZ(*this, e.att);
  S_Solid2(e.x1, e.y1, e.x2, e.y2);
}

void TJGdata::SendEntSld3(int32_t i, int32_t a1, int32_t a2, int32_t a3,
                          int32_t a8) {
  const TJwwEntSld3& e = EntSld3[static_cast<size_t>(i)];
  PutGL(*this, e.att, a1, a2);
  PutS(*this, e, a3, a8);
  PutZ(*this, e.att);
  S_Solid3(e.x1, e.y1, e.x2, e.y2, e.x3, e.y3);
}

void TJGdata::SendEntSld4(int32_t i, int32_t a1, int32_t a2, int32_t a3,
                          int32_t a8) {
  const TJwwEntSld4& e = EntSld4[static_cast<size_t>(i)];
  PutGL(*this, e.att, a1, a2);
  PutS(*this, e, a3, a8);
  PutZ(*this, e.att);
  S_Solid4(e.x1, e.y1, e.x2, e.y2, e.x3, e.y3, e.x4, e.y4);
}

void TJGdata::SendEntSldC(int32_t i, int32_t a1, int32_t a2, int32_t a3,
                          int32_t a8) {
  const TJwwEntSldC& e = EntSldC[static_cast<size_t>(i)];
  PutGL(*this, e.att, a1, a2);
  PutS(*this, e, a3, a8);
  PutZ(*this, e.att);
  S_SolidC(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.fl);
}

void TJGdata::SendEntSldE(int32_t i, int32_t a1, int32_t a2, int32_t a3,
                          int32_t a8, int32_t a5) {
  const TJwwEntSldC& e = EntSldE[static_cast<size_t>(i)];
  PutGL(*this, e.att, a1, a2);
  PutS(*this, e, a3, a8);
  PutW(*this, e.att, a5);
  PutZ(*this, e.att);
  S_SolidD(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.fl);
}

void TJGdata::SendEntSldO(int32_t i, int32_t a1, int32_t a2, int32_t a3,
                          int32_t a8) {
  const TJwwEntSldD& e = EntSldO[static_cast<size_t>(i)];
  PutGL(*this, e.att, a1, a2);
  PutS(*this, e, a3, a8);
  PutZ(*this, e.att);
  S_SolidO(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.ri);
}

void TJGdata::SendEntSldG(int32_t i, int32_t a1, int32_t a2, int32_t a3,
                          int32_t a8) {
  const TJwwEntSldD& e = EntSldG[static_cast<size_t>(i)];
  PutGL(*this, e.att, a1, a2);
  PutS(*this, e, a3, a8);
  PutZ(*this, e.att);
  S_SolidG(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.ri);
}
