// Reading JWC_TEMP.TXT into the model: loading and encoding, the tokens of a
// line, and the ordered rules that turn a line into settings or entities.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <exception>
#include <future>
#include <initializer_list>
#include <new>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <utility>
#include <vector>

#include <linecolor/exchange/JwwGaibu.h>
#include <linecolor/exchange/JwwKinds.h>
#include <linecolor/fields/MyFunc.h>
#include "exchange/JwwGaibuInternal.h"
#include "exchange/MemLinesInternal.h"
#include "exchange/ReadTemp.h"
#include "exchange/Settings.h"
#include "exchange/Tokens.h"
#include "fields/Failure.h"
#include "fields/TextCodec.h"
#include "platform/Files.h"
#include "platform/LargePages.h"

namespace {

constexpr int32_t kSlots = TJwwTokens::kSlots;

// Units the scan treats specially: control characters everywhere, and in the
// leading part the blank, the double quote and "=". Everything else, the
// half-width katakana and both halves of a surrogate pair included, goes into
// the current slot unchanged, so a pair is never split. All of them are
// ASCII, and no byte of a multi-byte UTF-8 or CP932 character is one of
// them, so the scan reads the bytes of such a line as it reads its text.
template <class Unit>
constexpr bool IsSpecial(Unit unit, bool lead) {
  const auto c = static_cast<std::make_unsigned_t<Unit>>(unit);
  return c < 0x20 || (lead && (c == ' ' || c == '"' || c == '='));
}

// How far a scan goes: the whole line, or only as far as the rules that add
// entities can tell lines apart. None of them asks for more than 9 tokens,
// and once the leading part ends the count is settled (and a line whose
// word is still open there has n = 1, which no such rule takes); so the
// count stops at kSettledCount, and the word may stay unfinished.
enum class TScan : uint8_t { Whole, Count };
constexpr int32_t kSettledCount = 10;

// Cuts line into tokens, handing each piece of token k to put(k, piece), and
// returns the token count n. A line with more than 400 tokens keeps its
// first 400 exactly, drops the rest and has n = 400. No count test asks for
// more than 17 tokens, so every rule decides as it would with unlimited
// slots, and no value a rule reads lies beyond token 356; only a name line
// of that length loses its tail.
template <class Unit, class Put>
int32_t ScanTokens(std::basic_string_view<Unit> line, Put&& put, TScan scan = TScan::Whole) {
  int32_t cur = 0;      // kSlots once the slots are full: the rest is dropped
  bool filled = false;  // the current token holds something
  bool lead = true;
  const auto piece = [&](std::basic_string_view<Unit> part) {
    if (cur < kSlots) put(cur, part);
    filled = true;
  };
  size_t i = 0;
  while (i < line.size()) {
    if (scan == TScan::Count && (!lead || cur >= kSettledCount)) break;
    const Unit c = line[i];
    if (!IsSpecial(c, lead)) {
      size_t j = i + 1;
      while (j < line.size() && !IsSpecial(line[j], lead)) ++j;
      piece(line.substr(i, j - i));
      i = j;
      continue;
    }
    if (lead && c == '"') {
      lead = false;
    } else if (lead && c == '=') {
      piece(line.substr(i, 1));
      lead = false;
    } else if (lead && (c == ' ' || c == '\t')) {
      if (cur < kSlots && filled) {
        ++cur;
        filled = false;
      }
    }  // any other control character is dropped
    ++i;
  }
  return std::min(cur, kSlots - 1) + 1;
}

// The tokens of line in the slots; the slots used by the previous line
// (t.n of them) are emptied first. A token of one piece, or of pieces that
// follow one another in the line, is a view of the line; one whose pieces
// have a dropped character between them is copied into t.joined.
void CutTokens(std::u16string_view line, TJwwTokens& t) {
  for (int32_t k = 0; k < t.n; ++k) t.slot[static_cast<size_t>(k)] = {};
  t.joined.clear();
  t.joins.clear();
  t.n = ScanTokens(line, [&](int32_t k, std::u16string_view part) {
    std::u16string_view& s = t.slot[static_cast<size_t>(k)];
    if (!t.joins.empty() && t.joins.back().slot == k) {
      t.joined.append(part);
    } else if (s.empty()) {
      s = part;
    } else if (s.data() + s.size() == part.data()) {
      s = std::u16string_view(s.data(), s.size() + part.size());
    } else {
      t.joins.push_back({k, t.joined.size()});
      t.joined.append(s);
      t.joined.append(part);
    }
  });
  // The views into t.joined only now that it has stopped growing.
  const std::u16string_view joined = t.joined;
  for (size_t j = 0; j < t.joins.size(); ++j) {
    const size_t from = t.joins[j].from;
    const size_t to = j + 1 < t.joins.size() ? t.joins[j + 1].from : joined.size();
    t.slot[static_cast<size_t>(t.joins[j].slot)] = joined.substr(from, to - from);
  }
}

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
constexpr TSuffix kHpSuffixes[] = {
    {u"ch", 4}, {u"ci", 3}, {u"ln", 2}, {u"-", 1}};
constexpr TSuffix kHhpSuffixes[] = {{u"ch", 4}, {u"ci", 3}, {u"ln", 2}};

// The number text of word from position from up to the first suffix found,
// or to its end; kind receives the suffix kind, 0 for none.
std::u16string_view NumberText(std::u16string_view word, size_t from,
                               std::span<const TSuffix> suffixes,
                               int32_t& kind) {
  kind = 0;
  const std::u16string_view rest =
      from < word.size() ? word.substr(from) : std::u16string_view{};
  for (const TSuffix& s : suffixes) {
    const size_t pos = word.find(s.text);
    if (pos == std::u16string_view::npos) continue;
    kind = s.kind;
    return pos > from ? word.substr(from, pos - from) : std::u16string_view{};
  }
  return rest;
}

struct TPt {
  double x = 0, y = 0;
};

// Corners of "sl" solids coincide within 1e-12 on both axes (not the 1e-10
// of the output side); a NaN never coincides, which the comparisons give by
// themselves.
bool SlCoincide(TPt a, TPt b) {
  return std::fabs(a.x - b.x) <= 1e-12 && std::fabs(a.y - b.y) <= 1e-12;
}

// The corners an "sl" line keeps: how many and which of P1..P4 (0-based).
struct TSlCorners {
  int32_t count;
  std::array<int32_t, 4> pick;
};

// given is the number of points on the line: 2 (n = 5), 3 (n = 7) or 4.
TSlCorners PickSlCorners(const std::array<TPt, 4>& p, int32_t given) {
  const auto co = [&p](int a, int b) { return SlCoincide(p[a], p[b]); };
  if (given == 2) return {2, {0, 1}};
  if (given == 3) {
    if (co(0, 1)) return {2, {0, 2}};
    if (co(1, 2)) return {2, {0, 1}};
    return {3, {0, 1, 2}};
  }
  if (co(0, 1) && co(0, 2)) return {2, {0, 3}};
  if (co(1, 2) && co(1, 3)) return {2, {0, 1}};
  if (co(0, 1) && co(2, 3)) return {2, {0, 2}};
  if (co(3, 0) || co(3, 1) || co(3, 2)) return {3, {0, 1, 2}};
  if (co(2, 0) || co(2, 1)) return {3, {0, 1, 3}};
  if (co(1, 0)) return {3, {0, 2, 3}};
  return {4, {0, 1, 2, 3}};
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
    case TWordTest::Equals: return std::ranges::equal(w, word, same);
    case TWordTest::BeginsWith:
      return w.size() >= word.size() && std::ranges::equal(w.substr(0, word.size()), word, same);
    case TWordTest::Contains:  // std::search: clang 14 cannot build ranges::search here
      return !word.empty() && std::search(w.begin(), w.end(), word.begin(), word.end(), same) != w.end();
    case TWordTest::Any: return true;
  }
  return false;
}

bool CountFits(TCountTest t, int32_t count, int32_t n) {
  switch (t) {
    case TCountTest::None: return true;
    case TCountTest::AtLeast: return n >= count;
    case TCountTest::Exactly: return n == count;
  }
  return false;
}

// A set of kind codes, bit 1 << code each.
using TKindSet = uint16_t;
constexpr TKindSet Kinds(std::initializer_list<int32_t> codes) {
  TKindSet set = 0;
  for (const int32_t c : codes) set = static_cast<TKindSet>(set | (1u << c));
  return set;
}

template <class T>
void ReserveMore(std::vector<T>& v, int32_t count, int64_t more) {
  if (more == 0) return;
  const int64_t want = std::max<int64_t>(count, 0) + more + 999;
  if (static_cast<int64_t>(v.capacity()) >= want) return;
  v.reserve(static_cast<size_t>(want));
  platform::AdviseLargePages(v.data() + v.size(), (v.capacity() - v.size()) * sizeof(T));
}

}  // namespace

// One line in hand: its tokens, its count and the rule handlers. Handlers
// take the argument of their table row (a bit, a text code, a kind ...).
struct TLineReader {
  using TRunning = TJGdata::TInternal::TRunning;
  TJGdata& d;
  TRunning& w;
  const TJwwTokens& t;
  int32_t n;

  struct TRule {
    TWordTest wordTest;
    std::u16string_view word;
    TCountTest countTest;
    int32_t count;
    void (TLineReader::*act)(int32_t);
    int32_t arg;
    TKindSet adds = 0;  // the kinds whose records act may append
  };
  static const TRule kRules[];

  // The first rule whose word test and count test both hold for a line of
  // this word and token count, or null; w holds UTF-16 units or bytes.
  template <class Unit>
  static const TRule* Match(std::basic_string_view<Unit> w, int32_t n);
  void Apply();

  // --- tokens and values ---
  // Token k (k < 400); the slots from n on are empty.
  std::u16string_view Tok(int32_t k) const { return t.slot[static_cast<size_t>(k)]; }
  std::u16string_view Word() const { return t.slot[0]; }
  // The line word without its first `from` units.
  std::u16string_view Rest(size_t from) const {
    const std::u16string_view w = Word();
    return from < w.size() ? w.substr(from) : std::u16string_view{};
  }
  double Num(int32_t k) const { return StrToFloatZ(Tok(k)); }
  int32_t Int(int32_t k) const { return StrToIntZ(Tok(k)); }
  // Token k read as a field of type T: a number, an integer or a text.
  template <class T>
  T Value(int32_t k) const {
    if constexpr (std::is_same_v<T, double>) return Num(k);
    else if constexpr (std::is_same_v<T, int32_t>) return Int(k);
    else return T(Tok(k));
  }
  // Tokens first, first + 1, ... into the fields of r, in the order given.
  template <class R, class... T>
  void Take(R& r, int32_t first, T R::*... field) const {
    int32_t k = first;
    ((r.*field = Value<T>(k++)), ...);
  }
  // "lg" / "ly": the third unit as a hexadecimal digit, 0 for anything else.
  int32_t HexDigitAt(size_t i) const {
    const std::u16string_view w = Word();
    if (i >= w.size()) return 0;
    const char16_t s[2] = {u'$', w[i]};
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
        case 0: m.W = Num(k); break;
        case 1: m.H = Num(k); break;
        case 2: m.D = Num(k); break;
        default: m.C = Int(k); break;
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
  void LayerName(int32_t) {
    SetAt(d.LayName, LayerIndex(w.LGrp, w.Lay), Name());
  }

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
    w.CrvFl = false;
    TakeFirst(w.FlgLGrp, d.CurLGrp, g);
    if (n >= 2) SetAt(d.LGrpStat, g, Int(1));
  }
  void Layer(int32_t) {
    const int32_t l = HexDigitAt(2);
    w.Lay = l;
    w.CrvFl = false;
    TakeFirst(w.FlgLay, d.CurLay, l);
    if (n >= 2) SetAt(d.LayStat, LayerIndex(w.LGrp, l), Int(1));
  }
  void Colour(int32_t) {
    const int32_t c = StrToIntZ(Rest(2));
    w.Col = c;
    if (c == 10 && n >= 2) w.SlCol = Int(1);
    w.CrvFl = false;
    TakeFirst(w.FlgCol, d.CurCol, c);
  }
  void LineType(int32_t) {
    const int32_t t = StrToIntZ(Rest(2));
    w.Ltp = t;
    w.CrvFl = false;
    TakeFirst(w.FlgLtp, d.CurLtp, t);
  }
  void Width(int32_t) {
    const int32_t wd = StrToIntZ(Rest(2));
    w.Wid = wd;
    w.CrvFl = false;
    TakeFirst(w.FlgWid, d.CurWid, wd);
    d.WidF = true;
  }
  void Font(int32_t) {
    const std::u16string_view f = Rest(3);
    w.Font = TJwwFont(f);
    w.CrvFl = false;
    if (d.CurFont.empty()) d.CurFont.assign(f);
  }
  void TextType(int32_t) {
    const int32_t m = StrToIntZ(Rest(2));
    const bool sized = m == 0 && n >= 5;
    w.Mjs = m;
    if (sized) Take(w, 1, &TRunning::MjsW, &TRunning::MjsH, &TRunning::MjsD, &TRunning::MjsC);
    w.CrvFl = false;
    if (!w.FlgMjs) return;
    d.CurMjs = m;
    if (sized) {
      d.CurMjsW = w.MjsW;
      d.CurMjsH = w.MjsH;
      d.CurMjsD = w.MjsD;
      d.CurMjsC = w.MjsC;
    }
    w.FlgMjs = false;
  }
  void TextBase(int32_t) {
    const std::u16string_view word = Word();
    const int32_t b = word.size() > 2 ? StrToIntZ(word.substr(2, 1)) : 0;
    w.Mbs = settings::TextBase(b);
    w.CrvFl = false;
  }
  void AttrBit(int32_t bit) { w.Attr |= bit; }
  void PointColour(int32_t) {
    w.PtCol = StrToIntZ(Rest(2));
    w.CrvFl = false;
  }
  void PolylineStart(int32_t) {
    w.CrvNo = settings::AddWrap(w.CrvNo, 1);
    w.CrvFl = true;
    w.DimFl = false;
  }
  void DimensionStart(int32_t) {
    w.DimFl = true;
    w.CrvFl = false;
  }
  void GroupEnd(int32_t) {
    w.CrvFl = false;
    w.DimFl = false;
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
  void EndEntity() {
    w.Attr = 0;
    w.IPNo = 0;
    w.CrvFl = false;
    w.DimFl = false;
  }
  void Circle(int32_t) {
    using R = TJwwEntCircle;
    Take(AppendEnt<kinds::Circ>(d), 1, &R::cx, &R::cy, &R::cr);
    EndEntity();
  }
  void Arc(int32_t) {
    using R = TJwwEntArc;
    Take(AppendEnt<kinds::Arc>(d), 1, &R::cx, &R::cy, &R::cr, &R::sa, &R::ea, &R::he, &R::ka);
    EndEntity();
  }
  // A text after its att from the running state: the fields that the
  // A_ operations fill the same way, from numbers 1 to 4 and token 5.
  void FillTextFromLine(TJwwEntText& t, int32_t code) const {
    FillText(d, t, code, Num(1), Num(2), Num(3), Num(4), Tok(5));
  }
  void Text(int32_t code) {
    if (code == TJwwEntDim::kTextCode && w.DimFl) {
      Dimension();
    } else {
      FillTextFromLine(AppendEnt<kinds::Text>(d), code);
    }
    EndEntity();
  }
  // The "cs" line that completes a dimension: the line held in EntSunLine
  // and the text of this line.
  void Dimension() {
    TJwwEntDim& m = AppendEnt<kinds::Dim>(d);
    m.lin = d.EntSunLine;
    m.lin.CrvNo = 0;
    GetWAttr(d, m.txt.att);
    FillTextFromLine(m.txt, TJwwEntDim::kTextCode);
  }
  void Point(int32_t) {
    TJwwEntPnt& r = AppendEnt<kinds::Pnt>(d);
    r.att.Col = w.PtCol;
    Take(r, 1, &TJwwEntPnt::px, &TJwwEntPnt::py);
    EndEntity();
  }
  void Mark(int32_t) {
    using R = TJwwEntMark;
    R& r = AppendEnt<kinds::Mark>(d);
    r.att.Col = w.PtCol;
    Take(r, 1, &R::px, &R::py, &R::bai, &R::ang, &R::cod);
    EndEntity();
  }
  void Block(int32_t) {
    using R = TJwwEntBlk;
    Take(AppendEnt<kinds::Blk>(d), 1, &R::px, &R::py, &R::nam);
    EndEntity();
  }
  // A solid's record with the solid colour in force.
  template <class Kind>
  typename Kind::Record& NewSolid() {
    auto& r = AppendEnt<Kind>(d);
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
      auto& r = NewSolid<kinds::Sld2>();
      put(0, r.x1, r.y1);
      put(1, r.x2, r.y2);
    } else if (c.count == 3) {
      auto& r = NewSolid<kinds::Sld3>();
      put(0, r.x1, r.y1);
      put(1, r.x2, r.y2);
      put(2, r.x3, r.y3);
    } else {
      auto& r = NewSolid<kinds::Sld4>();
      put(0, r.x1, r.y1);
      put(1, r.x2, r.y2);
      put(2, r.x3, r.y3);
      put(3, r.x4, r.y4);
    }
    EndEntity();
  }
  // "sc" "se" "so" "sg": seven numbers, then Last: the code fl or the inner
  // radius ri.
  template <class Kind, auto Last>
  void RoundSolid(int32_t) {
    using R = typename Kind::Record;
    Take(NewSolid<Kind>(), 1, &R::cx, &R::cy, &R::cr, &R::he, &R::ka, &R::sa, &R::da, Last);
    EndEntity();
  }
  // Four numbers, the line word the first: a line entity, or the line of the
  // dimension being built. Group and dimension stay as they are.
  void Coordinates(int32_t) {
    TJwwEntLine& l = w.DimFl ? d.EntSunLine
                               : AppendEnt<kinds::Line>(d);
    if (w.DimFl) GetWAttr(d, l.att);
    l.CrvNo = !w.DimFl && w.CrvFl ? w.CrvNo : 0;
    Take(l, 0, &TJwwEntLine::x1, &TJwwEntLine::y1, &TJwwEntLine::x2, &TJwwEntLine::y2);
    w.Attr = 0;
    w.IPNo = 0;
  }
};

namespace {
constexpr TKindSet kText = Kinds({KIND_TEXT});
constexpr TKindSet kDimText = Kinds({KIND_TEXT, KIND_DIM});
}  // namespace

// The rules in the order they are tried; the first whose word test and count
// test both hold is carried out.
const TLineReader::TRule TLineReader::kRules[] = {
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
    {TWordTest::Equals, u"ci", TCountTest::Exactly, 4, &TLineReader::Circle, 0, Kinds({KIND_CIRC})},
    {TWordTest::Equals, u"ci", TCountTest::AtLeast, 8, &TLineReader::Arc, 0, Kinds({KIND_ARC})},
    // The ten text words share one place in the order; the argument is the
    // text code. A "cs" line may complete a dimension instead.
    {TWordTest::Equals, u"ch", TCountTest::AtLeast, 6, &TLineReader::Text, 0, kText},
    {TWordTest::Equals, u"cv", TCountTest::AtLeast, 6, &TLineReader::Text, 1, kText},
    {TWordTest::Equals, u"cs", TCountTest::AtLeast, 6, &TLineReader::Text, 2, kDimText},
    {TWordTest::Equals, u"cr", TCountTest::AtLeast, 6, &TLineReader::Text, 3, kText},
    {TWordTest::Equals, u"co", TCountTest::AtLeast, 6, &TLineReader::Text, 4, kText},
    {TWordTest::Equals, u"cp", TCountTest::AtLeast, 6, &TLineReader::Text, 5, kText},
    {TWordTest::Equals, u"ct", TCountTest::AtLeast, 6, &TLineReader::Text, 6, kText},
    {TWordTest::Equals, u"ck", TCountTest::AtLeast, 6, &TLineReader::Text, 7, kText},
    {TWordTest::Equals, u"cz", TCountTest::AtLeast, 6, &TLineReader::Text, 8, kText},
    {TWordTest::Equals, u"c2", TCountTest::AtLeast, 6, &TLineReader::Text, 9, kText},
    {TWordTest::Equals, u"pt", TCountTest::Exactly, 3, &TLineReader::Point, 0, Kinds({KIND_PNT})},
    {TWordTest::Equals, u"pt", TCountTest::AtLeast, 6, &TLineReader::Mark, 0, Kinds({KIND_MARK})},
    {TWordTest::Equals, u"BL", TCountTest::AtLeast, 4, &TLineReader::Block, 0, Kinds({KIND_BLK})},
    {TWordTest::Equals, u"sl", TCountTest::Exactly, 5, &TLineReader::Solid, 2, Kinds({KIND_SLD2})},
    {TWordTest::Equals, u"sl", TCountTest::Exactly, 7, &TLineReader::Solid, 3, Kinds({KIND_SLD2, KIND_SLD3})},
    {TWordTest::Equals, u"sl", TCountTest::AtLeast, 9, &TLineReader::Solid, 4, Kinds({KIND_SLD2, KIND_SLD3, KIND_SLD4})},
    {TWordTest::Equals, u"sc", TCountTest::AtLeast, 9, &TLineReader::RoundSolid<kinds::SldC, &TJwwEntSldC::fl>, 0, Kinds({KIND_SLDC})},
    {TWordTest::Equals, u"se", TCountTest::AtLeast, 9, &TLineReader::RoundSolid<kinds::SldE, &TJwwEntSldC::fl>, 0, Kinds({KIND_SLDE})},
    {TWordTest::Equals, u"so", TCountTest::AtLeast, 9, &TLineReader::RoundSolid<kinds::SldO, &TJwwEntSldD::ri>, 0, Kinds({KIND_SLDO})},
    {TWordTest::Equals, u"sg", TCountTest::AtLeast, 9, &TLineReader::RoundSolid<kinds::SldG, &TJwwEntSldD::ri>, 0, Kinds({KIND_SLDG})},
    {TWordTest::Any, u"", TCountTest::Exactly, 4, &TLineReader::Coordinates, 0, Kinds({KIND_LINE})},
};

namespace {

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

}  // namespace

template <class Unit>
const TLineReader::TRule* TLineReader::Match(std::basic_string_view<Unit> w,
                                                               int32_t n) {
  static const std::array<TRuleList, 129> byFirst = RulesByFirstUnit(kRules);
  const auto unit = w.empty() ? 128u : static_cast<std::make_unsigned_t<Unit>>(w[0]);
  for (const uint8_t k : byFirst[std::min(unit, 128u)]) {
    const TRule& r = kRules[k];
    if (WordFits(r.wordTest, r.word, w) && CountFits(r.countTest, r.count, n)) return &r;
  }
  return nullptr;
}

void TLineReader::Apply() {
  if (const TRule* r = Match(Word(), n)) (this->*r->act)(r->arg);
}

void InterpretLine(TJGdata& d, std::u16string_view line, TJwwTokens& tokens) {
  CutTokens(line, tokens);
  if (tokens.n == 1 && tokens.slot[0].empty()) return;
  TLineReader{d, TJGdata::TInternal::Running(d), tokens, tokens.n}.Apply();
}

// What the lines of a text need: how many meet each rule, and the lines and
// bytes of those that hold anything (blank lines cost no room in the
// answer).
struct TLineCount {
  std::array<int64_t, std::size(TLineReader::kRules)> hits{};
  size_t lines = 0, bytes = 0;

  void Add(std::string_view text) {
    std::string word;
    ForEachLine(text, [&](std::string_view line) {
      word.clear();
      const int32_t n = ScanTokens(
          line, [&](int32_t k, std::string_view part) {
            if (k == 0) word.append(part);
          },
          TScan::Count);
      if (n == 1 && word.empty()) return;
      ++lines;
      bytes += line.size() + 2;
      const TLineReader::TRule* rule = TLineReader::Match(std::string_view(word), n);
      if (rule != nullptr) ++hits[static_cast<size_t>(rule - TLineReader::kRules)];
    });
  }
  void Add(const TLineCount& other) {
    for (size_t r = 0; r < hits.size(); ++r) hits[r] += other.hits[r];
    lines += other.lines;
    bytes += other.bytes;
  }
};

namespace {

// Below this a second thread costs more than it saves.
constexpr size_t kHalfOnItsOwn = size_t{1} << 20;

}  // namespace

void ReserveForLines(TJGdata& d, std::string_view text) {
  // Each line counts by itself: a large text is counted in two halves, the
  // second on a thread of its own.
  TLineCount count;
  const size_t half =
      text.size() >= 2 * kHalfOnItsOwn ? PieceEnd(text, 0, text.size() / 2) : text.size();
  std::future<TLineCount> second;
  if (half < text.size()) {
    try {
      second = std::async(std::launch::async, [rest = text.substr(half)] {
        TLineCount c;
        c.Add(rest);
        return c;
      });
    } catch (const std::system_error&) {  // no thread to be had: one counts all
    }
  }
  count.Add(text.substr(0, second.valid() ? half : text.size()));
  if (second.valid()) count.Add(second.get());
  const auto& hits = count.hits;
  constexpr size_t kRuleCount = std::size(TLineReader::kRules);
  std::array<int64_t, 16> bound{};  // records each kind may get
  int64_t any = 0;                  // entries EntNo may get
  for (size_t r = 0; r < kRuleCount; ++r) {
    const TKindSet adds = TLineReader::kRules[r].adds;
    if (adds != 0) any += hits[r];
    for (size_t code = 0; code < bound.size(); ++code)
      if ((adds >> code) & 1u) bound[code] += hits[r];
  }
  ReserveMore(d.EntNo, d.EntN, any);
  kinds::ForEachKind([&](auto k) {
    using Kind = decltype(k);
    ReserveMore(Kind::Array(d), Kind::Count(d), bound[Kind::kCode]);
  });
  // A write-back answers about as many lines and bytes as it read; an
  // eighth more leaves room for the attribute lines a rule adds.
  TMemLines::TInternal::Reserve(d.t_Mem, count.bytes + count.bytes / 8, count.lines + count.lines / 8);
}

namespace {

// The lines of the file fn, which exists, interpreted into d: the bytes are
// counted for room first (ANSI and UTF-8), then decoded a piece of lines at
// a time, each piece interpreted as it comes, so that no text of the whole
// file is held. Throws when memory runs out, with d half filled.
TJGdata::TTempRead InterpretFile(TJGdata& d, const std::u16string& fn) {
  std::string bytes;
  if (!platform::ReadFileBytes(fn, bytes)) return TJGdata::TTempRead::Unreadable;
  TextEncoding encoding = TextEncoding::Ansi;
  const std::string_view text = TextBytes(bytes, encoding);
  if (encoding == TextEncoding::Ansi || encoding == TextEncoding::Utf8) ReserveForLines(d, text);
  d.MojiCode = encoding == TextEncoding::Utf8;
  TJwwTokens tokens;
  ForEachTextPiece(bytes, [&](std::u16string_view piece) {
    ForEachLine(piece, [&](std::u16string_view line) { InterpretLine(d, line, tokens); });
  });
  return TJGdata::TTempRead::Read;
}

}  // namespace

// All or nothing: the file is read into a copy of the model, which takes the
// model's place only when every line has been interpreted. Only "not found"
// counts as missing; a file that is there but cannot be told apart from none
// (an error of the check itself) is unreadable. Bytes that are not valid in
// the file's encoding are replaced, so a damaged byte costs one character,
// never the selection.
bool TJGdata::OpenTempFile(const std::u16string& fn) {
  MojiCode = false;
  r_Read = [&] {
    try {
      switch (fn.empty() ? platform::PathState::Missing : platform::StatPath(fn)) {
        case platform::PathState::Missing:
        case platform::PathState::NotAFile:
          return TTempRead::Missing;
        case platform::PathState::Unknown:
          return TTempRead::Unreadable;
        case platform::PathState::File:
          break;
      }
      TJGdata next(*this);
      const TTempRead r = InterpretFile(next, fn);
      if (r == TTempRead::Read) *this = std::move(next);
      return r;
    } catch (const std::exception&) {
      return FailureOf(std::current_exception()) == TFailure::NoMemory ? TTempRead::NoMemory
                                                                        : TTempRead::Unreadable;
    }
  }();
  return r_Read == TTempRead::Read;
}
