// The output buffer, its saving as the exchange file, and the attribute
// commands that write a setting only when it differs from the last one written
// (or when its force flag is up).
#include <algorithm>
#include <array>
#include <charconv>
#include <span>
#include <string>
#include <string_view>

#include "exchange/JwwGaibu.h"
#include "fields/MyFunc.h"
#include "fields/TextCodec.h"
#include "platform/Platform.h"

namespace {

// Longest FloatToStrS form ("-1.23456789012345E-308") plus its blank.
constexpr size_t kNumRoom = 24;

// "word" followed directly by a decimal integer: lc5, cc0, pn3.
std::u16string WordInt(const char16_t* word, int32_t v) {
  std::u16string line;
  line.reserve(16);
  line += word;
  AppendIntS(line, v);
  return line;
}

// "word" followed directly by upper-case hexadecimal; negative values show
// their 32-bit pattern (lgFFFFFFFF).
std::u16string WordHex(const char16_t* word, int32_t v) {
  std::array<char, 8> buf{};
  const auto res = std::to_chars(buf.data(), buf.data() + buf.size(),
                                 static_cast<uint32_t>(v), 16);
  std::u16string line;
  line.reserve(12);
  line += word;
  for (const char* p = buf.data(); p != res.ptr; ++p) {
    const char c = *p;
    line += static_cast<char16_t>(c >= 'a' ? c - 'a' + 'A' : c);
  }
  return line;
}

// The host's numbers wrap like its 32-bit arithmetic.
int32_t AddWrap(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) +
                              static_cast<uint32_t>(b));
}

int32_t ZeroOutside(int32_t v, int32_t lo, int32_t hi) {
  return v < lo || v > hi ? 0 : v;
}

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

std::u16string TJGdata::NumLine(const char16_t* word,
                                std::initializer_list<double> nums,
                                size_t extra) {
  std::u16string line;
  const std::u16string_view w(word);
  line.reserve(w.size() + nums.size() * kNumRoom + extra);
  line += w;
  for (const double v : nums) {
    if (!line.empty()) line += u' ';
    AppendFloatS(line, v);
  }
  return line;
}

void TJGdata::SendNums(const char16_t* word,
                       std::initializer_list<double> nums) {
  SendMem(NumLine(word, nums));
}

void TJGdata::SendNumsInt(const char16_t* word,
                          std::initializer_list<double> nums, int32_t last) {
  std::u16string line = NumLine(word, nums, kNumRoom);
  if (!line.empty()) line += u' ';
  AppendIntS(line, last);
  SendMem(std::move(line));
}

// --- buffer and saving ---------------------------------------------------------

void TJGdata::SendMem(std::u16string s) {
  ++t_MemN;
  GrowBlock(t_Mem, t_MemN);
  t_Mem[static_cast<size_t>(t_MemN) - 1] = std::move(s);
}

void TJGdata::S_Init() {
  w_FlgLGrp = w_FlgLay = w_FlgCol = w_FlgLtp = w_FlgWid = true;
  w_FlgMjs = w_FlgMbs = w_FlgFont = w_FlgPCol = w_FlgSCol = true;
  w_LGrp = 0;
  w_Lay = 0;
  w_Col = 1;
  w_Ltp = 1;
  w_Wid = 0;
  w_Mjs = 1;
  w_MjsW = 2.0;
  w_MjsH = 2.0;
  w_MjsD = 0.0;
  w_MjsC = 1;
  w_Mbs = 0;
  w_Font = u"<ＭＳ ゴシック>";
  w_PtCol = 1;
  w_SlCol = 0;
}

void TJGdata::StopJwwGaibu() {
  // The output state stays: values written before the stop are still
  // suppressed afterwards.
  t_MemN = 0;
  std::vector<std::u16string>().swap(t_Mem);
}

void TJGdata::S_Comment(const std::u16string& s) {
  std::u16string line;
  line.reserve(2 + s.size());
  line += u"h#";
  line += s;
  SendMem(std::move(line));
}

void TJGdata::S_Area() { SendNums(u"hn", {AreaX1, AreaY1, AreaX2, AreaY2}); }

bool TJGdata::SaveTempFile(const std::u16string& fn) {
  const std::u16string quit[1] = {u"hq"};
  const size_t n =
      std::min(static_cast<size_t>(std::max(t_MemN, 0)), t_Mem.size());
  const std::span<const std::u16string> lines =
      n == 0 ? std::span<const std::u16string>(quit)
             : std::span<const std::u16string>(t_Mem.data(), n);
  if (platform::WriteFileBytes(fn, EncodeLines(lines, MojiCode))) return true;
  // Leave no half-written answer behind for the host to read.
  if (FileExistsZ(fn)) DeleteFileZ(fn);
  return false;
}

// --- attribute commands --------------------------------------------------------

void TJGdata::S_LGrp(int32_t lgrp) {
  if (!w_FlgLGrp && lgrp == w_LGrp) return;
  SendMem(WordHex(u"lg", lgrp));
  w_LGrp = lgrp;
  w_FlgLGrp = false;
  // A layer means nothing without its group: always restate it.
  w_FlgLay = true;
}

void TJGdata::S_Lay(int32_t lay) {
  if (!w_FlgLay && lay == w_Lay) return;
  SendMem(WordHex(u"ly", lay));
  w_Lay = lay;
  w_FlgLay = false;
}

void TJGdata::S_Col(int32_t col, int32_t mode) {
  const int32_t v = mode == 1 ? MapCol(col) : col;
  if (!w_FlgCol && v == w_Col) return;
  SendMem(WordInt(u"lc", v));
  w_Col = v;
  w_FlgCol = false;
  w_FlgSCol = false;
}

void TJGdata::S_Ltp(int32_t ltp, int32_t mode) {
  const int32_t v = mode == 1 ? MapLtp(ltp) : ltp;
  if (!w_FlgLtp && v == w_Ltp) return;
  SendMem(WordInt(u"lt", v));
  w_Ltp = v;
  w_FlgLtp = false;
}

void TJGdata::S_Wid(int32_t wid) {
  // A drawing that never stated a width gets none.
  if (!WidF) return;
  const int32_t v = ZeroOutside(wid == -1 ? CurWid : wid, 0, 30000);
  if (!w_FlgWid && v == w_Wid) return;
  SendMem(WordInt(u"lw", v));
  w_Wid = v;
  w_FlgWid = false;
}

void TJGdata::S_Mjs(int32_t mjs, double mw, double mh, double md, int32_t col,
                    int32_t mode) {
  if (mode == 1) col = MapCol(col);
  if (mjs < 0 || mjs > 10) {
    mjs = CurMjs;
    if (mjs == 0) {
      mw = CurMjsW;
      mh = CurMjsH;
      md = CurMjsD;
      col = CurMjsC;
    }
  }
  const bool sizesDiffer =
      mw != w_MjsW || mh != w_MjsH || md != w_MjsD || col != w_MjsC;
  if (!w_FlgMjs && mjs == w_Mjs && (mjs != 0 || !sizesDiffer)) return;
  if (mjs != 0) {
    SendMem(WordInt(u"cn", mjs));
  } else {
    SendNums(u"cn0", {mw, mh, md, static_cast<double>(col)});
    w_MjsW = mw;
    w_MjsH = mh;
    w_MjsD = md;
    w_MjsC = col;
  }
  w_Mjs = mjs;
  w_FlgMjs = false;
}

void TJGdata::S_Mbs(int32_t mbs) {
  const int32_t v = ZeroOutside(mbs, 0, 8);
  if (!w_FlgMbs && v == w_Mbs) return;
  SendMem(WordInt(u"cc", v));
  w_Mbs = v;
  w_FlgMbs = false;
}

void TJGdata::S_Font(const std::u16string& fnt) {
  const std::u16string& v = fnt.empty() || fnt == u"<>" ? CurFont : fnt;
  if (!w_FlgFont && v == w_Font) return;
  std::u16string line;
  line.reserve(kFontPrefix.size() + v.size());
  line += kFontPrefix;
  line += v;
  SendMem(std::move(line));
  w_Font = v;
  w_FlgFont = false;
}

void TJGdata::S_PCol(int32_t col, int32_t mode) {
  const int32_t v = mode == 1 ? MapCol(col) : col;
  if (!w_FlgPCol && v == w_PtCol) return;
  SendMem(WordInt(u"pn", v));
  w_PtCol = v;
  w_FlgPCol = false;
}

void TJGdata::S_SCol(int32_t col) {
  const int32_t v = ZeroOutside(col, 0, 0xFFFFFF);
  if (!w_FlgCol && w_Col == 10 && !w_FlgSCol && v == w_SlCol) return;
  SendMem(WordInt(u"lc10 ", v));
  w_SlCol = v;
  w_FlgSCol = false;
  // The line states colour 10 as well as its RGB value.
  w_Col = 10;
  w_FlgCol = false;
}

void TJGdata::S_SColRGB(int32_t r, int32_t g, int32_t b) {
  const int32_t v = MakeRGB(ZeroOutside(r, 0, 255), ZeroOutside(g, 0, 255),
                            ZeroOutside(b, 0, 255));
  if (!w_FlgSCol && v == w_SlCol) return;
  SendMem(WordInt(u"lc10 ", v));
  w_SlCol = v;
  w_FlgSCol = false;
}

void TJGdata::S_Attr(int32_t att) {
  S_Attr((att & 1) != 0, (att & 2) != 0, (att & 4) != 0, (att & 8) != 0,
         (att & 16) != 0);
}

void TJGdata::S_Attr(bool at1, bool at2, bool at3, bool at4, bool at5) {
  if (at1) SendMem(u"z1");
  if (at2) SendMem(u"z2");
  if (at3) SendMem(u"z3");
  // z5 implies z4 for the host.
  if (at4 && !at5) SendMem(u"z4");
  if (at5) SendMem(u"z5");
}

void TJGdata::S_Attr(int32_t at1, int32_t at2, int32_t at3, int32_t at4,
                     int32_t at5) {
  S_Attr(at1 != 0, at2 != 0, at3 != 0, at4 != 0, at5 != 0);
}

// --- number mappings -------------------------------------------------------------

int32_t TJGdata::MapCol(int32_t col) {
  if (col <= 0) return CurCol;
  if (col <= 9) return col;
  return AddWrap(col, 91);
}

int32_t TJGdata::MapLtp(int32_t ltp) {
  if (ltp <= 0) return CurLtp;
  if (ltp <= 9) return ltp;
  if (ltp <= 18) return ltp + 1;
  return AddWrap(ltp, 12);
}

int32_t TJGdata::ColToRGB(int32_t col) {
  const auto pack = [](const Rgb& c) { return MakeRGB(c.r, c.g, c.b); };
  if (col >= 1 && col <= 9) return pack(kBasicRgb[static_cast<size_t>(col)]);
  if (col >= 101 && col <= 116)
    return pack(kExtRgb[static_cast<size_t>(col - 100)]);
  return 0;
}
