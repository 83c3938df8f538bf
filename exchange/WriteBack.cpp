// Writing the whole model back as host commands: for each entity of the
// index its attribute commands, then its entity command. S_EntAllp also
// groups the lines of each polyline into one "pl" ... "#" block; S_EntAllKept
// writes every entity so that it reads back as it was read.
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <tuple>
#include <utility>
#include <vector>

#include <linecolor/exchange/JwwGaibu.h>
#include <linecolor/exchange/JwwKinds.h>
#include <linecolor/fields/MyFunc.h>
#include "exchange/AnswerFile.h"
#include "exchange/KindOutput.h"
#include "exchange/ModelView.h"
#include "exchange/Shape.h"
#include "fields/Escape.h"

namespace {

// The overrides of one call; -1 (for a1, a2: anything outside 0..15) keeps
// each entity's own value. kept: the forms of S_EntAllKept.
struct TEntOverrides {
  int32_t a1, a2, a3, a4, a5, a6, a7, a8;
  bool kept = false;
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
void PutC(TJGdata& d, const TJwwEntAttr& at, int32_t a3) { d.S_Col(Pick(a3, at.Col), 0); }

// T
void PutT(TJGdata& d, const TJwwEntAttr& at, int32_t a4) { d.S_Ltp(Pick(a4, at.Ltp), 0); }

// W
void PutW(TJGdata& d, const TJwwEntAttr& at, int32_t a5) { d.S_Wid(Pick(a5, at.Wid)); }

// C T W, the pen of the line-like kinds.
void PutCTW(TJGdata& d, const TJwwEntAttr& at, int32_t a3, int32_t a4, int32_t a5) {
  PutC(d, at, a3);
  PutT(d, at, a4);
  PutW(d, at, a5);
}

// P
void PutP(TJGdata& d, const TJwwEntAttr& at, int32_t a3) { d.S_PCol(Pick(a3, at.Col), 0); }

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

// The text type t is written with. S_Mjs gives a type outside 0..10 the
// drawing's current one; S_EntAllKept writes a text of no type 1..10 as
// what it was read as, sizes and colour of its own (type 0).
int32_t TextTypeOf(const TJwwEntText& t, const TEntOverrides& o) {
  const bool numbered = 1 <= t.cn && t.cn <= 10;
  return o.kept && !numbered ? 0 : t.cn;
}

// M B F, the text settings; a text colour override turns the text type
// into the free type 0 that carries a colour of its own.
void PutMBF(TJGdata& d, const TJwwEntText& t, const TEntOverrides& o) {
  if (o.a6 == -1) {
    d.S_Mjs(TextTypeOf(t, o), t.mw, t.mh, t.md, t.att.Col, 0);
  } else {
    d.S_Mjs(0, t.mw, t.mh, t.md, o.a6, 0);
  }
  d.S_Mbs(Pick(o.a7, t.cc));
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
    PutMBF(d, e, o);
  } else if constexpr (Pen == TPen::Dim) {
    // The pen from the dimension's line, the text settings from its text.
    PutCTW(d, e.lin.att, o.a3, o.a4, o.a5);
    PutMBF(d, e.txt, o);
  } else {
    PutS(d, e, o.a3, o.a8);
    if constexpr (Pen == TPen::SolidW) PutW(d, e.att, o.a5);
  }
}

// Z
void PutZ(TJGdata& d, const TJwwEntAttr& at) { d.S_Attr(at.Attr); }

// Z, then the entity command. The marks belong to the entity after them:
// when it is left out for want of a shape, S_EntAllKept takes its marks out
// again rather than give them to the next entity (S_EntAll leaves them).
template <class Write>
void PutZThen(TJGdata& d, const TJwwEntAttr& at, const TEntOverrides& o, Write&& write) {
  const int32_t before = d.t_MemN;
  const size_t length = d.t_Mem.size();
  PutZ(d, at);
  const int32_t marks = d.t_MemN;
  write();
  if (!o.kept || d.t_MemN != marks || marks == before || before < 0) return;
  // The marks carry no state: dropping their lines is all it takes. The
  // visible length stays, as the block rule gave it.
  d.t_Mem.resize(static_cast<size_t>(before));
  d.t_Mem.resize(length);
  d.t_MemN = before;
}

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

// The entity index and the lines it refers to. Writing changes neither, so
// a walk takes them once.
class TIndexView {
 public:
  explicit TIndexView(const TModelView& m)
      : model_(m), entries_(m.entries), lines_(m.Of<kinds::Line>()) {}

  int32_t size() const { return static_cast<int32_t>(entries_.size()); }
  bool Has(int32_t pos) const { return pos < size(); }
  TJwwEntNo operator[](int32_t pos) const { return entries_[static_cast<size_t>(pos)]; }
  const TModelView& Model() const { return model_; }

  // The line at an index position; null outside the index, for another
  // kind, or for an entry past the lines.
  const TJwwEntLine* LineAt(int64_t pos) const {
    if (pos < 0 || pos >= size()) return nullptr;
    const TJwwEntNo e = entries_[static_cast<size_t>(pos)];
    if (e.yn != KIND_LINE || e.no < 0 || static_cast<size_t>(e.no) >= lines_.size()) return nullptr;
    return &lines_[static_cast<size_t>(e.no)];
  }
  // The polyline number of the line at pos (below size()); 0 for anything
  // that is no line of a polyline.
  int32_t CurveAt(int32_t pos) const {
    const TJwwEntNo e = entries_[static_cast<size_t>(pos)];
    if (e.yn != KIND_LINE || static_cast<uint32_t>(e.no) >= lines_.size()) return 0;
    return std::max(lines_[static_cast<size_t>(e.no)].CrvNo, 0);
  }

 private:
  const TModelView& model_;
  std::span<const TJwwEntNo> entries_;
  std::span<const TJwwEntLine> lines_;
};

// The index of a model still being read: the room reserved for it, of which
// has(pos) tells whether entry pos has been read, waiting for it if need be.
class TGrowingIndex {
 public:
  TGrowingIndex(const TModelView& m, const std::function<bool(int32_t)>& has)
      : room_(m), has_(has) {}

  bool Has(int32_t pos) const { return has_(pos); }
  TJwwEntNo operator[](int32_t pos) const { return room_[pos]; }
  const TModelView& Model() const { return room_.Model(); }
  const TJwwEntLine* LineAt(int64_t pos) const {
    return pos >= 0 && pos < room_.size() && has_(static_cast<int32_t>(pos)) ? room_.LineAt(pos)
                                                                             : nullptr;
  }

 private:
  TIndexView room_;
  const std::function<bool(int32_t)>& has_;
};

// A dimension as the host writes one: "msg", then its line after the line's
// own layer, pen and marks, then its value after the dimension's own, the
// attribute lines inside the group (they do not end it on reading). All or
// nothing, as S_Dim; a blank value is the measured length, as there.
void SendDimKept(TJGdata& d, const TJwwEntDim& e, const TEntOverrides& o) {
  const TJwwEntLine& l = e.lin;
  const TJwwEntText& t = e.txt;
  if (!shape::Apart({l.x1, l.y1}, {l.x2, l.y2}) || !shape::HasDirection(t.x2, t.y2)) return;
  d.SendMem(u"msg");
  PutGL(d, l.att, o.a1, o.a2);
  PutCTW(d, l.att, o.a3, o.a4, o.a5);
  PutZ(d, l.att);
  kinds::WriteLine(d, l);
  PutGL(d, e.att, o.a1, o.a2);
  PutCTW(d, e.att, o.a3, o.a4, o.a5);
  PutMBF(d, t, o);
  PutZ(d, e.att);
  const bool measured = shape::IsBlank(t.st);
  d.S_Text(TJwwEntDim::kTextCode, t.x1, t.y1, t.x2, t.y2,
           measured ? FloatToStrS(shape::MeasuredLength({l.x1, l.y1}, {l.x2, l.y2})) : t.st);
}

// One entity of a kind: layer, pen, attribute marks, then its command.
template <class Kind>
void SendOfKind(TJGdata& d, const TModelView& m, int32_t no, const TEntOverrides& o) {
  const auto recs = m.Of<Kind>();
  if (no < 0 || static_cast<size_t>(no) >= recs.size()) return;
  const auto& e = recs[static_cast<size_t>(no)];
  if constexpr (Kind::kCode == KIND_DIM) {
    if (o.kept) return SendDimKept(d, e, o);
  }
  PutGL(d, e.att, o.a1, o.a2);
  using Output = kinds::TOutput<Kind>;
  PutPen<Output::kPen>(d, e, o);
  PutZThen(d, e.att, o, [&] { Output::kWrite(d, e); });
}

using TSender = void (*)(TJGdata&, const TModelView&, int32_t, const TEntOverrides&);
using TSenders = std::array<TSender, 16>;

// Kind code to its writer; null for the codes that are not written back:
// every code outside 1..15, and blocks unless every kind is.
template <bool EveryKind>
constexpr TSenders MakeSenders() {
  TSenders senders{};
  kinds::ForEachKind([&](auto k) {
    using Kind = decltype(k);
    if constexpr (EveryKind || kinds::TOutput<Kind>::kInEntAll)
      senders[static_cast<size_t>(Kind::kCode)] = &SendOfKind<Kind>;
  });
  return senders;
}

void SendEntOf(TJGdata& d, const TModelView& m, const TJwwEntNo& e, const TEntOverrides& o) {
  static constexpr TSenders kEntAll = MakeSenders<false>();
  static constexpr TSenders kKept = MakeSenders<true>();
  const TSenders& senders = o.kept ? kKept : kEntAll;
  if (e.yn < 0 || e.yn >= static_cast<int32_t>(senders.size())) return;
  const TSender send = senders[static_cast<size_t>(e.yn)];
  if (send != nullptr) send(d, m, e.no, o);
}

void SendClosing(TJGdata& d) {
  d.S_LGrp(d.CurLGrp);
  d.S_Lay(d.CurLay);
}

// A line of S_EntAllp: as any line, with its polyline block opened before
// its attribute marks and closed after it unless the entry after the
// look-ahead position p is a line of the same curve.
void SendLineP(TJGdata& d, const TIndexView& index, const TJwwEntLine& e, int32_t p, int32_t& crv,
               const TEntOverrides& o) {
  PutGL(d, e.att, o.a1, o.a2);
  PutPen<kinds::TPen::Line>(d, e, o);
  if (e.CrvNo > 0 && e.CrvNo != crv) {
    d.S_PLineStart();
    crv = e.CrvNo;
  }
  PutZ(d, e.att);
  kinds::WriteLine(d, e);
  const TJwwEntLine* following = index.LineAt(static_cast<int64_t>(p) + 1);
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
bool SendCurves(TJGdata& d, const TIndexView& index, int32_t maxCrv, const TEntOverrides& o) {
  const int32_t n = index.size();
  std::vector<CurveLine> lines;
  for (int32_t i = 0; i < n; ++i) {
    const TJwwEntLine* line = index.LineAt(i);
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
      SendLineP(d, index, *lines[k].line, p, crv, o);
    }
  }
  return true;
}

// The pen a line is written with, overrides applied. Any attribute line
// ends a polyline on reading, so the lines of one share it.
struct TLinePen {
  int32_t lgrp, lay, col, ltp, wid;
  bool operator==(const TLinePen&) const = default;
};

TLinePen PenOf(const TJwwEntAttr& at, const TEntOverrides& o) {
  return {PickHex(o.a1, at.LGrp), PickHex(o.a2, at.Lay), Pick(o.a3, at.Col), Pick(o.a4, at.Ltp),
          Pick(o.a5, at.Wid)};
}

// One polyline as one "pl" ... "#" block: the layer and pen of its first line
// before "pl", each line's marks before it. eachLine(f) calls f with its
// lines in order, and its result is returned. A line of another pen (a
// model built in code) closes the block and opens the next after its own
// attribute lines, which would end the block on reading anyway.
template <class EachLine>
int32_t SendPolyline(TJGdata& d, EachLine&& eachLine, const TEntOverrides& o) {
  std::optional<TLinePen> pen;
  const int32_t result = eachLine([&](const TJwwEntLine& line) {
    const TLinePen p = PenOf(line.att, o);
    if (pen != p) {
      if (pen) d.S_PLineEnd();
      PutGL(d, line.att, o.a1, o.a2);
      PutCTW(d, line.att, o.a3, o.a4, o.a5);
      d.S_PLineStart();
      pen = p;
    }
    PutZThen(d, line.att, o, [&] { kinds::WriteLine(d, line); });
  });
  if (pen) d.S_PLineEnd();
  return result;
}

// f(line) for each line of polyline crv in the run of its lines from pos;
// the position after the run.
template <class Index, class F>
int32_t ForEachInRun(const Index& index, int32_t crv, int32_t pos, F&& f) {
  int32_t p = pos;
  for (const TJwwEntLine* line; (line = index.LineAt(p)) != nullptr && line->CrvNo == crv; ++p)
    f(*line);
  return p;
}

// Where the lines of each polyline stand in the index. As the host writes
// them, and so as the reader numbers them, the lines of a polyline follow
// one another and the numbers rise from one polyline to the next: then a
// polyline is the run of its lines from its first. A model whose numbers
// were set otherwise (by hand) has the lines of each number gathered.
class TCurves {
 public:
  explicit TCurves(const TIndexView& index) : index_(index) {
    if (!InRuns()) Gather();
  }

  // f(line) for each line of the polyline crv, in index order, when pos
  // holds its first line; nothing at a later one, written with the first.
  // Returns the position after the run of lines it went through from pos:
  // those after pos need no visit.
  template <class F>
  int32_t ForEachLineFrom(int32_t crv, int32_t pos, F&& f) const {
    if (!gathered_) return ForEachInRun(index_, crv, pos, f);
    auto it = std::lower_bound(lines_.begin(), lines_.end(), crv,
                               [](const CurveLine& c, int32_t v) { return c.crv < v; });
    if (it != lines_.end() && it->pos == pos) {
      for (; it != lines_.end() && it->crv == crv; ++it) f(*it->line);
    }
    return pos + 1;
  }
  bool Broken() const { return false; }

 private:
  // Each run of lines of one number has a number above every earlier one.
  bool InRuns() const {
    int32_t prev = 0, top = 0;
    for (int32_t i = 0; i < index_.size(); ++i) {
      const int32_t crv = index_.CurveAt(i);
      if (crv != prev && crv != 0) {
        if (crv <= top) return false;
        top = crv;
      }
      prev = crv;
    }
    return true;
  }

  void Gather() {
    int32_t top = 0;
    for (int32_t i = 0; i < index_.size(); ++i) {
      const TJwwEntLine* line = index_.LineAt(i);
      if (line == nullptr || line->CrvNo <= 0) continue;
      lines_.push_back({line->CrvNo, i, line});
      top = std::max(top, line->CrvNo);
    }
    SortByCurve(lines_, top);
    gathered_ = true;
  }

  const TIndexView& index_;
  bool gathered_ = false;
  std::vector<CurveLine> lines_;  // when gathered: by number, then position
};

// The polylines of a model still being read. The reader numbers them
// upwards and gives each its lines in one run, so a polyline is the run from
// its first line. Broken() once a number does not rise (the numbers wrapped
// round), after which the walk cannot go on.
class TRisingCurves {
 public:
  explicit TRisingCurves(const TGrowingIndex& index) : index_(index) {}

  template <class F>
  int32_t ForEachLineFrom(int32_t crv, int32_t pos, F&& f) {
    if (crv <= top_) {
      broken_ = true;
      return pos + 1;
    }
    top_ = crv;
    return ForEachInRun(index_, crv, pos, f);
  }
  bool Broken() const { return broken_; }

 private:
  const TGrowingIndex& index_;
  int32_t top_ = 0;
  bool broken_ = false;
};

// S_EntAllKept's walk; between() comes between two entities, and stops the
// walk (the closing lines still written) when it answers false.
template <class Index, class Curves, class Between>
TJGdata::TWriteBack WriteKept(TJGdata& d, const Index& index, Curves& curves,
                              const TEntOverrides& o, Between&& between) {
  if (d.Zusun) d.SendMem(u"bz");
  TJGdata::TWriteBack result = TJGdata::TWriteBack::Written;
  int32_t done = 0;  // the positions below were written with an earlier one
  for (int32_t i = 0; index.Has(i); ++i) {
    if (EscAt(i)) {
      d.StopJwwGaibu();
      result = TJGdata::TWriteBack::Escaped;
      break;
    }
    if (i < done) continue;
    if (!between()) break;
    const TJwwEntLine* line = index.LineAt(i);
    if (line != nullptr && line->CrvNo > 0) {
      done = SendPolyline(
          d, [&](auto&& f) { return curves.ForEachLineFrom(line->CrvNo, i, f); }, o);
      if (curves.Broken()) break;
    } else {
      SendEntOf(d, index.Model(), index[i], o);
    }
  }
  SendClosing(d);
  return result;
}

// The same over the whole model.
template <class Between>
TJGdata::TWriteBack WriteKept(TJGdata& d, const TEntOverrides& o, Between&& between) {
  const TModelView m = TModelView::InUse(d);
  const TIndexView index(m);
  const TCurves curves(index);
  return WriteKept(d, index, curves, o, between);
}

}  // namespace

TJGdata::TWriteBack TJGdata::S_EntAll(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5,
                                      int32_t a6, int32_t a7, int32_t a8) {
  const TEntOverrides o{a1, a2, a3, a4, a5, a6, a7, a8};
  if (Zusun) SendMem(u"bz");
  TWriteBack result = TWriteBack::Written;
  const TModelView m = TModelView::InUse(*this);
  const TIndexView index(m);
  for (int32_t i = 0; i < index.size(); ++i) {
    if (EscAt(i)) {
      StopJwwGaibu();
      result = TWriteBack::Escaped;
      break;
    }
    SendEntOf(*this, m, index[i], o);
  }
  SendClosing(*this);
  return result;
}

TJGdata::TWriteBack TJGdata::S_EntAllp(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5,
                                       int32_t a6, int32_t a7, int32_t a8) {
  const TEntOverrides o{a1, a2, a3, a4, a5, a6, a7, a8};
  if (Zusun) SendMem(u"bz");
  bool stop = false;
  int32_t maxCrv = 0;
  int32_t crv = 0;  // no block is open in the first pass
  const TModelView m = TModelView::InUse(*this);
  const TIndexView index(m);
  for (int32_t i = 0; i < index.size(); ++i) {
    if (EscAt(i)) {
      stop = true;
      break;
    }
    const TJwwEntNo e = index[i];
    if (e.yn != KIND_LINE) {
      SendEntOf(*this, m, e, o);
      continue;
    }
    const TJwwEntLine* line = index.LineAt(i);
    if (line == nullptr) continue;
    if (line->CrvNo > 0) {
      maxCrv = std::max(maxCrv, line->CrvNo);
    } else {
      SendLineP(*this, index, *line, i, crv, o);
    }
  }
  if (!stop && maxCrv > 0) stop = !SendCurves(*this, index, maxCrv, o);
  if (stop) StopJwwGaibu();
  SendClosing(*this);
  return stop ? TWriteBack::Escaped : TWriteBack::Written;
}

TJGdata::TWriteBack WriteBackKept(TJGdata& d, const std::function<bool()>& between) {
  const TEntOverrides o{-1, -1, -1, -1, -1, -1, -1, 0, true};
  return WriteKept(d, o, between);
}

std::optional<TJGdata::TWriteBack> WriteBackKeptAsRead(TJGdata& out, const TModelView& m,
                                                       const std::function<bool(int32_t)>& has,
                                                       const std::function<bool()>& between) {
  const TEntOverrides o{-1, -1, -1, -1, -1, -1, -1, 0, true};
  const TGrowingIndex index(m, has);
  TRisingCurves curves(index);
  const TJGdata::TWriteBack result = WriteKept(out, index, curves, o, between);
  if (curves.Broken()) return std::nullopt;
  return result;
}

TJGdata::TWriteBack TJGdata::S_EntAllKept(int32_t a1, int32_t a2, int32_t a3, int32_t a4,
                                          int32_t a5, int32_t a6, int32_t a7, int32_t a8) {
  const TEntOverrides o{a1, a2, a3, a4, a5, a6, a7, a8, true};
  return WriteKept(*this, o, [] { return true; });
}
