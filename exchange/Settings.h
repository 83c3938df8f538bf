// The rules by which the reader, a setter (A_) and an attribute command (S_)
// prepare the values they take: all must agree, so each rule is stated here
// once.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <linecolor/exchange/JwwGaibu.h>

namespace settings {

// v when it lies in lo..hi, else 0.
inline int32_t ZeroOutside(int32_t v, int32_t lo, int32_t hi) { return v < lo || v > hi ? 0 : v; }

// The host's numbers wrap like its 32-bit arithmetic.
inline int32_t AddWrap(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// The numbers of mode 1 of the attribute commands and setters. A colour: 0
// and below the drawing's current one, 1..9 as they are, above 9 moved up by
// 91. A line type: 0 and below the current one, 1..9 as they are, 10..18 up
// by one, above that up by 12.
int32_t MapCol(const TJGdata& d, int32_t col);
int32_t MapLtp(const TJGdata& d, int32_t ltp);

// The RGB value of colour col, 1..9 or 101..116; 0 for any other.
int32_t ColToRGB(int32_t col);

// A text's "cc" value: 0..8, anything else is 0.
inline int32_t TextBase(int32_t mbs) { return ZeroOutside(mbs, 0, 8); }

// A width: -1 takes the drawing's current one; out of range is 0.
inline int32_t Width(const TJGdata& d, int32_t wid) {
  return ZeroOutside(wid == -1 ? d.CurWid : wid, 0, 30000);
}

// A text type with its sizes and colour (the colour already mapped).
struct TTextType {
  int32_t mjs;
  double mw, mh, md;
  int32_t col;
};

// A type outside 0..10 takes the drawing's current one; when that is the free
// type 0, its sizes and colour come from the drawing as the host gave them.
inline TTextType TextType(const TJGdata& d, TTextType t) {
  if (t.mjs >= 0 && t.mjs <= 10) return t;
  if (d.CurMjs != 0) return {d.CurMjs, t.mw, t.mh, t.md, t.col};
  return {0, d.CurMjsW, d.CurMjsH, d.CurMjsD, d.CurMjsC};
}

// A font: none, or "<>", takes the drawing's current one.
inline bool TakesCurrentFont(std::u16string_view fnt) { return fnt.empty() || fnt == u"<>"; }
inline const std::u16string& Font(const TJGdata& d, const std::u16string& fnt) {
  return TakesCurrentFont(fnt) ? d.CurFont : fnt;
}

// The settings that the current (Cur) and the running (w_) state share, set
// to their start values.
inline void SetCommonDefaults(int32_t& lgrp, int32_t& lay, int32_t& col, int32_t& ltp, int32_t& wid,
                              int32_t& mjs, double& mjsW, double& mjsH, double& mjsD,
                              int32_t& mjsC) {
  using D = TJwwDefaults;
  lgrp = D::LGrp;
  lay = D::Lay;
  col = D::Col;
  ltp = D::Ltp;
  wid = D::Wid;
  mjs = D::Mjs;
  mjsW = D::MjsW;
  mjsH = D::MjsH;
  mjsD = D::MjsD;
  mjsC = D::MjsC;
}

}  // namespace settings
