// The write-back that keeps every entity as it was read, one record at a
// time: S_EntAllKept feeds it the records of a model, AnswerTempFile the
// records of the file as they are read. The same records in the same order
// give the same lines.
#pragma once

#include <cstdint>
#include <optional>

#include <linecolor/exchange/JwwGaibu.h>
#include <linecolor/exchange/JwwKinds.h>
#include "exchange/EntityOutput.h"
#include "exchange/Settings.h"

class TKeptWriter {
 public:
  TKeptWriter(TJGdata& d, const entout::TOverrides& o) : d_(d), o_(o) {}

  // Before the first entity: "bz" when the drawing has dimensions on.
  void Begin() {
    if (d_.Zusun) d_.SendMem(u"bz");
  }

  // One entity. The lines of a polyline given one after another (a line
  // whose CrvNo is that of the line before) form one "pl" ... "#" block.
  template <class Kind>
  void Put(const typename Kind::Record& r) {
    if constexpr (Kind::kCode == KIND_LINE) {
      if (r.CrvNo > 0) return PutPolylineLine(r);
    }
    ClosePolyline();
    entout::Send<Kind>(d_, r, o_);
  }

  // After the last entity: the open polyline closed, then the current layer
  // group and layer.
  void End() {
    ClosePolyline();
    entout::SendClosing(d_);
  }

  // The answer was given up (Escape): the buffer is emptied, and no open
  // polyline is closed in it.
  void Abandon() {
    d_.StopJwwGaibu();
    pen_.reset();
  }

 private:
  // The pen a line is written with, overrides applied, as the attribute
  // commands write it: a width is part of it only where width lines are
  // written. Any attribute line ends a polyline on reading, so the lines of
  // one share it.
  struct TLinePen {
    int32_t crv, lgrp, lay, col, ltp, wid;
    bool operator==(const TLinePen&) const = default;
  };
  TLinePen PenOf(const TJwwEntLine& l) const {
    using entout::Pick;
    using entout::PickHex;
    const int32_t wid = d_.WidF ? settings::Width(d_, Pick(o_.Wid, l.att.Wid)) : 0;
    return {l.CrvNo,
            PickHex(o_.LGrp, l.att.LGrp),
            PickHex(o_.Lay, l.att.Lay),
            Pick(o_.Col, l.att.Col),
            Pick(o_.Ltp, l.att.Ltp),
            wid};
  }

  // A line of a polyline: the layer and pen of the block's first line before
  // "pl", each line's marks before it. A line of another pen (a model built
  // in code) closes the block and opens the next after its own attribute
  // lines, which would end the block on reading anyway.
  void PutPolylineLine(const TJwwEntLine& l) {
    const TLinePen pen = PenOf(l);
    if (pen_ != pen) {
      ClosePolyline();
      entout::PutGL(d_, l.att, o_);
      entout::PutCTW(d_, l.att, o_);
      d_.S_PLineStart();
      pen_ = pen;
    }
    entout::PutZThen(d_, l.att, o_, [&] { kinds::WriteLine(d_, l); });
  }

  void ClosePolyline() {
    if (pen_) d_.S_PLineEnd();
    pen_.reset();
  }

  TJGdata& d_;
  const entout::TOverrides o_;
  std::optional<TLinePen> pen_;  // of the polyline open, if one is
};
