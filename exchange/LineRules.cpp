// The reading rules: the ordered table of (word test, count test, handler)
// that turns a line of the exchange file into settings or entities, and the
// handlers that carry them out on the model.
#include "exchange/LineRules.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <linecolor/exchange/JwwKinds.h>
#include <linecolor/fields/MyFunc.h>
#include "exchange/JwwGaibuInternal.h"
#include "exchange/Settings.h"
#include "exchange/SolidCorners.h"

namespace {

// Sets table[i] when i lies inside the table; a running layer group or layer
// set out of range before reading must not reach outside it.
template <class T, class V>
void SetAt(std::vector<T>& table, int64_t i, V&& v) {
  if (i >= 0 && i < static_cast<int64_t>(table.size()))
    table[static_cast<size_t>(i)] = std::forward<V>(v);
}

constexpr bool IsLayerNo(int32_t v) { return v >= 0 && v <= 15; }

// Entry g * 16 + l of the layer tables, or -1 when g or l is no layer number.
int64_t LayerIndex(int32_t g, int32_t l) {
  if (!IsLayerNo(g) || !IsLayerNo(l)) return -1;
  return static_cast<int64_t>(g) * 16 + l;
}

// Suffixes after the number of an "hp" / "hhp" line word, in the order they
// are looked for; kind is the sta of an indicated point.
struct TSuffix {
  std::u16string_view text;
  int32_t kind;
};
constexpr TSuffix kHpSuffixes[] = {{u"ch", 4}, {u"ci", 3}, {u"ln", 2}, {u"-", 1}};
constexpr TSuffix kHhpSuffixes[] = {{u"ch", 4}, {u"ci", 3}, {u"ln", 2}};

// The number text of word from position from up to the first suffix found,
// or to its end; kind receives the suffix kind, 0 for none.
std::u16string_view NumberText(std::u16string_view word, size_t from,
                               std::span<const TSuffix> suffixes, int32_t& kind) {
  kind = 0;
  const std::u16string_view rest = from < word.size() ? word.substr(from) : std::u16string_view{};
  for (const TSuffix& s : suffixes) {
    const size_t pos = word.find(s.text);
    if (pos == std::u16string_view::npos) continue;
    kind = s.kind;
    return pos > from ? word.substr(from, pos - from) : std::u16string_view{};
  }
  return rest;
}

enum class TWordTest : uint8_t { Equals, BeginsWith, Contains, Any };
enum class TCountTest : uint8_t { None, AtLeast, Exactly };

// The rule words are ASCII: a unit of w (a UTF-16 unit or a byte) fits one
// of them when it is that ASCII character.
template <class Unit>
bool WordFits(TWordTest t, std::u16string_view word, std::basic_string_view<Unit> w) {
  const auto same = [](Unit a, char16_t b) {
    return static_cast<char16_t>(static_cast<std::make_unsigned_t<Unit>>(a)) == b;
  };
  switch (t) {
    case TWordTest::Equals:
      return std::ranges::equal(w, word, same);
    case TWordTest::BeginsWith:
      return w.size() >= word.size() && std::ranges::equal(w.substr(0, word.size()), word, same);
    case TWordTest::Contains:  // std::search: clang 14 cannot build ranges::search here
      return !word.empty() &&
             std::search(w.begin(), w.end(), word.begin(), word.end(), same) != w.end();
    case TWordTest::Any:
      return true;
  }
  return false;
}

bool CountFits(TCountTest t, int32_t count, int32_t n) {
  switch (t) {
    case TCountTest::None:
      return true;
    case TCountTest::AtLeast:
      return n >= count;
    case TCountTest::Exactly:
      return n == count;
  }
  return false;
}

struct TLineReader;

// A row of the table. The handler act takes the argument of its row (a bit,
// a text code, a kind ...).
struct TRule {
  TWordTest wordTest;
  std::u16string_view word;
  TCountTest countTest;
  int32_t count;
  void (TLineReader::*act)(int32_t);
  int32_t arg;
};

// One line in hand: its tokens, its count and the rule handlers. The
// settings go into d, each entity record to sink.
struct TLineReader {
  using TRunning = TJGdata::TInternal::TRunning;
  TJGdata& d;
  TRunning& w;
  TJGdata::TInternal::TReading& rd;
  const TJwwTokens& t;
  int32_t n;
  linecolor::TJwwSink& sink;

  void Apply();

  // --- tokens and values ---
  // Token k (k < 400); the slots from n on are empty.
  std::u16string_view Tok(int32_t k) const { return t.slot[static_cast<size_t>(k)]; }
  std::u16string_view Word() const { return t.slot[0]; }
  // The line word without its first `from` units.
  std::u16string_view Rest(size_t from) const {
    const std::u16string_view word = Word();
    return from < word.size() ? word.substr(from) : std::u16string_view{};
  }
  double Num(int32_t k) const { return StrToFloatZ(Tok(k)); }
  int32_t Int(int32_t k) const { return StrToIntZ(Tok(k)); }
  // Token k read as a field of type T: a number, an integer or a text.
  template <class T>
  T Value(int32_t k) const {
    if constexpr (std::is_same_v<T, double>)
      return Num(k);
    else if constexpr (std::is_same_v<T, int32_t>)
      return Int(k);
    else
      return T(Tok(k));
  }
  // Tokens first, first + 1, ... into the fields of r, in the order given.
  template <class R, class... T>
  void Take(R& r, int32_t first, T R::*... field) const {
    int32_t k = first;
    ((r.*field = Value<T>(k++)), ...);
  }
  // "lg" / "ly": the third unit as a hexadecimal digit, 0 for anything else.
  int32_t HexDigitAt(size_t i) const {
    const std::u16string_view word = Word();
    if (i >= word.size()) return 0;
    const char16_t s[2] = {u'$', word[i]};
    return StrToIntZ(std::u16string_view(s, 2));
  }
  // Name of an "lgn" / "lyn" line: the line word after its prefix, then each
  // further token after one blank.
  std::u16string Name() const {
    std::u16string name(Rest(3));
    for (int32_t k = 1; k < n; ++k) {
      name += u' ';
      name += Tok(k);
    }
    return name;
  }

  // --- header lines ---
  void FileName(int32_t) { d.ZumenFile.assign(Rest(5)); }
  void AxisAngle(int32_t) { d.Jikukaku = Num(1); }
  void GroupScales(int32_t) {
    for (int32_t g = 0; g < 16; ++g) d.LGrpScale[static_cast<size_t>(g)] = Num(g + 1);
  }
  void SheetSize(int32_t) { Take(d, 1, &TJGdata::ZumenXsize, &TJGdata::ZumenYsize); }
  // member: 0 W, 1 H, 2 D, 3 C of text types 1 to 10.
  void TextTypes(int32_t member) {
    for (int32_t k = 1; k <= 10; ++k) {
      TJwwMojisyu& m = d.Mojisyu[static_cast<size_t>(k)];
      switch (member) {
        case 0:
          m.W = Num(k);
          break;
        case 1:
          m.H = Num(k);
          break;
        case 2:
          m.D = Num(k);
          break;
        default:
          m.C = Int(k);
          break;
      }
    }
  }
  void DimensionsOn(int32_t) { d.Zusun = true; }
  void DrawingArea(int32_t) {
    Take(d, 1, &TJGdata::AreaX1, &TJGdata::AreaY1, &TJGdata::AreaX2, &TJGdata::AreaY2);
  }
  // Values beyond the 356 entries of RGB are left out.
  void RgbValues(int32_t) {
    const int32_t last = std::min(n - 1, static_cast<int32_t>(d.RGB.size()) - 1);
    for (int32_t k = 1; k <= last; ++k) d.RGB[static_cast<size_t>(k)] = Int(k);
  }
  void GroupName(int32_t) {
    if (IsLayerNo(w.LGrp)) SetAt(d.LGrpName, w.LGrp, Name());
  }
  void LayerName(int32_t) { SetAt(d.LayName, LayerIndex(w.LGrp, w.Lay), Name()); }

  // --- attribute lines ---
  // The first line of a kind also gives the drawing's current setting.
  static void TakeFirst(bool& first, int32_t& cur, int32_t v) {
    if (!first) return;
    cur = v;
    first = false;
  }
  void Group(int32_t) {
    const int32_t g = HexDigitAt(2);
    w.LGrp = g;
    rd.CrvFl = false;
    TakeFirst(rd.FirstLGrp, d.CurLGrp, g);
    if (n >= 2) SetAt(d.LGrpStat, g, Int(1));
  }
  void Layer(int32_t) {
    const int32_t l = HexDigitAt(2);
    w.Lay = l;
    rd.CrvFl = false;
    TakeFirst(rd.FirstLay, d.CurLay, l);
    if (n >= 2) SetAt(d.LayStat, LayerIndex(w.LGrp, l), Int(1));
  }
  void Colour(int32_t) {
    const int32_t c = StrToIntZ(Rest(2));
    w.Col = c;
    if (c == 10 && n >= 2) w.SlCol = Int(1);
    rd.CrvFl = false;
    TakeFirst(rd.FirstCol, d.CurCol, c);
  }
  void LineType(int32_t) {
    const int32_t t = StrToIntZ(Rest(2));
    w.Ltp = t;
    rd.CrvFl = false;
    TakeFirst(rd.FirstLtp, d.CurLtp, t);
  }
  void Width(int32_t) {
    const int32_t wd = StrToIntZ(Rest(2));
    w.Wid = wd;
    rd.CrvFl = false;
    TakeFirst(rd.FirstWid, d.CurWid, wd);
    d.WidF = true;
  }
  void Font(int32_t) {
    const std::u16string_view f = Rest(3);
    w.Font = TJwwFont(f);
    rd.CrvFl = false;
    if (d.CurFont.empty()) d.CurFont.assign(f);
  }
  void TextType(int32_t) {
    const int32_t m = StrToIntZ(Rest(2));
    const bool sized = m == 0 && n >= 5;
    w.Mjs = m;
    if (sized) Take(w, 1, &TRunning::MjsW, &TRunning::MjsH, &TRunning::MjsD, &TRunning::MjsC);
    rd.CrvFl = false;
    if (!rd.FirstMjs) return;
    d.CurMjs = m;
    if (sized) {
      d.CurMjsW = w.MjsW;
      d.CurMjsH = w.MjsH;
      d.CurMjsD = w.MjsD;
      d.CurMjsC = w.MjsC;
    }
    rd.FirstMjs = false;
  }
  void TextBase(int32_t) {
    const std::u16string_view word = Word();
    const int32_t b = word.size() > 2 ? StrToIntZ(word.substr(2, 1)) : 0;
    w.Mbs = settings::TextBase(b);
    rd.CrvFl = false;
  }
  void AttrBit(int32_t bit) { w.Attr |= bit; }
  void PointColour(int32_t) {
    w.PtCol = StrToIntZ(Rest(2));
    rd.CrvFl = false;
  }
  void PolylineStart(int32_t) {
    rd.CrvNo = settings::AddWrap(rd.CrvNo, 1);
    rd.CrvFl = true;
    rd.DimFl = false;
  }
  void DimensionStart(int32_t) {
    rd.DimFl = true;
    rd.CrvFl = false;
  }
  void GroupEnd(int32_t) {
    rd.CrvFl = false;
    rd.DimFl = false;
  }
  void IndicatedPoint(int32_t) {
    int32_t sta = 0;
    const int32_t k = StrToIntZ(NumberText(Word(), 2, kHpSuffixes, sta));
    if (k < 1 || k > 99 || k >= static_cast<int32_t>(d.IPoints.size())) return;
    d.IPoints[static_cast<size_t>(k)] = TJwwIndPoint{true, Num(1), Num(2), sta};
    d.IPointN = settings::AddWrap(d.IPointN, 1);
  }
  void NextPointNo(int32_t) {
    int32_t kind = 0;
    w.IPNo = StrToIntZ(NumberText(Word(), 3, kHhpSuffixes, kind));
  }

  // --- entity lines ---
  // A record of the kind with the attributes in force.
  template <class Kind>
  typename Kind::Record New() const {
    typename Kind::Record r{};
    GetWAttr(d, r.att);
    return r;
  }
  // The record, whole, to the receiver; then the state of a next entity.
  template <class Kind>
  void Hand(typename Kind::Record& r) {
    EndEntity();
    Kind::Hand(sink, r);
  }
  void EndEntity() {
    w.Attr = 0;
    w.IPNo = 0;
    rd.CrvFl = false;
    rd.DimFl = false;
  }
  void Circle(int32_t) {
    using R = TJwwEntCircle;
    R r = New<kinds::Circ>();
    Take(r, 1, &R::cx, &R::cy, &R::cr);
    Hand<kinds::Circ>(r);
  }
  void Arc(int32_t) {
    using R = TJwwEntArc;
    R r = New<kinds::Arc>();
    Take(r, 1, &R::cx, &R::cy, &R::cr, &R::sa, &R::ea, &R::he, &R::ka);
    Hand<kinds::Arc>(r);
  }
  // A text after its att from the running state: the fields that the
  // A_ operations fill the same way, from numbers 1 to 4 and token 5.
  void FillTextFromLine(TJwwEntText& t, int32_t code) const {
    FillText(d, t, code, Num(1), Num(2), Num(3), Num(4), Tok(5));
  }
  void Text(int32_t code) {
    if (code == TJwwEntDim::kTextCode && rd.DimFl) return Dimension();
    TJwwEntText r = New<kinds::Text>();
    FillTextFromLine(r, code);
    Hand<kinds::Text>(r);
  }
  // The "cs" line that completes a dimension: the line held in EntSunLine
  // and the text of this line.
  void Dimension() {
    TJwwEntDim m = New<kinds::Dim>();
    m.lin = d.EntSunLine;
    m.lin.CrvNo = 0;
    GetWAttr(d, m.txt.att);
    FillTextFromLine(m.txt, TJwwEntDim::kTextCode);
    Hand<kinds::Dim>(m);
  }
  void Point(int32_t) {
    TJwwEntPnt r = New<kinds::Pnt>();
    r.att.Col = w.PtCol;
    Take(r, 1, &TJwwEntPnt::px, &TJwwEntPnt::py);
    Hand<kinds::Pnt>(r);
  }
  void Mark(int32_t) {
    using R = TJwwEntMark;
    R r = New<kinds::Mark>();
    r.att.Col = w.PtCol;
    Take(r, 1, &R::px, &R::py, &R::bai, &R::ang, &R::cod);
    Hand<kinds::Mark>(r);
  }
  void Block(int32_t) {
    using R = TJwwEntBlk;
    R r = New<kinds::Blk>();
    Take(r, 1, &R::px, &R::py, &R::nam);
    Hand<kinds::Blk>(r);
  }
  // A solid's record with the solid colour in force.
  template <class Kind>
  typename Kind::Record NewSolid() const {
    auto r = New<Kind>();
    r.Color = w.SlCol;
    return r;
  }
  // given: the number of points on the line (2, 3 or 4).
  void Solid(int32_t given) {
    std::array<TPt, 4> p;
    for (int32_t i = 0; i < given; ++i)
      p[static_cast<size_t>(i)] = TPt{Num(2 * i + 1), Num(2 * i + 2)};
    const TSlCorners c = PickSlCorners(p, given);
    // Corner i of the solid: the i-th point picked.
    const auto put = [&](size_t i, double& x, double& y) {
      const TPt& q = p[static_cast<size_t>(c.pick[i])];
      x = q.x;
      y = q.y;
    };
    if (c.count == 2) {
      auto r = NewSolid<kinds::Sld2>();
      put(0, r.x1, r.y1);
      put(1, r.x2, r.y2);
      Hand<kinds::Sld2>(r);
    } else if (c.count == 3) {
      auto r = NewSolid<kinds::Sld3>();
      put(0, r.x1, r.y1);
      put(1, r.x2, r.y2);
      put(2, r.x3, r.y3);
      Hand<kinds::Sld3>(r);
    } else {
      auto r = NewSolid<kinds::Sld4>();
      put(0, r.x1, r.y1);
      put(1, r.x2, r.y2);
      put(2, r.x3, r.y3);
      put(3, r.x4, r.y4);
      Hand<kinds::Sld4>(r);
    }
  }
  // "sc" "se" "so" "sg": seven numbers, then Last: the code fl or the inner
  // radius ri.
  template <class Kind, auto Last>
  void RoundSolid(int32_t) {
    using R = typename Kind::Record;
    R r = NewSolid<Kind>();
    Take(r, 1, &R::cx, &R::cy, &R::cr, &R::he, &R::ka, &R::sa, &R::da, Last);
    Hand<Kind>(r);
  }
  // Four numbers, the line word the first: a line entity, or the line of the
  // dimension being built. Group and dimension stay as they are.
  void Coordinates(int32_t) {
    const auto take = [this](TJwwEntLine& l) {
      Take(l, 0, &TJwwEntLine::x1, &TJwwEntLine::y1, &TJwwEntLine::x2, &TJwwEntLine::y2);
      w.Attr = 0;
      w.IPNo = 0;
    };
    if (rd.DimFl) {
      GetWAttr(d, d.EntSunLine.att);
      d.EntSunLine.CrvNo = 0;
      return take(d.EntSunLine);
    }
    TJwwEntLine l = New<kinds::Line>();
    l.CrvNo = rd.CrvFl ? rd.CrvNo : 0;
    take(l);
    kinds::Line::Hand(sink, l);
  }
};

// The rules in the order they are tried; the first whose word test and count
// test both hold is carried out.
// clang-format off
constexpr TRule kRules[] = {
    {TWordTest::Contains, u"file=", TCountTest::None, 0, &TLineReader::FileName, 0},
    {TWordTest::Equals, u"hk", TCountTest::AtLeast, 2, &TLineReader::AxisAngle, 0},
    {TWordTest::Equals, u"hs", TCountTest::AtLeast, 17, &TLineReader::GroupScales, 0},
    {TWordTest::Equals, u"hzs", TCountTest::AtLeast, 3, &TLineReader::SheetSize, 0},
    {TWordTest::Equals, u"hcw", TCountTest::AtLeast, 11, &TLineReader::TextTypes, 0},
    {TWordTest::Equals, u"hch", TCountTest::AtLeast, 11, &TLineReader::TextTypes, 1},
    {TWordTest::Equals, u"hcd", TCountTest::AtLeast, 11, &TLineReader::TextTypes, 2},
    {TWordTest::Equals, u"hcc", TCountTest::AtLeast, 11, &TLineReader::TextTypes, 3},
    {TWordTest::Equals, u"bz", TCountTest::None, 0, &TLineReader::DimensionsOn, 0},
    {TWordTest::Equals, u"hn", TCountTest::AtLeast, 5, &TLineReader::DrawingArea, 0},
    {TWordTest::Equals, u"hrgb", TCountTest::AtLeast, 9, &TLineReader::RgbValues, 0},
    {TWordTest::BeginsWith, u"lgn", TCountTest::None, 0, &TLineReader::GroupName, 0},
    {TWordTest::BeginsWith, u"lyn", TCountTest::None, 0, &TLineReader::LayerName, 0},
    {TWordTest::BeginsWith, u"lg", TCountTest::None, 0, &TLineReader::Group, 0},
    {TWordTest::BeginsWith, u"ly", TCountTest::None, 0, &TLineReader::Layer, 0},
    {TWordTest::BeginsWith, u"lc", TCountTest::None, 0, &TLineReader::Colour, 0},
    {TWordTest::BeginsWith, u"lt", TCountTest::None, 0, &TLineReader::LineType, 0},
    {TWordTest::BeginsWith, u"lw", TCountTest::None, 0, &TLineReader::Width, 0},
    {TWordTest::BeginsWith, u"cn$", TCountTest::None, 0, &TLineReader::Font, 0},
    {TWordTest::BeginsWith, u"cn", TCountTest::None, 0, &TLineReader::TextType, 0},
    {TWordTest::BeginsWith, u"cc", TCountTest::None, 0, &TLineReader::TextBase, 0},
    {TWordTest::Equals, u"z1", TCountTest::None, 0, &TLineReader::AttrBit, 1},
    {TWordTest::Equals, u"z2", TCountTest::None, 0, &TLineReader::AttrBit, 2},
    {TWordTest::Equals, u"z3", TCountTest::None, 0, &TLineReader::AttrBit, 4},
    {TWordTest::Equals, u"z4", TCountTest::None, 0, &TLineReader::AttrBit, 8},
    {TWordTest::Equals, u"z5", TCountTest::None, 0, &TLineReader::AttrBit, 16},
    {TWordTest::BeginsWith, u"pn", TCountTest::None, 0, &TLineReader::PointColour, 0},
    {TWordTest::Equals, u"pl", TCountTest::None, 0, &TLineReader::PolylineStart, 0},
    {TWordTest::Equals, u"msg", TCountTest::None, 0, &TLineReader::DimensionStart, 0},
    {TWordTest::Equals, u"#", TCountTest::None, 0, &TLineReader::GroupEnd, 0},
    {TWordTest::BeginsWith, u"hp", TCountTest::AtLeast, 3, &TLineReader::IndicatedPoint, 0},
    {TWordTest::BeginsWith, u"hhp", TCountTest::None, 0, &TLineReader::NextPointNo, 0},
    {TWordTest::Equals, u"ci", TCountTest::Exactly, 4, &TLineReader::Circle, 0},
    {TWordTest::Equals, u"ci", TCountTest::AtLeast, 8, &TLineReader::Arc, 0},
    // The ten text words share one place in the order; the argument is the
    // text code. A "cs" line may complete a dimension instead.
    {TWordTest::Equals, u"ch", TCountTest::AtLeast, 6, &TLineReader::Text, 0},
    {TWordTest::Equals, u"cv", TCountTest::AtLeast, 6, &TLineReader::Text, 1},
    {TWordTest::Equals, u"cs", TCountTest::AtLeast, 6, &TLineReader::Text, 2},
    {TWordTest::Equals, u"cr", TCountTest::AtLeast, 6, &TLineReader::Text, 3},
    {TWordTest::Equals, u"co", TCountTest::AtLeast, 6, &TLineReader::Text, 4},
    {TWordTest::Equals, u"cp", TCountTest::AtLeast, 6, &TLineReader::Text, 5},
    {TWordTest::Equals, u"ct", TCountTest::AtLeast, 6, &TLineReader::Text, 6},
    {TWordTest::Equals, u"ck", TCountTest::AtLeast, 6, &TLineReader::Text, 7},
    {TWordTest::Equals, u"cz", TCountTest::AtLeast, 6, &TLineReader::Text, 8},
    {TWordTest::Equals, u"c2", TCountTest::AtLeast, 6, &TLineReader::Text, 9},
    {TWordTest::Equals, u"pt", TCountTest::Exactly, 3, &TLineReader::Point, 0},
    {TWordTest::Equals, u"pt", TCountTest::AtLeast, 6, &TLineReader::Mark, 0},
    {TWordTest::Equals, u"BL", TCountTest::AtLeast, 4, &TLineReader::Block, 0},
    {TWordTest::Equals, u"sl", TCountTest::Exactly, 5, &TLineReader::Solid, 2},
    {TWordTest::Equals, u"sl", TCountTest::Exactly, 7, &TLineReader::Solid, 3},
    {TWordTest::Equals, u"sl", TCountTest::AtLeast, 9, &TLineReader::Solid, 4},
    {TWordTest::Equals, u"sc", TCountTest::AtLeast, 9, &TLineReader::RoundSolid<kinds::SldC, &TJwwEntSldC::fl>, 0},
    {TWordTest::Equals, u"se", TCountTest::AtLeast, 9, &TLineReader::RoundSolid<kinds::SldE, &TJwwEntSldC::fl>, 0},
    {TWordTest::Equals, u"so", TCountTest::AtLeast, 9, &TLineReader::RoundSolid<kinds::SldO, &TJwwEntSldD::ri>, 0},
    {TWordTest::Equals, u"sg", TCountTest::AtLeast, 9, &TLineReader::RoundSolid<kinds::SldG, &TJwwEntSldD::ri>, 0},
    {TWordTest::Any, u"", TCountTest::Exactly, 4, &TLineReader::Coordinates, 0},
};
// clang-format on

// The rules a line word can meet, by its first unit (ASCII; one list for
// everything else and for the empty word), in the order of kRules: those
// whose word starts with that unit, and the "contains" and "any word" rules.
// A coordinate line tries two rules instead of all of them.
using TRuleList = std::vector<uint8_t>;

template <class Rules>
std::array<TRuleList, 129> RulesByFirstUnit(const Rules& rules) {
  std::array<TRuleList, 129> lists;
  for (size_t c = 0; c < lists.size(); ++c) {
    for (size_t k = 0; k < std::size(rules); ++k) {
      const auto& r = rules[k];
      const bool always = r.wordTest == TWordTest::Contains || r.wordTest == TWordTest::Any;
      if (always || (c < 128 && !r.word.empty() && r.word[0] == c))
        lists[c].push_back(static_cast<uint8_t>(k));
    }
  }
  return lists;
}

// The first rule whose word test and count test both hold for a line of
// this word and token count, or null; word holds UTF-16 units or bytes.
template <class Unit>
const TRule* Match(std::basic_string_view<Unit> word, int32_t n) {
  static const std::array<TRuleList, 129> byFirst = RulesByFirstUnit(kRules);
  const auto unit = word.empty() ? 128u : static_cast<std::make_unsigned_t<Unit>>(word[0]);
  for (const uint8_t k : byFirst[std::min(unit, 128u)]) {
    const TRule& r = kRules[k];
    if (WordFits(r.wordTest, r.word, word) && CountFits(r.countTest, r.count, n)) return &r;
  }
  return nullptr;
}

void TLineReader::Apply() {
  if (const TRule* r = Match(Word(), n)) (this->*r->act)(r->arg);
}

}  // namespace

void InterpretLine(TJGdata& d, std::u16string_view line, TJwwTokens& tokens,
                   linecolor::TJwwSink& sink) {
  CutTokens(line, tokens);
  if (tokens.n == 1 && tokens.slot[0].empty()) return;
  TLineReader{d,   TJGdata::TInternal::Running(d), TJGdata::TInternal::Reading(d), tokens, tokens.n,
              sink}
      .Apply();
}
