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
#include "exchange/EntityOutput.h"
#include "exchange/KeptWriter.h"
#include "exchange/KindOutput.h"
#include "fields/Escape.h"

namespace {

using entout::TOverrides;

// The record of index entry e, typed by its kind, to f; nothing for an
// entry of no kind or past its array.
template <class F>
void ForRecordAt(TJGdata& d, TJwwEntNo e, F&& f) {
  kinds::ForEachKind([&](auto k) {
    using Kind = decltype(k);
    if (e.yn != Kind::kCode) return;
    const auto recs = kinds::InUse<Kind>(d);
    if (e.no >= 0 && static_cast<size_t>(e.no) < recs.size()) f(k, recs[static_cast<size_t>(e.no)]);
  });
}

// An entity of S_EntAll and S_EntAllp, which leave block insertions out.
void SendEntOf(TJGdata& d, TJwwEntNo e, const TOverrides& o) {
  ForRecordAt(d, e, [&](auto kind, const auto& r) {
    using Kind = decltype(kind);
    if constexpr (kinds::TOutput<Kind>::kInEntAll) entout::Send<Kind>(d, r, o);
  });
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
  explicit TIndexView(const TJGdata& d)
      : entries_(d.EntNo.data(), kinds::Used(d.EntN, d.EntNo)),
        lines_(kinds::InUse<kinds::Line>(d)) {}

  int32_t size() const { return static_cast<int32_t>(entries_.size()); }
  TJwwEntNo operator[](int32_t pos) const { return entries_[static_cast<size_t>(pos)]; }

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
    const TJwwEntLine* line = LineAt(pos);
    return line != nullptr ? std::max(line->CrvNo, 0) : 0;
  }

 private:
  std::span<const TJwwEntNo> entries_;
  std::span<const TJwwEntLine> lines_;
};

// A line of S_EntAllp: as any line, with its polyline block opened before
// its attribute marks and closed after it unless the entry after the
// look-ahead position p is a line of the same curve.
void SendLineP(TJGdata& d, const TIndexView& index, const TJwwEntLine& e, int32_t p, int32_t& crv,
               const TOverrides& o) {
  entout::PutGL(d, e.att, o);
  entout::PutCTW(d, e.att, o);
  if (e.CrvNo > 0 && e.CrvNo != crv) {
    d.S_PLineStart();
    crv = e.CrvNo;
  }
  d.S_Attr(e.att.Attr);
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
bool SendCurves(TJGdata& d, const TIndexView& index, int32_t maxCrv, const TOverrides& o) {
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
    if (!gathered_) {
      int32_t p = pos;
      for (const TJwwEntLine* line; (line = index_.LineAt(p)) != nullptr && line->CrvNo == crv; ++p)
        f(*line);
      return p;
    }
    auto it = std::lower_bound(lines_.begin(), lines_.end(), crv,
                               [](const CurveLine& c, int32_t v) { return c.crv < v; });
    if (it != lines_.end() && it->pos == pos) {
      for (; it != lines_.end() && it->crv == crv; ++it) f(*it->line);
    }
    return pos + 1;
  }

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

}  // namespace

bool entout::EscAt(int32_t pos) { return pos % 100 == 0 && EscPressed(); }

namespace {

// The eight numbers of the write-back calls, by name.
linecolor::TOverrides Named(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6,
                            int32_t a7, int32_t a8) {
  return {a1, a2, a3, a4, a5, a6, a7, a8};
}

}  // namespace

TJGdata::TWriteBack TJGdata::S_EntAll(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5,
                                      int32_t a6, int32_t a7, int32_t a8) {
  return S_EntAll(Named(a1, a2, a3, a4, a5, a6, a7, a8));
}

TJGdata::TWriteBack TJGdata::S_EntAll(const linecolor::TOverrides& named) {
  const TOverrides o{named};
  if (Zusun) SendMem(u"bz");
  TWriteBack result = TWriteBack::Written;
  const TIndexView index(*this);
  for (int32_t i = 0; i < index.size(); ++i) {
    if (entout::EscAt(i)) {
      StopJwwGaibu();
      result = TWriteBack::Escaped;
      break;
    }
    SendEntOf(*this, index[i], o);
  }
  entout::SendClosing(*this);
  return result;
}

TJGdata::TWriteBack TJGdata::S_EntAllp(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5,
                                       int32_t a6, int32_t a7, int32_t a8) {
  return S_EntAllp(Named(a1, a2, a3, a4, a5, a6, a7, a8));
}

TJGdata::TWriteBack TJGdata::S_EntAllp(const linecolor::TOverrides& named) {
  const TOverrides o{named};
  if (Zusun) SendMem(u"bz");
  bool stop = false;
  int32_t maxCrv = 0;
  int32_t crv = 0;  // no block is open in the first pass
  const TIndexView index(*this);
  for (int32_t i = 0; i < index.size(); ++i) {
    if (entout::EscAt(i)) {
      stop = true;
      break;
    }
    const TJwwEntNo e = index[i];
    if (e.yn != KIND_LINE) {
      SendEntOf(*this, e, o);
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
  entout::SendClosing(*this);
  return stop ? TWriteBack::Escaped : TWriteBack::Written;
}

// The model's records to the kept writer in index order, each polyline's
// lines given together at the place of its first. The key is polled at
// every hundredth index position, as S_EntAll polls it.
TJGdata::TWriteBack TJGdata::S_EntAllKept(int32_t a1, int32_t a2, int32_t a3, int32_t a4,
                                          int32_t a5, int32_t a6, int32_t a7, int32_t a8) {
  return S_EntAllKept(Named(a1, a2, a3, a4, a5, a6, a7, a8));
}

TJGdata::TWriteBack TJGdata::S_EntAllKept(const linecolor::TOverrides& named) {
  TKeptWriter writer(*this, TOverrides{named, true});
  writer.Begin();
  const TIndexView index(*this);
  const TCurves curves(index);
  TWriteBack result = TWriteBack::Written;
  int32_t done = 0;  // the positions below were written with an earlier one
  for (int32_t i = 0; i < index.size(); ++i) {
    if (entout::EscAt(i)) {
      writer.Abandon();
      result = TWriteBack::Escaped;
      break;
    }
    if (i < done) continue;
    const TJwwEntLine* line = index.LineAt(i);
    if (line != nullptr && line->CrvNo > 0) {
      done = curves.ForEachLineFrom(line->CrvNo, i,
                                    [&](const TJwwEntLine& l) { writer.Put<kinds::Line>(l); });
    } else {
      ForRecordAt(*this, index[i],
                  [&](auto kind, const auto& r) { writer.Put<decltype(kind)>(r); });
    }
  }
  writer.End();
  return result;
}
