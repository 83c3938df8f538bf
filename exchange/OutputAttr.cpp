// The output buffer, its saving as the exchange file, and the attribute
// commands that write a setting only when it differs from the last one written
// (or when its force flag is up).
#include <algorithm>
#include <array>
#include <charconv>
#include <span>
#include <string>
#include <string_view>

#include <linecolor/exchange/JwwGaibu.h>
#include <linecolor/fields/MyFunc.h>
#include "exchange/LineScratch.h"
#include "exchange/MemLinesInternal.h"
#include "exchange/Settings.h"
#include "fields/FileHelpers.h"
#include "fields/NumberForms.h"
#include "fields/TextCodec.h"

namespace {

struct Rgb {
  int32_t r, g, b;
};

// Colours 0..9 (0 has no colour of its own).
constexpr std::array<Rgb, 10> kBasicRgb{{
    {0, 0, 0},
    {0, 192, 192},
    {0, 0, 0},
    {0, 192, 0},
    {192, 192, 0},
    {192, 0, 192},
    {0, 0, 255},
    {0, 128, 128},
    {255, 0, 128},
    {255, 128, 255},
}};

// Colours 100..116 (100 has no colour of its own).
constexpr std::array<Rgb, 17> kExtRgb{{
    {0, 0, 0},
    {0, 0, 0},
    {255, 0, 0},
    {0, 255, 0},
    {0, 0, 255},
    {255, 255, 0},
    {255, 0, 255},
    {0, 255, 255},
    {0, 0, 0},
    {192, 0, 128},
    {192, 128, 64},
    {255, 128, 0},
    {128, 192, 128},
    {0, 128, 255},
    {128, 64, 255},
    {192, 192, 192},
    {128, 128, 128},
}};

constexpr std::u16string_view kFontPrefix = u"cn\"$";

}  // namespace

// --- line building -----------------------------------------------------------

std::string& TJGdata::NumLine(const char* word,
                              std::initializer_list<double> nums) {
  std::string& line = o_Scratch->line;
  line.assign(word);
  for (const double v : nums) {
    if (!line.empty()) line += ' ';
    AppendFloatS(line, v);
  }
  return line;
}

// A number line written straight into the buffer, without a copy: the word,
// then each number after one blank (none before the first when the word is
// empty), and last, when given, as an integer.
void TJGdata::SendNumLine(const char* word, std::initializer_list<double> nums,
                          const int32_t* last) {
  size_t i = 0;
  if (!NextMemEntry(i)) return;
  const std::string_view w(word);
  const size_t size = w.size() + (nums.size() + 1) * (1 + kNumberChars);
  TMemLines::TInternal::SetAsciiWritten(t_Mem, i, size, MojiCode, [&](char* o) {
    char* const start = o;
    o = std::copy(w.begin(), w.end(), o);
    for (const double v : nums) {
      if (o != start) *o++ = ' ';
      o = PutFloatS(o, v);
    }
    if (last != nullptr) {
      if (o != start) *o++ = ' ';
      o = PutIntS(o, *last);
    }
    return o;
  });
}

void TJGdata::SendNums(const char* word, std::initializer_list<double> nums) {
  SendNumLine(word, nums, nullptr);
}

void TJGdata::SendNumsInt(const char* word, std::initializer_list<double> nums,
                          int32_t last) {
  SendNumLine(word, nums, &last);
}

// Hexadecimal numbers are upper case, and a negative one shows its 32-bit
// pattern (lgFFFFFFFF).
void TJGdata::SendWordInt(const char* word, int32_t v, TIntForm form) {
  size_t i = 0;
  if (!NextMemEntry(i)) return;
  const std::string_view w(word);
  TMemLines::TInternal::SetAsciiWritten(t_Mem, i, w.size() + kNumberChars, MojiCode, [&](char* o) {
    o = std::copy(w.begin(), w.end(), o);
    if (form == TIntForm::Decimal) return PutIntS(o, v);
    char* const digits = o;
    o = std::to_chars(o, o + 8, static_cast<uint32_t>(v), 16).ptr;
    for (char* p = digits; p != o; ++p) {
      if (*p >= 'a') *p = static_cast<char>(*p - 'a' + 'A');
    }
    return o;
  });
}

void TJGdata::SendNumsText(const char* word, std::initializer_list<double> nums,
                           std::u16string_view text, bool quoted) {
  const std::string& numbers = NumLine(word, nums);
  std::u16string& line = o_Scratch->text;
  line.assign(numbers.begin(), numbers.end());
  line += quoted ? u" \"" : u" ";
  line += text;
  SendLine(line);
}

void TJGdata::SendPrefixed(std::u16string_view prefix, std::u16string_view text) {
  std::u16string& line = o_Scratch->text;
  line.assign(prefix);
  line += text;
  SendLine(line);
}

bool TJGdata::SendChanged(const char* word, int32_t v, int32_t& last, bool& force,
                          TIntForm form, bool due) {
  if (!due && !force && v == last) return false;
  SendWordInt(word, v, form);
  last = v;
  force = false;
  return true;
}

// --- buffer and saving ---------------------------------------------------------

bool TJGdata::NextMemEntry(size_t& i) {
  ++t_MemN;
  if (t_MemN < 1) return false;
  if (StartsBlock(t_MemN)) t_Mem.resize(BlockLength(t_MemN));
  i = static_cast<size_t>(t_MemN) - 1;
  return true;
}

void TJGdata::SendLine(std::u16string_view s) {
  size_t i = 0;
  if (NextMemEntry(i)) TMemLines::TInternal::Set(t_Mem, i, s, MojiCode);
}

void TJGdata::SendAscii(std::string_view s) {
  size_t i = 0;
  if (NextMemEntry(i)) TMemLines::TInternal::SetAscii(t_Mem, i, s, MojiCode);
}

void TJGdata::S_Opening() {
  S_Init();
  SendAscii("hd");
  S_LGrp(CurLGrp);
  S_Lay(CurLay);
  S_Col(CurCol, 0);
  // The point colour follows the current line colour.
  S_PCol(CurCol, 0);
  S_Ltp(CurLtp, 0);
  S_Wid(CurWid);
}

void TJGdata::SendMem(std::u16string s) { SendLine(s); }

void TJGdata::S_Init() {
  w_FlgLGrp = w_FlgLay = w_FlgCol = w_FlgLtp = w_FlgWid = true;
  w_FlgMjs = w_FlgMbs = w_FlgFont = w_FlgPCol = w_FlgSCol = true;
  settings::SetCommonDefaults(w_LGrp, w_Lay, w_Col, w_Ltp, w_Wid, w_Mjs,
                              w_MjsW, w_MjsH, w_MjsD, w_MjsC);
  using D = TJwwDefaults;
  w_Mbs = D::Mbs;
  w_Font = D::Font;
  w_PtCol = D::PtCol;
  w_SlCol = D::SlCol;
}

void TJGdata::StopJwwGaibu() {
  // The output state stays: values written before the stop are still
  // suppressed afterwards.
  t_MemN = 0;
  t_Mem.clear();
}

void TJGdata::S_Comment(const std::u16string& s) {
  SendPrefixed(u"h#", s);
}

void TJGdata::S_Area() { SendNums("hn", {AreaX1, AreaY1, AreaX2, AreaY2}); }

bool TJGdata::SaveTempFile(const std::u16string& fn) {
  const std::u16string quit[1] = {u"hq"};
  const size_t n =
      std::min(static_cast<size_t>(std::max(t_MemN, 0)), t_Mem.size());
  std::string scratch;
  const std::string_view bytes =
      n == 0 ? std::string_view(scratch = EncodeLines(quit, MojiCode))
             : TMemLines::TInternal::Saved(t_Mem, n, MojiCode, scratch);
  // No half-written answer is left for the host to read, and a file the
  // write never cut still holds the host's selection.
  return WriteFileZ(fn, bytes);
}

// --- attribute commands --------------------------------------------------------

void TJGdata::S_LGrp(int32_t lgrp) {
  // A layer means nothing without its group: always restate it.
  if (SendChanged("lg", lgrp, w_LGrp, w_FlgLGrp, TIntForm::Hex)) w_FlgLay = true;
}

void TJGdata::S_Lay(int32_t lay) { SendChanged("ly", lay, w_Lay, w_FlgLay, TIntForm::Hex); }

void TJGdata::S_Col(int32_t col, int32_t mode) {
  if (SendChanged("lc", mode == 1 ? MapCol(col) : col, w_Col, w_FlgCol)) w_FlgSCol = false;
}

void TJGdata::S_Ltp(int32_t ltp, int32_t mode) {
  SendChanged("lt", mode == 1 ? MapLtp(ltp) : ltp, w_Ltp, w_FlgLtp);
}

void TJGdata::S_Wid(int32_t wid) {
  // A drawing that never stated a width gets none.
  if (!WidF) return;
  SendChanged("lw", settings::Width(*this, wid), w_Wid, w_FlgWid);
}

void TJGdata::S_Mjs(int32_t mjs, double mw, double mh, double md, int32_t col,
                    int32_t mode) {
  if (mode == 1) col = MapCol(col);
  const settings::TTextType t =
      settings::TextType(*this, {mjs, mw, mh, md, col});
  const bool sizesDiffer =
      t.mw != w_MjsW || t.mh != w_MjsH || t.md != w_MjsD || t.col != w_MjsC;
  if (!w_FlgMjs && t.mjs == w_Mjs && (t.mjs != 0 || !sizesDiffer)) return;
  if (t.mjs != 0) {
    SendWordInt("cn", t.mjs);
  } else {
    SendNums("cn0", {t.mw, t.mh, t.md, static_cast<double>(t.col)});
    w_MjsW = t.mw;
    w_MjsH = t.mh;
    w_MjsD = t.md;
    w_MjsC = t.col;
  }
  w_Mjs = t.mjs;
  w_FlgMjs = false;
}

void TJGdata::S_Mbs(int32_t mbs) {
  SendChanged("cc", settings::TextBase(mbs), w_Mbs, w_FlgMbs);
}

// The font of a text read is shared with the running font, so a run of
// texts in one font compares no characters.
void TJGdata::S_Font(const TJwwFont& fnt) {
  const bool current = settings::TakesCurrentFont(fnt.str());
  if (!w_FlgFont && (current ? w_Font == CurFont : fnt == w_Font)) return;
  w_Font = current ? TJwwFont(CurFont) : fnt;
  SendPrefixed(kFontPrefix, w_Font.str());
  w_FlgFont = false;
}

void TJGdata::S_PCol(int32_t col, int32_t mode) {
  SendChanged("pn", mode == 1 ? MapCol(col) : col, w_PtCol, w_FlgPCol);
}

void TJGdata::S_SCol(int32_t col) {
  // The line states colour 10 as well as its RGB value, so it is due
  // while colour 10 is not the colour last written.
  const bool otherColour = w_FlgCol || w_Col != 10;
  if (!SendChanged("lc10 ", settings::ZeroOutside(col, 0, 0xFFFFFF), w_SlCol, w_FlgSCol,
                   TIntForm::Decimal, otherColour))
    return;
  w_Col = 10;
  w_FlgCol = false;
}

void TJGdata::S_SColRGB(int32_t r, int32_t g, int32_t b) {
  const int32_t v = MakeRGB(settings::ZeroOutside(r, 0, 255), settings::ZeroOutside(g, 0, 255),
                            settings::ZeroOutside(b, 0, 255));
  SendChanged("lc10 ", v, w_SlCol, w_FlgSCol);
}

void TJGdata::S_Attr(int32_t att) {
  S_Attr((att & 1) != 0, (att & 2) != 0, (att & 4) != 0, (att & 8) != 0,
         (att & 16) != 0);
}

void TJGdata::S_Attr(bool at1, bool at2, bool at3, bool at4, bool at5) {
  if (at1) SendAscii("z1");
  if (at2) SendAscii("z2");
  if (at3) SendAscii("z3");
  // z5 implies z4 for the host.
  if (at4 && !at5) SendAscii("z4");
  if (at5) SendAscii("z5");
}

void TJGdata::S_Attr(int32_t at1, int32_t at2, int32_t at3, int32_t at4,
                     int32_t at5) {
  S_Attr(at1 != 0, at2 != 0, at3 != 0, at4 != 0, at5 != 0);
}

// --- number mappings -------------------------------------------------------------

int32_t TJGdata::MapCol(int32_t col) {
  if (col <= 0) return CurCol;
  if (col <= 9) return col;
  return settings::AddWrap(col, 91);
}

int32_t TJGdata::MapLtp(int32_t ltp) {
  if (ltp <= 0) return CurLtp;
  if (ltp <= 9) return ltp;
  if (ltp <= 18) return ltp + 1;
  return settings::AddWrap(ltp, 12);
}

int32_t TJGdata::ColToRGB(int32_t col) {
  const auto pack = [](const Rgb& c) { return MakeRGB(c.r, c.g, c.b); };
  if (col >= 1 && col <= 9) return pack(kBasicRgb[static_cast<size_t>(col)]);
  if (col >= 101 && col <= 116)
    return pack(kExtRgb[static_cast<size_t>(col - 100)]);
  return 0;
}
