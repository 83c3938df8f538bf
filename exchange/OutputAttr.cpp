// The output buffer, its saving as the exchange file, and the attribute
// commands that write a setting only when it differs from the last one written
// (or when its force flag is up).
#include <algorithm>
#include <span>
#include <string>
#include <string_view>

#include <linecolor/exchange/JwwGaibu.h>
#include <linecolor/fields/MyFunc.h>
#include "exchange/AnswerFile.h"
#include "exchange/MemLinesInternal.h"
#include "exchange/OutputLines.h"
#include "exchange/Settings.h"
#include "fields/TextCodec.h"

namespace {

constexpr std::u16string_view kFontPrefix = u"cn\"$";

}  // namespace

// --- buffer and saving ---------------------------------------------------------

void TJGdata::S_Opening() {
  S_Init();
  SendAscii(*this, "hd");
  S_LGrp(CurLGrp);
  S_Lay(CurLay);
  S_Col(CurCol, 0);
  // The point colour follows the current line colour.
  S_PCol(CurCol, 0);
  S_Ltp(CurLtp, 0);
  S_Wid(CurWid);
}

void TJGdata::SendMem(std::u16string s) { SendLine(*this, s); }

void TJGdata::S_Init() {
  writing = TWriting{};
  // A read that follows takes the current settings again.
  reading.FirstLGrp = reading.FirstLay = reading.FirstCol = reading.FirstLtp = true;
  reading.FirstWid = reading.FirstMjs = true;
  settings::SetCommonDefaults(w.LGrp, w.Lay, w.Col, w.Ltp, w.Wid, w.Mjs, w.MjsW, w.MjsH, w.MjsD,
                              w.MjsC);
  using D = TJwwDefaults;
  w.Mbs = D::Mbs;
  w.Font = D::Font;
  w.PtCol = D::PtCol;
  w.SlCol = D::SlCol;
}

void TJGdata::StopJwwGaibu() {
  // The output state stays: values written before the stop are still
  // suppressed afterwards.
  t_MemN = 0;
  t_Mem.clear();
}

void TJGdata::S_Comment(const std::u16string& s) { SendPrefixed(*this, u"h#", s); }

void TJGdata::S_Area() { SendNums(*this, "hn", {AreaX1, AreaY1, AreaX2, AreaY2}); }

size_t SavedLines(const TJGdata& d) {
  return std::min(static_cast<size_t>(std::max(d.t_MemN, 0)), d.t_Mem.size());
}

std::string_view SavedAnswer(const TJGdata& d, std::string& scratch, bool withMark) {
  const std::u16string quit[1] = {u"hq"};
  const size_t n = SavedLines(d);
  if (n == 0) return scratch = EncodeLines(quit, d.MojiCode);
  return TMemLines::TInternal::Saved(d.t_Mem, n, d.MojiCode, scratch, withMark);
}

bool TJGdata::SaveTempFile(const std::u16string& fn) {
  // No half-written answer is left for the host to read, and a file the
  // write never cut still holds the host's selection.
  linecolor::TAnswerFile file(fn);
  std::string scratch;
  return file.Write(SavedAnswer(*this, scratch, true)) && file.Commit();
}

// --- attribute commands --------------------------------------------------------

void TJGdata::S_LGrp(int32_t lgrp) {
  // A layer means nothing without its group: always restate it.
  if (SendChanged(*this, "lg", lgrp, w.LGrp, writing.ForceLGrp, TIntForm::Hex))
    writing.ForceLay = true;
}

void TJGdata::S_Lay(int32_t lay) {
  SendChanged(*this, "ly", lay, w.Lay, writing.ForceLay, TIntForm::Hex);
}

void TJGdata::S_Col(int32_t col, int32_t mode) {
  if (SendChanged(*this, "lc", mode == 1 ? settings::MapCol(*this, col) : col, w.Col,
                  writing.ForceCol))
    writing.ForceSCol = false;
}

void TJGdata::S_Ltp(int32_t ltp, int32_t mode) {
  SendChanged(*this, "lt", mode == 1 ? settings::MapLtp(*this, ltp) : ltp, w.Ltp, writing.ForceLtp);
}

void TJGdata::S_Wid(int32_t wid) {
  // A drawing that never stated a width gets none.
  if (!WidF) return;
  SendChanged(*this, "lw", settings::Width(*this, wid), w.Wid, writing.ForceWid);
}

void TJGdata::S_Mjs(int32_t mjs, double mw, double mh, double md, int32_t col, int32_t mode) {
  if (mode == 1) col = settings::MapCol(*this, col);
  const settings::TTextType t = settings::TextType(*this, {mjs, mw, mh, md, col});
  const bool sizesDiffer = t.mw != w.MjsW || t.mh != w.MjsH || t.md != w.MjsD || t.col != w.MjsC;
  if (!writing.ForceMjs && t.mjs == w.Mjs && (t.mjs != 0 || !sizesDiffer)) return;
  if (t.mjs != 0) {
    SendWordInt(*this, "cn", t.mjs);
  } else {
    SendNums(*this, "cn0", {t.mw, t.mh, t.md, static_cast<double>(t.col)});
    w.MjsW = t.mw;
    w.MjsH = t.mh;
    w.MjsD = t.md;
    w.MjsC = t.col;
  }
  w.Mjs = t.mjs;
  writing.ForceMjs = false;
}

void TJGdata::S_Mbs(int32_t mbs) {
  SendChanged(*this, "cc", settings::TextBase(mbs), w.Mbs, writing.ForceMbs);
}

// The font of a text read is shared with the running font, so a run of
// texts in one font compares no characters.
void TJGdata::S_Font(const TJwwFont& fnt) {
  const bool current = settings::TakesCurrentFont(fnt.str());
  if (!writing.ForceFont && (current ? w.Font == CurFont : fnt == w.Font)) return;
  w.Font = current ? TJwwFont(CurFont) : fnt;
  SendPrefixed(*this, kFontPrefix, w.Font.str());
  writing.ForceFont = false;
}

void TJGdata::S_PCol(int32_t col, int32_t mode) {
  SendChanged(*this, "pn", mode == 1 ? settings::MapCol(*this, col) : col, w.PtCol,
              writing.ForcePCol);
}

void TJGdata::S_SCol(int32_t col) {
  // The line states colour 10 as well as its RGB value, so it is due
  // while colour 10 is not the colour last written.
  const bool otherColour = writing.ForceCol || w.Col != 10;
  if (!SendChanged(*this, "lc10 ", settings::ZeroOutside(col, 0, 0xFFFFFF), w.SlCol,
                   writing.ForceSCol, TIntForm::Decimal, otherColour))
    return;
  w.Col = 10;
  writing.ForceCol = false;
}

void TJGdata::S_SColRGB(int32_t r, int32_t g, int32_t b) {
  const int32_t v = MakeRGB(settings::ZeroOutside(r, 0, 255), settings::ZeroOutside(g, 0, 255),
                            settings::ZeroOutside(b, 0, 255));
  SendChanged(*this, "lc10 ", v, w.SlCol, writing.ForceSCol);
}

void TJGdata::S_Attr(int32_t att) {
  S_Attr((att & 1) != 0, (att & 2) != 0, (att & 4) != 0, (att & 8) != 0, (att & 16) != 0);
}

void TJGdata::S_Attr(bool at1, bool at2, bool at3, bool at4, bool at5) {
  if (at1) SendAscii(*this, "z1");
  if (at2) SendAscii(*this, "z2");
  if (at3) SendAscii(*this, "z3");
  // z5 implies z4 for the host.
  if (at4 && !at5) SendAscii(*this, "z4");
  if (at5) SendAscii(*this, "z5");
}

void TJGdata::S_Attr(int32_t at1, int32_t at2, int32_t at3, int32_t at4, int32_t at5) {
  S_Attr(at1 != 0, at2 != 0, at3 != 0, at4 != 0, at5 != 0);
}
