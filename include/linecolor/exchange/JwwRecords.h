// The entity records of the exchange model, the other plain records of
// TJGdata, the entity kind codes and the block growth of the model's arrays.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A font name, shared by the texts that use it: a file of many texts in one
// long font holds the name once, not once per text. It reads as the text it
// holds, and a text assigned to it becomes its own copy.
class TJwwFont {
 public:
  TJwwFont() = default;
  TJwwFont(std::u16string_view s)
      : p_(s.empty() ? nullptr : std::make_shared<const std::u16string>(s)) {}
  TJwwFont(const std::u16string& s) : TJwwFont(std::u16string_view(s)) {}
  TJwwFont(const char16_t* s) : TJwwFont(std::u16string_view(s)) {}

  const std::u16string& str() const { return p_ ? *p_ : Empty(); }
  operator const std::u16string&() const { return str(); }
  bool empty() const { return p_ == nullptr; }
  std::size_t size() const { return str().size(); }

  friend bool operator==(const TJwwFont& a, const TJwwFont& b) {
    return a.p_ == b.p_ || a.str() == b.str();
  }
  friend bool operator==(const TJwwFont& a, std::u16string_view b) { return a.str() == b; }
  friend bool operator==(const TJwwFont& a, const std::u16string& b) { return a.str() == b; }
  friend bool operator==(const TJwwFont& a, const char16_t* b) { return a.str() == b; }

 private:
  static const std::u16string& Empty() {
    static const std::u16string empty;
    return empty;
  }
  std::shared_ptr<const std::u16string> p_;
};

// Each value of a record is named by its role: a point (a place in the
// drawing), a direction (a vector, no place), a radius, an angle, a factor,
// a size, a code, a number, a colour or a text. linecolor::ForEachPoint
// (<linecolor/exchange/Points.h>) visits the points and directions of every
// kind. An angle is the number the file gives: the format fixes where it
// stands, not its unit nor what it is measured from (docs/authoring.md,
// "Angles"). Every number is written back with 15 significant digits
// (FloatToStrS), so the last digits of a value computed may not come back.

// Attribute block that begins every entity record.
struct TJwwEntAttr {
  int32_t IPNo = 0;  // number of the "hhp" line before the entity, 0 for none
  int32_t LGrp = 0;  // layer group
  int32_t Lay = 0;   // layer within the layer group
  int32_t Col = 0;   // colour; point colour for points/marks, text colour for texts
  int32_t Ltp = 0;   // line type
  int32_t Wid = 0;   // line width
  int32_t Attr = 0;  // bits 1..16 for the "z1".."z5" lines before the entity

  bool operator==(const TJwwEntAttr&) const = default;
};

struct TJwwEntLine {
  TJwwEntAttr att;
  int32_t CrvNo = 0;      // number: polyline group ("pl"), 0 outside any group
  double x1 = 0, y1 = 0;  // point: start
  double x2 = 0, y2 = 0;  // point: end

  bool operator==(const TJwwEntLine&) const = default;
};

struct TJwwEntCircle {
  TJwwEntAttr att;
  double cx = 0, cy = 0;  // point: centre ("ci" with three numbers)
  double cr = 0;          // radius

  bool operator==(const TJwwEntCircle&) const = default;
};

struct TJwwEntArc {
  TJwwEntAttr att;
  double cx = 0, cy = 0;  // point: centre
  double cr = 0;          // radius
  double sa = 0;          // angle: start, 4th number of the "ci" line (unit and reference open)
  double ea = 0;          // angle: end, 5th number
  double he = 0;          // factor: flatness
  double ka = 0;          // angle: tilt of an elliptic arc, 7th number

  bool operator==(const TJwwEntArc&) const = default;
};

struct TJwwEntText {
  TJwwEntAttr att;
  int32_t no = 0;  // code of the command word: 0 "ch" ... 9 "c2"
  int32_t cc = 0;  // code: value of the last "cc" line
  int32_t cn = 0;  // code: text type; 1..10 select Mojisyu, else sizes given directly
  double mw = 0, mh = 0, md = 0;  // sizes: width, height, spacing D (of the type when 1..10)
  double x1 = 0, y1 = 0;          // point: start
  double x2 = 0, y2 = 0;          // direction, no point; (0, 0) is not written back
  TJwwFont fo;                    // text: font name
  std::u16string st;              // text: the text itself

  bool operator==(const TJwwEntText&) const = default;
};

struct TJwwEntPnt {
  TJwwEntAttr att;
  double px = 0, py = 0;  // point

  bool operator==(const TJwwEntPnt&) const = default;
};

struct TJwwEntMark {
  TJwwEntAttr att;
  double px = 0, py = 0;  // point
  double bai = 0;         // factor: scale of the symbol (0 is written as 1)
  double ang = 0;         // angle of the symbol, 4th number of the "pt" line (unit open)
  int32_t cod = 0;        // code: symbol

  bool operator==(const TJwwEntMark&) const = default;
};

struct TJwwEntDim {
  static constexpr int32_t kTextCode = 2;  // "cs", the word of every value

  TJwwEntAttr att;  // the dimension's own attributes
  TJwwEntLine lin;  // dimension line: two points
  TJwwEntText txt;  // value text, always of kTextCode: a point and a direction

  bool operator==(const TJwwEntDim&) const = default;
};

// A block insertion is its point and the block's name: no angle and no
// scale travel, so a tool can move a block but not turn or scale it.
struct TJwwEntBlk {
  TJwwEntAttr att;
  double px = 0, py = 0;  // point: insertion
  std::u16string nam;     // text: block name

  bool operator==(const TJwwEntBlk&) const = default;
};

struct TJwwEntSld2 {
  TJwwEntAttr att;
  int32_t Color = 0;                      // colour: RGB used when att.Col is 10
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // points: the corners

  bool operator==(const TJwwEntSld2&) const = default;
};

struct TJwwEntSld3 {
  TJwwEntAttr att;
  int32_t Color = 0;                                      // colour, as in TJwwEntSld2
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;  // points: the corners

  bool operator==(const TJwwEntSld3&) const = default;
};

struct TJwwEntSld4 {
  TJwwEntAttr att;
  int32_t Color = 0;  // colour, as in TJwwEntSld2
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0, x4 = 0, y4 = 0;  // points: the corners

  bool operator==(const TJwwEntSld4&) const = default;
};

// Circular solid of kinds C and E ("sc", "se"): EntSldC and EntSldE.
struct TJwwEntSldC {
  TJwwEntAttr att;
  int32_t Color = 0;      // colour, as in TJwwEntSld2
  double cx = 0, cy = 0;  // point: centre
  double cr = 0;          // radius
  double he = 0;          // factor: flatness
  double ka = 0;          // angle: tilt, 5th value of the line
  double sa = 0, da = 0;  // angles: the 6th and 7th values (is da an end or a sweep? open)
  int32_t fl = 0;         // code, 8th value of the line

  bool operator==(const TJwwEntSldC&) const = default;
};

// Circular solid with an inner radius, kinds O and G ("so", "sg"):
// EntSldO and EntSldG. (The "D" names the record, not a kind: S_SolidD
// writes kind E, a TJwwEntSldC.)
struct TJwwEntSldD {
  TJwwEntAttr att;
  int32_t Color = 0;      // colour, as in TJwwEntSld2
  double cx = 0, cy = 0;  // point: centre
  double cr = 0;          // radius
  double he = 0;          // factor: flatness
  double ka = 0;          // angle: tilt
  double sa = 0, da = 0;  // angles, as in TJwwEntSldC
  double ri = 0;          // radius: inner, below cr

  bool operator==(const TJwwEntSldD&) const = default;
};

// One entry of the entity index.
struct TJwwEntNo {
  int32_t yn = 0;  // kind code 1..15
  int32_t no = 0;  // 0-based position in the array of that kind

  bool operator==(const TJwwEntNo&) const = default;
};

struct TJwwIndPoint {
  bool flg = false;  // given by an "hp" line
  double x = 0, y = 0;
  int32_t sta = 0;  // suffix: 0 none, 1 "-", 2 "ln", 3 "ci", 4 "ch"

  bool operator==(const TJwwIndPoint&) const = default;
};

// One pending segment of a polyline built for output.
struct TJwwPLine {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;

  bool operator==(const TJwwPLine&) const = default;
};

// One text type: "hcw", "hch", "hcd", "hcc" header values.
struct TJwwMojisyu {
  double W = 3.0, H = 3.0, D = 0.0;
  int32_t C = 2;

  bool operator==(const TJwwMojisyu&) const = default;
};

// Entity kind codes, the yn of TJwwEntNo.
enum : int32_t {
  KIND_LINE = 1,
  KIND_CIRC = 2,
  KIND_ARC = 3,
  KIND_TEXT = 4,
  KIND_PNT = 5,
  KIND_MARK = 6,
  KIND_DIM = 7,
  KIND_BLK = 8,
  KIND_SLD2 = 9,
  KIND_SLD3 = 10,
  KIND_SLD4 = 11,
  KIND_SLDC = 12,
  KIND_SLDE = 13,
  KIND_SLDO = 14,
  KIND_SLDG = 15,
};

// The block rule of the model's arrays and of the output buffer t_Mem:
// after the count has risen to count, a count leaving remainder 1 on
// division by 1000 sets the visible length (size()) to count + 999.
constexpr bool StartsBlock(int32_t count) { return count % 1000 == 1; }
constexpr size_t BlockLength(int32_t count) { return static_cast<size_t>(count) + 999; }

// The rule for an array of the model. Its storage at least doubles, so
// appending stays amortised O(1). (t_Mem keeps its lines as bytes in one
// block of its own, which doubles as lines are written.)
template <class T>
void GrowBlock(std::vector<T>& v, int32_t count) {
  if (!StartsBlock(count)) return;
  const size_t want = BlockLength(count);
  if (v.capacity() < want) v.reserve(std::max(want, v.capacity() * 2));
  v.resize(want);
}

// The start values of the settings, shared by construction, DataInit and
// S_Init: the running (w_) and the current (Cur) settings start alike.
struct TJwwDefaults {
  static constexpr int32_t LGrp = 0, Lay = 0, Col = 1, Ltp = 1, Wid = 0;
  static constexpr int32_t Mjs = 1, MjsC = 1, Mbs = 0, PtCol = 1, SlCol = 0;
  static constexpr double MjsW = 2.0, MjsH = 2.0, MjsD = 0.0;
  static constexpr double LGrpScale = 1.0;
  static constexpr double ZumenXsize = 1189.0, ZumenYsize = 841.0;
  static constexpr std::u16string_view Font = u"<ＭＳ ゴシック>";
};
