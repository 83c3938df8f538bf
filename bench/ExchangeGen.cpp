/*
 * Builds a synthetic exchange file as UTF-8 text and, on request, turns it into CP932 bytes.
 * Generator picks one entity kind after another by weight and appends its lines to body_, while
 * attrs_ remembers the attributes in force. The points it places widen an extent that the header
 * needs, so the header is made last and put in front. All random choices come from a single Rng: a
 * draw added, dropped or moved changes what a seed yields from there on. Numbers stay integers
 * until they are printed.
 */
#include "bench/ExchangeGen.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <initializer_list>
#include <stdexcept>
#include <string>

namespace jwcgen {
namespace {

// splitmix64: fixed by its definition, unlike the standard distributions,
// whose results differ between libraries.
class Rng {
 public:
  // Any seed will do, zero included, because Next adds its constant before mixing.
  explicit Rng(uint64_t seed) : s_(seed) {}
  uint64_t Next() {
    uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // 0 .. n - 1.
  int64_t Below(int64_t n) {
    // The high 64 bits of draw times n scale the draw down without a division: for n = 100 a draw
    // of 2^63 gives 50. n must be positive.
    const unsigned __int128 m = static_cast<unsigned __int128>(Next()) * static_cast<uint64_t>(n);
    return static_cast<int64_t>(m >> 64);
  }
  // Both ends are included, hence the + 1: Range(1, 8) is 1 + Below(8).
  int64_t Range(int64_t lo, int64_t hi) { return lo + Below(hi - lo + 1); }
  bool Percent(int64_t p) { return Below(100) < p; }
  template <class T, size_t N>
  const T& Pick(const std::array<T, N>& a) {
    return a[static_cast<size_t>(Below(static_cast<int64_t>(N)))];
  }

 private:
  uint64_t s_;
};

// Coordinates and sizes are whole numbers of 1e-4 mm, so that every value
// the file holds is exact and formatted without floating point.
constexpr int64_t kMm = 10000;
constexpr int64_t kDeg = 10000;  // angles likewise, in 1e-4 degree

void AppendInt(std::string& out, int64_t v) {
  // The longest int64_t takes 20 characters with its sign, so to_chars cannot run out of room and
  // its error code is not read.
  std::array<char, 24> buf{};
  const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), v);
  out.append(buf.data(), r.ptr);
}

// The host's number form: no trailing zeros, no point for whole values.
void AppendTicks(std::string& out, int64_t t) {
  // The sign goes out first because a whole part of 0 would lose it: -5000 gives -0.5.
  if (t < 0) {
    out += '-';
    t = -t;
  }
  AppendInt(out, t / kMm);
  int64_t frac = t % kMm;
  if (frac == 0) return;
  std::array<char, 4> d{};
  // Filling four digits from the right keeps leading zeros: 120500 is 12 and a rest of 500, so d
  // holds 0500, is cut to 05 and gives 12.05. The cutting loop ends because the rest is not zero
  // here.
  for (size_t i = d.size(); i-- > 0; frac /= 10) d[i] = static_cast<char>('0' + frac % 10);
  size_t len = d.size();
  while (d[len - 1] == '0') --len;
  out += '.';
  out.append(d.data(), len);
}

struct Pt {
  int64_t x = 0, y = 0;
};

// Texts of an architectural plan; all of them have a CP932 form.
constexpr std::array<std::string_view, 40> kTexts = {"平面図",
                                                     "１階平面図 Ｓ＝１：１００",
                                                     "立面図",
                                                     "断面図 A-A'",
                                                     "配置図",
                                                     "寝室",
                                                     "洋室（６帖）",
                                                     "和室 ８帖",
                                                     "リビング・ダイニング",
                                                     "キッチン",
                                                     "浴室",
                                                     "洗面脱衣室",
                                                     "便所",
                                                     "玄関",
                                                     "ホール",
                                                     "廊下",
                                                     "収納",
                                                     "ＷＩＣ",
                                                     "納戸",
                                                     "バルコニー",
                                                     "階段 ＵＰ",
                                                     "押入",
                                                     "床：フローリング ｔ＝１２",
                                                     "壁：石膏ボード ｔ＝１２．５ ＡＥＰ",
                                                     "天井：ジプトーン",
                                                     "ＧＬ＋１５０",
                                                     "ＦＬ±０",
                                                     "換気扇",
                                                     "給湯器",
                                                     "エアコン",
                                                     "コンセント",
                                                     "照明器具 ①",
                                                     "外壁：窯業系サイディング",
                                                     "屋根：ガルバリウム鋼板 ⑤",
                                                     "基礎：ベタ基礎",
                                                     "ｶﾞﾚｰｼﾞ",
                                                     "通り芯 X1",
                                                     "図面番号 A-101",
                                                     "縮尺 1/100",
                                                     "髙橋邸 新築工事"};

// Repeats serve as weights, since Pick is uniform: 8 in 10 texts get ch, 1 in 10 cv and 1 in 10
// c2.
constexpr std::array<std::string_view, 10> kTextWords = {"ch", "ch", "ch", "ch", "ch",
                                                         "ch", "ch", "ch", "cv", "c2"};

// Direction of a rotated text as (cos, sin) times 1e7: 30, 45, 60 and 135
// degrees.
constexpr std::array<Pt, 4> kTurns = {Pt{8660254, 5000000}, Pt{7071068, 7071068},
                                      Pt{5000000, 8660254}, Pt{-7071068, 7071068}};

constexpr std::array<std::string_view, 2> kFonts = {"ＭＳ ゴシック", "ＭＳ 明朝"};

// Counts the bytes that do not continue a UTF-8 sequence (10xxxxxx), so the 6 bytes of 寝室 count as
// 2.
int64_t CodePoints(std::string_view s) {
  int64_t n = 0;
  for (const char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// The order is tied to Mix::weights, because PickKind casts an index of that array to Kind.
enum class Kind { Line, Polyline, Text, Circle, Arc, Dim, Point, Mark, Solid };

// Share of each pick by kind, in the order of Kind; the segments of a
// polyline; the percent of values snapped to whole and to half millimetres
// (the rest keep four decimals). In a plan lines and polyline runs make up
// about seven tenths of the entities; a drawing holds more constructed
// points, off the millimetre grid.
struct Mix {
  // Relative weights, which need not add up to 100: those of the plan come to 90.
  std::array<int64_t, 9> weights;
  int64_t min_segments, max_segments;
  int64_t whole, half;
};

// Indexed by Shape.
constexpr std::array<Mix, 2> kMixes = {{
    {{40, 10, 12, 5, 7, 6, 5, 1, 4}, 2, 8, 45, 15},  // plan
    {{45, 15, 12, 8, 6, 6, 4, 0, 4}, 4, 4, 25, 15},  // drawing
}};

// Attributes in force in the file, as the host last wrote them.
struct Attrs {
  // Two values are special: lc 10 stands for a solid's RGB colour, and cn 0 for a text size
  // spelled out in the file.
  int64_t lg = 0, ly = 0, lc = 1, lt = 1, lw = 0, pn = 1, cn = 3;
};

class Generator {
 public:
  // mix is kept by reference and must outlive the generator; the static kMixes does.
  Generator(uint64_t seed, int64_t count, const Mix& mix) : mix_(mix), rng_(seed), left_(count) {
    attrs_.lg = rng_.Below(4);
    attrs_.ly = rng_.Below(16);
    attrs_.lc = rng_.Range(1, 8);
    attrs_.lt = rng_.Range(1, 2);
    attrs_.lw = 0;
    // Not 0, because Header writes cn as a bare number, while cn0 is written with its sizes after
    // it.
    attrs_.cn = rng_.Range(1, 5);
    cursor_ = RandomSite();
  }

  std::string Run(Stats* stats) {
    // Copied before the loop: the body changes attrs_, but the header must give the values in
    // force where the body begins.
    const Attrs first = attrs_;
    while (left_ > 0) {
      if (rng_.Percent(2)) cursor_ = RandomSite();
      Entity(PickKind());
    }
    // Header reads the final lo_ and hi_, so it must come after the loop. With a count of 0 it is
    // the whole file, and its extent is all zeros.
    std::string file = Header(first);
    file += body_;
    if (stats) *stats = stats_;
    return file;
  }

 private:
  // Walks the weights and subtracts each one passed: in the plan r = 52 becomes 12, then 2, which
  // is below 12 and selects Text. A weight of 0 is never chosen.
  Kind PickKind() {
    int64_t total = 0;
    for (const int64_t w : mix_.weights) total += w;
    int64_t r = rng_.Below(total);
    for (size_t k = 0; k < mix_.weights.size(); ++k) {
      if (r < mix_.weights[k]) return static_cast<Kind>(k);
      r -= mix_.weights[k];
    }
    return Kind::Line;
  }

  void Entity(Kind kind) {
    // The RGB colour is for solids alone, so another kind first gets a plain colour, and no
    // further attribute change. A solid that follows a solid may keep it.
    if (kind != Kind::Solid && attrs_.lc == 10) {
      SetColour(rng_.Range(1, 8));  // back from a solid's RGB colour
    } else {
      ChangeAttrs();
    }
    if (rng_.Percent(1)) Emit("z1");
    switch (kind) {
      case Kind::Line:
        Line();
        break;
      case Kind::Polyline:
        Polyline();
        break;
      case Kind::Text:
        Text();
        break;
      case Kind::Circle:
        Circle();
        break;
      case Kind::Arc:
        Arc();
        break;
      case Kind::Dim:
        Dim();
        break;
      case Kind::Point:
        Point();
        break;
      case Kind::Mark:
        Mark();
        break;
      case Kind::Solid:
        Solid();
        break;
    }
  }

  // The host writes an attribute line whenever the next entity's attribute
  // differs from the last one written: every few entities in a selection.
  void ChangeAttrs() {
    if (!rng_.Percent(35)) return;
    const int64_t r = rng_.Below(100);
    if (r < 40) {
      Change(attrs_.lc, rng_.Range(1, 9), "lc", false);
    } else if (r < 60) {
      Change(attrs_.ly, rng_.Below(16), "ly", true);
    } else if (r < 70) {
      // A new lg is followed by the ly in force, although ly itself has not changed.
      if (Change(attrs_.lg, rng_.Below(16), "lg", true)) EmitHex("ly", attrs_.ly);
    } else if (r < 85) {
      Change(attrs_.lt, rng_.Range(1, 9), "lt", false);
    } else {
      constexpr std::array<int64_t, 5> kWidths = {0, 1, 2, 3, 5};
      Change(attrs_.lw, rng_.Pick(kWidths), "lw", false);
    }
  }

  // Writes the attribute line only when the value changes, as the host does.
  bool Change(int64_t& field, int64_t value, std::string_view word, bool hex) {
    if (field == value) return false;
    field = value;
    if (hex) {
      EmitHex(word, value);
    } else {
      EmitInt(word, value);
    }
    return true;
  }

  void SetColour(int64_t c) {
    attrs_.lc = c;
    EmitInt("lc", c);
  }

  // One more entity of a kind (n segments for a polyline).
  void Count(int64_t& kind, int64_t n = 1) {
    kind += n;
    // Each entity must pass through here once, so that the counters add up to the count and left_
    // ends at exactly 0.
    left_ -= n;
  }

  void Line() {
    const Pt a = Near();
    const Pt b = rng_.Percent(70) ? AxisStep(a) : Near();
    Coords({a.x, a.y, b.x, b.y});
    Count(stats_.lines);
  }

  void Polyline() {
    // Cut to what is left, or the file would exceed its count: a draw of 6 with 3 left gives 3
    // segments. Run calls this only while left_ is above 0, so there is at least one.
    const int64_t segments =
        std::min<int64_t>(rng_.Range(mix_.min_segments, mix_.max_segments), left_);
    Emit("pl");
    Pt a = Near();
    for (int64_t i = 0; i < segments; ++i) {
      const Pt b = rng_.Percent(75) ? AxisStep(a) : Near();
      Coords({a.x, a.y, b.x, b.y});
      a = b;
    }
    Emit("#");
    // Raised without Count, because the segments already use up left_.
    ++stats_.polylines;
    Count(stats_.lines, segments);
  }

  void Text() {
    if (rng_.Percent(35)) {
      Change(attrs_.cn, rng_.Range(1, 10), "cn", false);
    } else if (rng_.Percent(4)) {
      // Set directly instead of through Change: the sizes differ each time, so the line is always
      // written. A later cn of 1 to 10 then counts as a change.
      attrs_.cn = 0;
      Fields("cn0", {Size(2, 7), Size(2, 7), Size(0, 1), rng_.Range(1, 9) * kMm});
    }
    if (rng_.Percent(2)) EmitInt("cc", rng_.Below(3));
    if (rng_.Percent(1)) Emit(std::string("cn\"$") + std::string(rng_.Pick(kFonts)));
    const std::string_view s = rng_.Pick(kTexts);
    const Pt p = Near();
    // 350 mm per character, full or half width alike: 寝室 gives 700 mm. This becomes the length of
    // the direction vector.
    const int64_t width = CodePoints(s) * 350 * kMm;
    StringLine(rng_.Pick(kTextWords), p, Direction(width), s);
    Count(stats_.texts);
  }

  void Circle() {
    const Pt c = Near();
    Fields("ci", {c.x, c.y, Length(20, 2000)});
    Count(stats_.circles);
  }

  void Arc() {
    const Pt c = Near();
    constexpr std::array<int64_t, 4> kQuadrants = {0, 90 * kDeg, 180 * kDeg, 270 * kDeg};
    const int64_t sa = rng_.Percent(50) ? rng_.Pick(kQuadrants) : rng_.Below(360 * kDeg);
    // The end wraps at a full turn: 270 plus a sweep of 120 degrees gives 30. Snap rounds in units
    // of kMm and suits angles only because kDeg has the same value.
    const int64_t ea = (sa + Snap(rng_.Range(10 * kDeg, 300 * kDeg))) % (360 * kDeg);
    const bool ellipse = rng_.Percent(15);
    const int64_t he = ellipse ? rng_.Range(2000, 9500) : kMm;
    const int64_t ka = ellipse ? rng_.Below(180 * kDeg) : 0;
    // Seven numbers here against three in Circle, under the same word. A circular arc ends in 1
    // and 0, an elliptical one in a ratio of 0.2 to 0.95 and a tilt below 180 degrees.
    Fields("ci", {c.x, c.y, Length(20, 3000), sa, ea, he, ka});
    Count(stats_.arcs);
  }

  // A dimension as the host writes it: "msg", its line, and the value as a
  // "cs" text beside the middle of the line.
  void Dim() {
    const Pt a = Near();
    // Either branch gives 100 to 12000 mm, the first in whole millimetres, the second in steps of
    // a half.
    const int64_t len =
        rng_.Percent(80) ? rng_.Range(100, 12000) * kMm : rng_.Range(200, 24000) * kMm / 2;
    const bool horizontal = rng_.Percent(55);
    const Pt b = horizontal ? Pt{a.x + len, a.y} : Pt{a.x, a.y + len};
    Emit("msg");
    Coords({a.x, a.y, b.x, b.y});
    std::string value;
    AppendTicks(value, len);
    const int64_t width = CodePoints(value) * 250 * kMm;
    // Centres the text on the line: from (0, 0) with a length of 3600 the value has 4 characters
    // and is 1000 wide, so it starts at (1300, 100).
    const Pt t = horizontal ? Pt{(a.x + b.x) / 2 - width / 2, a.y + 100 * kMm}
                            : Pt{a.x - 100 * kMm, (a.y + b.y) / 2 - width / 2};
    const Pt dir = horizontal ? Pt{width, 0} : Pt{0, width};
    StringLine("cs", t, dir, value);
    // b was computed here and not by Near or AxisStep, so the extent has to be told of it.
    Grow(b);
    Count(stats_.dims);
  }

  void Point() {
    if (rng_.Percent(30)) Change(attrs_.pn, rng_.Range(1, 9), "pn", false);
    const Pt p = Near();
    Fields("pt", {p.x, p.y});
    Count(stats_.points);
  }

  void Mark() {
    const Pt p = Near();
    // Five numbers, where a plain point has two. kMm is simply the number 1 here, as AppendTicks
    // divides by it.
    Fields("pt", {p.x, p.y, kMm, rng_.Percent(80) ? 0 : 90 * kDeg, rng_.Range(1, 11) * kMm});
    Count(stats_.marks);
  }

  void Solid() {
    if (rng_.Percent(50)) {
      attrs_.lc = 10;
      // Three bytes packed into one number, times kMm so that it prints whole: 1, 2 and 3 give
      // 197121. Written even if lc is 10 already, since the colour itself may differ.
      Fields("lc10", {(rng_.Below(256) + rng_.Below(256) * 256 + rng_.Below(256) * 65536) * kMm});
    }
    const int64_t r = rng_.Below(100);
    const Pt a = Near();
    if (r < 60) {
      const Pt b = AxisStep(a);
      const Pt c =
          IsHorizontal(a, b) ? Pt{b.x, b.y + Length(100, 3000)} : Pt{b.x + Length(100, 3000), b.y};
      // Closes a rectangle as a + c - b: corners (0, 0), (500, 0) and (500, 300) give (0, 300).
      const Pt d{a.x + c.x - b.x, a.y + c.y - b.y};
      Fields("sl", {a.x, a.y, b.x, b.y, c.x, c.y, d.x, d.y});
      Grow(c);
      Grow(d);
    } else if (r < 85) {
      const Pt b = Near(), c = Near();
      Fields("sl", {a.x, a.y, b.x, b.y, c.x, c.y});
    } else {
      constexpr std::array<int64_t, 4> kCodes = {0, 5, 100, -1};
      Fields("sc", {a.x, a.y, Length(50, 1500), kMm, 0, 0, 360 * kDeg, rng_.Pick(kCodes) * kMm});
    }
    Count(stats_.solids);
  }

  // Exact comparison is enough for an AxisStep: a vertical one moves y by at least 50 mm.
  static bool IsHorizontal(const Pt& a, const Pt& b) { return a.y == b.y; }

  // --- geometry ---

  Pt RandomSite() { return {rng_.Range(0, 40000) * kMm, rng_.Range(0, 30000) * kMm}; }

  // Drawings mix whole millimetres, halves and full four-decimal values.
  int64_t Snap(int64_t t) {
    // Rounds toward zero: 123.7567 mm becomes 123, 123.5 or stays as it is, in the shares given by
    // mix_.
    const int64_t r = rng_.Below(100);
    if (r < mix_.whole) return t / kMm * kMm;
    if (r < mix_.whole + mix_.half) return t / (kMm / 2) * (kMm / 2);
    return t;
  }

  int64_t Length(int64_t lo_mm, int64_t hi_mm) {
    return std::max(Snap(rng_.Range(lo_mm * kMm, hi_mm * kMm)), lo_mm * kMm);
  }

  // Steps of half a millimetre: Size(2, 7) draws 4 to 14 and yields 2 to 7 mm.
  int64_t Size(int64_t lo_mm, int64_t hi_mm) { return rng_.Range(lo_mm * 2, hi_mm * 2) * kMm / 2; }

  Pt Near() {
    const int64_t spread = 6000 * kMm;
    // The cursor lies on whole millimetres, so a snapped offset gives a snapped coordinate.
    // cursor_ itself stays put, which keeps entities clustered until Run moves it.
    const Pt p{cursor_.x + Snap(rng_.Range(-spread, spread)),
               cursor_.y + Snap(rng_.Range(-spread, spread))};
    Grow(p);
    return p;
  }

  Pt AxisStep(const Pt& a) {
    const int64_t len = Length(50, 6000) * (rng_.Percent(50) ? 1 : -1);
    const Pt b = rng_.Percent(50) ? Pt{a.x + len, a.y} : Pt{a.x, a.y + len};
    Grow(b);
    return b;
  }

  Pt Direction(int64_t width) {
    const int64_t r = rng_.Below(100);
    if (r < 80) return {width, 0};
    if (r < 95) return {0, width};
    const Pt& t = rng_.Pick(kTurns);
    // Dividing by kMm first leaves whole millimetres in the result: 700 mm at 30 degrees gives
    // (606, 350).
    return {width / kMm * t.x / 10000000 * kMm, width / kMm * t.y / 10000000 * kMm};
  }

  void Grow(const Pt& p) {
    // The first point sets both corners; otherwise the initial (0, 0) would count as part of the
    // extent.
    if (!seen_) {
      lo_ = hi_ = p;
      seen_ = true;
      return;
    }
    lo_ = {std::min(lo_.x, p.x), std::min(lo_.y, p.y)};
    hi_ = {std::max(hi_.x, p.x), std::max(hi_.y, p.y)};
  }

  // --- lines of the file ---

  void Emit(std::string_view line) {
    body_ += line;
    body_ += "\r\n";
  }

  void EmitInt(std::string_view word, int64_t v) {
    body_ += word;
    AppendInt(body_, v);
    body_ += "\r\n";
  }

  // Writes a single digit, so v has to be 0 to 15; higher bits are dropped.
  void EmitHex(std::string_view word, int64_t v) {
    body_ += word;
    body_ += "0123456789ABCDEF"[v & 15];
    body_ += "\r\n";
  }

  // A word and numbers separated by single blanks.
  void Fields(std::string_view word, std::initializer_list<int64_t> values) {
    AppendFields(body_, word, values);
  }

  static void AppendFields(std::string& out, std::string_view word,
                           std::initializer_list<int64_t> values) {
    out += word;
    // Without a word the first number gets no blank before it, as coordinate lines need.
    bool first = word.empty();
    for (const int64_t v : values) {
      if (!first) out += ' ';
      first = false;
      AppendTicks(out, v);
    }
    out += "\r\n";
  }

  // Coordinate line: four numbers, no word.
  void Coords(std::initializer_list<int64_t> values) { Fields("", values); }

  // A text line: word, start point, direction, then a blank, a double quote
  // and the string.
  void StringLine(std::string_view word, const Pt& p, const Pt& dir, std::string_view s) {
    body_ += word;
    for (const int64_t v : {p.x, p.y, dir.x, dir.y}) {
      body_ += ' ';
      AppendTicks(body_, v);
    }
    // The string runs to the end of the line; no closing quote is written.
    body_ += " \"";
    body_ += s;
    body_ += "\r\n";
  }

  // Header lines as the host writes them before the selection; the first
  // attribute lines give the drawing's current settings.
  std::string Header(const Attrs& a) {
    std::string h;
    h += "file=C:\\Sorvik\\物件\\平面図-1F.svd\r\n";
    AppendFields(h, "hk", {0});
    constexpr std::array<int64_t, 4> kScales = {1, 50, 100, 200};
    // Drawn after the body is complete, so this choice has no effect on the entities.
    const int64_t scale = rng_.Pick(kScales) * kMm;
    AppendFields(h, "hs",
                 {scale, scale, scale, scale, scale, scale, scale, scale, scale, scale, scale,
                  scale, kMm, kMm, kMm, kMm});
    AppendFields(h, "hzs", {420 * kMm, 297 * kMm});
    // The array behind the list lives as long as kW, so both lines below can use it.
    const std::initializer_list<int64_t> kW = {2 * kMm, 25000,   3 * kMm, 4 * kMm,  5 * kMm,
                                               6 * kMm, 7 * kMm, 8 * kMm, 10 * kMm, kMm};
    AppendFields(h, "hcw", kW);
    AppendFields(h, "hch", kW);
    AppendFields(h, "hcd", {0, 0, 5000, 5000, 5000, kMm, kMm, kMm, kMm, 0});
    AppendFields(h, "hcc",
                 {kMm, kMm, 2 * kMm, 2 * kMm, 2 * kMm, 3 * kMm, 3 * kMm, 3 * kMm, 3 * kMm, kMm});
    AppendFields(h, "hn", {lo_.x, lo_.y, hi_.x, hi_.y});
    const auto word = [&h](std::string_view w, std::string_view v) {
      h += w;
      h += v;
      h += "\r\n";
    };
    const char* hex = "0123456789ABCDEF";
    // Indexes the digits without a mask, so lg and ly must be 0 to 15, as the constructor's draws
    // are.
    word("lg", std::string_view(&hex[a.lg], 1));
    word("ly", std::string_view(&hex[a.ly], 1));
    for (const auto& [w, v] :
         {std::pair<std::string_view, int64_t>{"lc", a.lc}, {"lt", a.lt}, {"lw", a.lw}}) {
      h += w;
      AppendInt(h, v);
      h += "\r\n";
    }
    word("cn\"$", kFonts[0]);
    h += "cn";
    AppendInt(h, a.cn);
    h += "\r\n";
    return h;
  }

  const Mix& mix_;
  Rng rng_;
  int64_t left_;
  Attrs attrs_;
  Pt cursor_;
  Pt lo_, hi_;
  bool seen_ = false;
  Stats stats_;
  std::string body_;
};

class Iconv {
 public:
  Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    // Throwing here means the destructor does not run, so iconv_close never sees the invalid
    // handle.
    if (cd_ == reinterpret_cast<iconv_t>(-1))
      throw std::runtime_error(std::string("iconv_open ") + from + " to " + to);
  }
  ~Iconv() { iconv_close(cd_); }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;

  std::string Convert(std::string_view in) {
    // CP932 needs no more bytes than UTF-8 for the same character, so one pass normally does.
    // Empty input skips the loop and gives an empty string.
    std::string out(in.size() + 16, '\0');
    char* src = const_cast<char*>(in.data());
    size_t src_left = in.size();
    size_t done = 0;
    while (src_left > 0) {
      // Worked out afresh on each pass, because resize may move the buffer. src and src_left carry
      // on where iconv stopped.
      char* dst = out.data() + done;
      size_t dst_left = out.size() - done;
      const size_t r = iconv(cd_, &src, &src_left, &dst, &dst_left);
      done = out.size() - dst_left;
      if (r != static_cast<size_t>(-1)) break;
      // Only a full buffer is worth another try. Other errors end the conversion, and the message
      // gives the offset in the UTF-8 input.
      if (errno != E2BIG)
        throw std::runtime_error("no CP932 form at byte " + std::to_string(in.size() - src_left));
      out.resize(out.size() * 2);
    }
    out.resize(done);
    return out;
  }

 private:
  iconv_t cd_;
};

}  // namespace

// shape indexes kMixes, so both must keep the same order. stats may be null.
std::string GenerateText(uint64_t seed, int64_t count, Stats* stats, Shape shape) {
  return Generator(seed, count, kMixes[static_cast<size_t>(shape)]).Run(stats);
}

std::string EncodeFile(std::string_view utf8, Encoding enc) {
  if (enc == Encoding::Utf8) return std::string("\xEF\xBB\xBF") + std::string(utf8);
  return Iconv("CP932", "UTF-8").Convert(utf8);
}

}  // namespace jwcgen
