#include "tests/support/HostSelection.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <random>
#include <string>
#include <string_view>

#include <linecolor/fields/MyFunc.h>

namespace testsupport {
namespace {

constexpr std::array<std::u16string_view, 10> kTextWords = {u"ch", u"cv", u"cs", u"cr", u"co",
                                                            u"cp", u"ct", u"ck", u"cz", u"c2"};
// Strings the host writes after a blank and a double quote: blanks at the
// start and inside, double quotes, "=" and half-width katakana included.
constexpr std::array<std::u16string_view, 8> kStrings = {u"平面図",   u"  二行目",  u"A-101 \"北\"",
                                                         u"Ｘ＝１２", u"ｶﾞﾚｰｼﾞ",    u"a=b c",
                                                         u"100",      u"縦書き ①～"};
constexpr std::array<std::u16string_view, 3> kFonts = {u"ＭＳ ゴシック", u"ＭＳ 明朝", u"Arial"};
// Block names; those that are empty or hold a blank or a double quote come
// after a blank and a double quote.
constexpr std::array<std::u16string_view, 6> kBlockNames = {
    u"部品A", u"扉 片開き 800", u"名前 \"引用\"", u"", u"a=b", u"=窓 W1"};

// The reading state the host's lines have set so far; -1: nothing written.
struct TInForce {
  int lg = -1, ly = -1, lc = -1, lt = -1, lw = -1, pn = -1, cc = -1;
  int cn = -1;
  std::u16string font;
};

class THostWriter {
 public:
  THostWriter(uint64_t seed, int entities) : rng_(seed), left_(entities) {}

  std::u16string Run() {
    Header();
    while (left_ > 0) Entity();
    return std::move(out_);
  }

 private:
  int Below(int n) { return static_cast<int>(rng_() % static_cast<uint64_t>(n)); }
  int Range(int lo, int hi) { return lo + Below(hi - lo + 1); }
  bool Chance(int percent) { return Below(100) < percent; }
  template <class T, size_t N>
  const T& Pick(const std::array<T, N>& a) {
    return a[static_cast<size_t>(Below(static_cast<int>(N)))];
  }

  // Numbers as the host writes them: up to two decimals, some negative.
  double Coord() { return Range(-200000, 200000) / 100.0; }
  double Size(int lo, int hi) { return Range(lo * 10, hi * 10) / 10.0; }

  void Put(std::u16string_view line) {
    out_ += line;
    out_ += u"\r\n";
  }
  // word, then each number after one blank (none before the first when the
  // word is empty).
  static std::u16string Nums(std::u16string_view word, std::initializer_list<double> nums) {
    std::u16string s(word);
    for (const double v : nums) {
      if (!s.empty()) s += u' ';
      s += FloatToStrS(v);
    }
    return s;
  }
  void PutNums(std::u16string_view word, std::initializer_list<double> nums) {
    Put(Nums(word, nums));
  }
  // word and number, written when the number is not already in force.
  void Set(int& inForce, int v, std::u16string_view word, bool hex = false) {
    if (inForce == v) return;
    inForce = v;
    std::u16string s(word);
    s += hex ? std::u16string(1, u"0123456789ABCDEF"[v]) : IntToStrS(v);
    Put(s);
  }

  void Header() {
    Put(u"file=C:\\Sorvik\\図面\\試験 " + IntToStrS(Below(100)) + u".svd");
    if (Chance(20)) Put(u"bz");
    PutNums(u"hzs", {420, 297});
    for (const std::u16string_view word : {u"hcw", u"hch", u"hcd"}) {
      std::u16string s(word);
      for (int k = 0; k < 10; ++k) s += u' ' + FloatToStrS(Size(word == u"hcd" ? 0 : 1, 10));
      Put(s);
    }
    std::u16string colours(u"hcc");
    for (int k = 0; k < 10; ++k) colours += u' ' + IntToStrS(Range(1, 9));
    Put(colours);
    PutNums(u"hn", {0, 0, 420, 297});
    widths_ = Chance(70);
    Layer();
    Set(s_.lc, Range(1, 9), u"lc");
    Set(s_.lt, Range(1, 9), u"lt");
    if (widths_) Set(s_.lw, Range(0, 5), u"lw");
    Set(s_.cn, Range(1, 10), u"cn");
  }

  // --- attribute lines -------------------------------------------------------

  void Layer() {
    Set(s_.lg, Below(16), u"lg", true);
    Set(s_.ly, Below(16), u"ly", true);
  }
  // A new layer now and then, as a selection runs through the drawing.
  void MaybeLayer() {
    if (Chance(25)) Layer();
  }
  // Colour, line type and width of the line-like kinds. Colour 10 carries
  // its RGB value.
  void Pen() {
    if (Chance(30)) {
      if (Chance(10)) {
        s_.lc = 10;
        Put(u"lc10 " + IntToStrS(Below(1 << 24)));
      } else {
        Set(s_.lc, Range(0, 9), u"lc");
      }
    }
    if (Chance(15)) Set(s_.lt, Range(1, 9), u"lt");
    if (widths_ && Chance(15)) Set(s_.lw, Range(0, 5), u"lw");
  }
  // Attribute marks: any of z1..z5, never z4 with z5; now and then the
  // number of an indicated point.
  void Marks() {
    if (Chance(10)) Put(u"hhp" + IntToStrS(Range(1, 99)));
    if (!Chance(20)) return;
    const int bits = Range(1, 31);
    for (int b = 0; b < 5; ++b) {
      if (b == 3 && (bits & 16) != 0) continue;
      if ((bits >> b) & 1) Put(u"z" + IntToStrS(b + 1));
    }
  }
  // Text type, cc value and font: numbered types, free sizes (type 0) and
  // now and then a type the table does not hold.
  void TextSettings() {
    const int r = Below(100);
    if (r < 15) {
      s_.cn = 0;
      PutNums(u"cn0", {Size(1, 9), Size(1, 9), Size(0, 2), static_cast<double>(Range(1, 9))});
    } else if (r < 18) {
      Set(s_.cn, 11, u"cn");
    } else if (r < 50) {
      Set(s_.cn, Range(1, 10), u"cn");
    }
    if (Chance(20)) Set(s_.cc, Range(0, 8), u"cc");
    if (Chance(20) || s_.font.empty()) {
      const std::u16string_view f = Pick(kFonts);
      if (f != s_.font) {
        s_.font = f;
        Put(u"cn\"$" + s_.font);
      }
    }
  }

  // --- entities ----------------------------------------------------------------

  void Entity() {
    MaybeLayer();
    switch (Below(10)) {
      case 0:
        Line();
        break;
      case 1:
        Polyline();
        break;
      case 2:
        Round();
        break;
      case 3:
        Text();
        break;
      case 4:
        Point();
        break;
      case 5:
        Dimension();
        break;
      case 6:
        Block();
        break;
      case 7:
        Solid();
        break;
      case 8:
        RoundSolid();
        break;
      default:
        Line();
        break;
    }
  }

  void Coords(double x1, double y1, double x2, double y2) { PutNums(u"", {x1, y1, x2, y2}); }

  void Line() {
    Pen();
    Marks();
    const double x = Coord(), y = Coord();
    Coords(x, y, x + Range(1, 5000), y - Range(0, 5000));
    --left_;
  }

  // Marks and indicated points may stand between the lines of a polyline;
  // any other attribute line would end it.
  void Polyline() {
    Pen();
    Put(u"pl");
    double x = Coord(), y = Coord();
    const int segments = Range(1, 6);
    for (int i = 0; i < segments; ++i) {
      Marks();
      const double nx = x + Range(1, 3000), ny = y + Range(-3000, 3000);
      Coords(x, y, nx, ny);
      x = nx;
      y = ny;
    }
    Put(u"#");
    left_ -= segments;
  }

  void Round() {
    Pen();
    Marks();
    const double r = Size(1, 500);
    if (Chance(50)) {
      PutNums(u"ci", {Coord(), Coord(), r});
    } else {
      const double he = Chance(70) ? 1 : Range(5, 95) / 100.0 * (Chance(50) ? 1 : -1);
      PutNums(u"ci", {Coord(), Coord(), r, static_cast<double>(Below(360)),
                      static_cast<double>(Below(360)), he, static_cast<double>(Below(180))});
    }
    --left_;
  }

  // A text line: word, start, direction, then a blank, a double quote and
  // the string.
  std::u16string TextLine(std::u16string_view word) {
    const double dx = Chance(20) ? 0 : Size(1, 80);
    const double dy = dx == 0 ? Size(1, 80) : (Chance(70) ? 0 : Size(-40, 40));
    return Nums(word, {Coord(), Coord(), dx, dy}) + u" \"" + std::u16string(Pick(kStrings));
  }

  void Text() {
    MaybeLayer();
    TextSettings();
    Marks();
    Put(TextLine(Pick(kTextWords)));
    --left_;
  }

  void Point() {
    if (Chance(40)) Set(s_.pn, Range(0, 9), u"pn");
    if (widths_ && Chance(10)) Set(s_.lw, Range(0, 5), u"lw");
    Marks();
    if (Chance(50)) {
      PutNums(u"pt", {Coord(), Coord()});
    } else {
      Put(Nums(u"pt", {Coord(), Coord(), Size(1, 20), static_cast<double>(Below(360))}) + u" " +
          IntToStrS(Range(-7, 11)));
    }
    --left_;
  }

  // "msg", the line after its own layer, pen and marks, the value after the
  // dimension's; each part may lie on a layer and pen of its own.
  void Dimension() {
    Put(u"msg");
    MaybeLayer();
    Pen();
    Marks();
    const double x = Coord(), y = Coord(), len = Range(1, 9000);
    Coords(x, y, x + len, y);
    MaybeLayer();
    Pen();
    TextSettings();
    Marks();
    Put(Nums(u"cs", {x + len / 2, y + 2, Size(1, 30), 0}) + u" \"" + FloatToStrS(len));
    --left_;
  }

  void Block() {
    Pen();
    Marks();
    const std::u16string_view name = Pick(kBlockNames);
    const bool quoted = name.empty() || name.find_first_of(u" \"") != std::u16string_view::npos;
    Put(Nums(u"BL", {Coord(), Coord()}) + (quoted ? u" \"" : u" ") + std::u16string(name));
    --left_;
  }

  // A solid's colour: its RGB value with colour 10, or a colour number.
  void SolidColour() {
    if (Chance(50)) {
      s_.lc = 10;
      Put(u"lc10 " + IntToStrS(Below(1 << 24)));
    } else {
      Set(s_.lc, Range(1, 9), u"lc");
    }
    if (widths_ && Chance(15)) Set(s_.lw, Range(0, 5), u"lw");
  }

  // Two, three or four corners, none two alike.
  void Solid() {
    SolidColour();
    Marks();
    const double x = Coord(), y = Coord();
    const double w = Range(1, 2000), h = Range(1, 2000);
    switch (Below(3)) {
      case 0:
        PutNums(u"sl", {x, y, x + w, y + h});
        break;
      case 1:
        PutNums(u"sl", {x, y, x + w, y, x + w, y + h});
        break;
      default:
        PutNums(u"sl", {x, y, x + w, y, x + w, y + h, x, y + h});
        break;
    }
    --left_;
  }

  void RoundSolid() {
    SolidColour();
    Marks();
    const double r = Size(2, 500), he = Chance(70) ? 1 : 0.5, ka = Below(90);
    const double sa = Below(360), da = Range(1, 360);
    switch (Below(4)) {
      case 0: {
        constexpr std::array<int, 4> kCodes = {0, 5, 100, -1};
        Put(Nums(u"sc", {Coord(), Coord(), r, he, ka, sa, da}) + u" " + IntToStrS(Pick(kCodes)));
        break;
      }
      case 1: {
        constexpr std::array<int, 2> kCodes = {0, 100};
        Put(Nums(u"se", {Coord(), Coord(), r, he, ka, sa, da}) + u" " + IntToStrS(Pick(kCodes)));
        break;
      }
      default:
        PutNums(Chance(50) ? u"so" : u"sg", {Coord(), Coord(), r, he, ka, sa, da, r / 2});
        break;
    }
    --left_;
  }

  std::mt19937_64 rng_;
  int left_;
  bool widths_ = true;
  TInForce s_;
  std::u16string out_;
};

}  // namespace

std::u16string HostSelection(uint64_t seed, int entities) {
  return THostWriter(seed, entities).Run();
}

}  // namespace testsupport
