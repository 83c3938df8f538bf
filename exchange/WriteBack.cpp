// Writing the whole model back as host commands: for each entity of the
// index its attribute commands, then its entity command. S_EntAllp also
// groups the lines of each polyline into one "pl" ... "#" block.
#include <algorithm>
#include <array>
#include <cstdint>
#include <tuple>
#include <utility>
#include <vector>

#include <linecolor/exchange/JwwGaibu.h>
#include <linecolor/exchange/JwwKinds.h>
#include <linecolor/fields/MyFunc.h>

namespace {

// The overrides of one call; -1 (for a1, a2: anything outside 0..15) keeps
// each entity's own value.
struct TEntOverrides {
  int32_t a1, a2, a3, a4, a5, a6, a7, a8;
};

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

// The pen of an entity: the attribute commands between its layer and its
// attribute marks, by the kind's row in the kind table.
template <kinds::TPen Pen, class Rec>
void PutPen(TJGdata& d, const Rec& e, const TEntOverrides& o) {
  using kinds::TPen;
  if constexpr (Pen == TPen::Line) {
    PutCTW(d, e.att, o.a3, o.a4, o.a5);
  } else if constexpr (Pen == TPen::Point) {
    PutP(d, e.att, o.a3);
    PutW(d, e.att, o.a5);
  } else if constexpr (Pen == TPen::Text) {
    PutMBF(d, e, o.a6, o.a7);
  } else if constexpr (Pen == TPen::Dim) {
    // The pen from the dimension's line, the text settings from its text.
    PutCTW(d, e.lin.att, o.a3, o.a4, o.a5);
    PutMBF(d, e.txt, o.a6, o.a7);
  } else {
    PutS(d, e, o.a3, o.a8);
    if constexpr (Pen == TPen::SolidW) PutW(d, e.att, o.a5);
  }
}

// Z
void PutZ(TJGdata& d, const TJwwEntAttr& at) { d.S_Attr(at.Attr); }

// A line of some polyline: its curve number, its position in the index and
// the record.
struct CurveLine {
  int32_t crv;
  int32_t pos;
  const TJwwEntLine* line;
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


// Length of the entity index in use.
int32_t IndexLen(const TJGdata& d) {
  return static_cast<int32_t>(kinds::Used(d.EntN, d.EntNo));
}

// The line at an index position; null outside the index or for another kind.
const TJwwEntLine* LineAt(const TJGdata& d, int64_t pos) {
  if (pos < 0 || pos >= IndexLen(d)) return nullptr;
  const TJwwEntNo e = d.EntNo[static_cast<size_t>(pos)];
  if (e.yn != KIND_LINE) return nullptr;
  const auto lines = kinds::InUse<kinds::Line>(d);
  if (e.no < 0 || static_cast<size_t>(e.no) >= lines.size()) return nullptr;
  return &lines[static_cast<size_t>(e.no)];
}

// One entity of a kind: layer, pen, attribute marks, then its command.
template <class Kind>
void SendOfKind(TJGdata& d, int32_t no, const TEntOverrides& o) {
  const auto recs = kinds::InUse<Kind>(std::as_const(d));
  if (no < 0 || static_cast<size_t>(no) >= recs.size()) return;
  const auto& e = recs[static_cast<size_t>(no)];
  PutGL(d, e.att, o.a1, o.a2);
  PutPen<Kind::kPen>(d, e, o);
  PutZ(d, e.att);
  Kind::kWrite(d, e);
}

using TSender = void (*)(TJGdata&, int32_t, const TEntOverrides&);

// Kind code to its writer; null for the codes that are not written back.
constexpr std::array<TSender, 16> MakeSenders() {
  std::array<TSender, 16> senders{};
  kinds::ForEachKind([&](auto k) {
    using Kind = decltype(k);
    if constexpr (Kind::kWrittenBack) senders[static_cast<size_t>(Kind::kCode)] = &SendOfKind<Kind>;
  });
  return senders;
}

void SendEntOf(TJGdata& d, const TJwwEntNo& e, const TEntOverrides& o) {
  static constexpr std::array<TSender, 16> kSenders = MakeSenders();
  if (e.yn < 0 || e.yn >= static_cast<int32_t>(kSenders.size())) return;
  const TSender send = kSenders[static_cast<size_t>(e.yn)];
  if (send != nullptr) send(d, e.no, o);
}

void SendClosing(TJGdata& d) {
  d.S_LGrp(d.CurLGrp);
  d.S_Lay(d.CurLay);
}

// A line of S_EntAllp: as any line, with its polyline block opened before
// its attribute marks and closed after it unless the entry after the
// look-ahead position p is a line of the same curve.
void SendLineP(TJGdata& d, const TJwwEntLine& e, int32_t p, int32_t& crv,
               const TEntOverrides& o) {
  PutGL(d, e.att, o.a1, o.a2);
  PutPen<kinds::TPen::Line>(d, e, o);
  if (e.CrvNo > 0 && e.CrvNo != crv) {
    d.S_PLineStart();
    crv = e.CrvNo;
  }
  PutZ(d, e.att);
  kinds::WriteLine(d, e);
  const TJwwEntLine* following = LineAt(d, static_cast<int64_t>(p) + 1);
  const bool goesOn = following != nullptr && crv > 0 && following->CrvNo == crv;
  if (!goesOn) {
    if (crv > 0) d.S_PLineEnd();
    crv = 0;
  }
}

// The curves in ascending number, each line with the index position before
// the next line of its curve as look-ahead, so that its block goes on there.
// The key is polled once per curve number, also for numbers no line has.
// False when Escape stopped it.
bool SendCurves(TJGdata& d, int32_t maxCrv, const TEntOverrides& o) {
  const int32_t n = IndexLen(d);
  std::vector<CurveLine> lines;
  for (int32_t i = 0; i < n; ++i) {
    const TJwwEntLine* line = LineAt(d, i);
    if (line != nullptr && line->CrvNo > 0) lines.push_back({line->CrvNo, i, line});
  }
  SortByCurve(lines, maxCrv);
  size_t k = 0;
  for (int64_t j = 1; j <= maxCrv; ++j) {
    if (EscPressed()) return false;
    int32_t crv = 0;
    for (; k < lines.size() && lines[k].crv == j; ++k) {
      const bool more = k + 1 < lines.size() && lines[k + 1].crv == j;
      const int32_t p = more ? lines[k + 1].pos - 1 : n + 1;
      SendLineP(d, *lines[k].line, p, crv, o);
    }
  }
  return true;
}

}  // namespace

void TJGdata::S_EntAll(int32_t a1, int32_t a2, int32_t a3, int32_t a4,
                       int32_t a5, int32_t a6, int32_t a7, int32_t a8) {
  const TEntOverrides o{a1, a2, a3, a4, a5, a6, a7, a8};
  if (Zusun) SendMem(u"bz");
  const int32_t n = IndexLen(*this);
  for (int32_t i = 0; i < n; ++i) {
    if (EscAt(i)) {
      StopJwwGaibu();
      break;
    }
    SendEntOf(*this, EntNo[static_cast<size_t>(i)], o);
  }
  SendClosing(*this);
}

void TJGdata::S_EntAllp(int32_t a1, int32_t a2, int32_t a3, int32_t a4,
                        int32_t a5, int32_t a6, int32_t a7, int32_t a8) {
  const TEntOverrides o{a1, a2, a3, a4, a5, a6, a7, a8};
  if (Zusun) SendMem(u"bz");
  bool stop = false;
  int32_t maxCrv = 0;
  int32_t crv = 0;  // no block is open in the first pass
  const int32_t n = IndexLen(*this);
  for (int32_t i = 0; i < n; ++i) {
    if (EscAt(i)) {
      stop = true;
      break;
    }
    const TJwwEntNo e = EntNo[static_cast<size_t>(i)];
    if (e.yn != KIND_LINE) {
      SendEntOf(*this, e, o);
      continue;
    }
    const TJwwEntLine* line = LineAt(*this, i);
    if (line == nullptr) continue;
    if (line->CrvNo > 0) {
      maxCrv = std::max(maxCrv, line->CrvNo);
    } else {
      SendLineP(*this, *line, i, crv, o);
    }
  }
  if (!stop && maxCrv > 0) stop = !SendCurves(*this, maxCrv, o);
  if (stop) StopJwwGaibu();
  SendClosing(*this);
}
