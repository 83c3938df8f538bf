// Example: an external transformation that scales the selection about a
// point, each entity as it is read, so that a selection of any size takes
// no more memory than a small one.
//
//   scale <factor> [<cx> <cy>]
//
// <factor> is a decimal number above 0 (2 doubles every size, 0.5 halves
// it); <cx> <cy> the point that stays where it is, 0 0 when not given.
// What it does to each value:
// - places (the ends of lines, centres, points, corners, a dimension's line
//   and value, a text's start, a block's insertion point) move away from
//   the point by the factor: c + factor * (p - c);
// - radii (circles, arcs, circular solids, and the inner radius of rings)
//   are multiplied by it;
// - a text's direction (x2, y2) stays: it says which way the text reads,
//   not how large it is;
// - a text of directly given size (type 0) has its width, height and
//   spacing multiplied; a text of a numbered type 1..10 takes its size from
//   the host's table of text types, which an answer cannot change, so it
//   becomes a text of directly given size: the type's sizes multiplied, the
//   type's colour. A dimension's value is a text and goes the same way; a
//   value that gave the measured length (a number equal to the length of
//   its line) is left blank, so that the answer gives the new length, while
//   any other value is the user's own words and stays;
// - a mark's symbol scale is multiplied (a scale of 0 is written as 1,
//   which is what is multiplied then);
// - angles, an arc's flatness, line types and widths stay: a factor above
//   0 keeps every shape and every angle, and pens are not sizes;
// - a block insertion's point moves, but the block itself is the host's:
//   its lines keep their size. Scaling a selection that holds blocks moves
//   them without scaling them; a tool that must scale everything refuses
//   such a selection instead (or says so to the user).
//
// What the file holds when the program ends, by case:
// - a parameter that is no number, a factor of 0 or below, a third
//   parameter without a fourth, or more than three: the host's own bytes;
//   the drawing stays as it was;
// - a selection that is there but cannot be read, memory that runs out,
//   Escape held, an answer that cannot be saved: the same;
// - no exchange file: the opening alone, as for a selection without
//   entities: nothing was selected, nothing changes;
// - otherwise the answer: every entity, scaled.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include <linecolor/exchange/JwwGaibu.h>
#include <linecolor/exchange/JwwStream.h>
#include <linecolor/exchange/Points.h>
#include <linecolor/fields/MyFunc.h>
#include <linecolor/platform/Platform.h>

namespace {

struct TScale {
  double factor, cx, cy;
  const TJGdata& drawing;  // the text types the host wrote

  void Size(TJwwEntText& t) const {
    if (factor == 1) return;  // its type gives the size it keeps
    if (1 <= t.cn && t.cn <= 10) {
      // The type's sizes and colour, now the text's own.
      drawing.SetTextType(t, t.cn);
      t.cn = 0;
    }
    t.mw *= factor;
    t.mh *= factor;
    t.md *= factor;
  }

  // Blank when it gave the line's measured length: written back, a blank
  // value reads as the measured length of the scaled line.
  static void Remeasure(TJwwEntDim& d) {
    const std::optional<double> value = linecolor::StrToFloatStrict(d.txt.st);
    const double length = std::hypot(d.lin.x2 - d.lin.x1, d.lin.y2 - d.lin.y1);
    if (value && std::abs(*value - length) <= 1e-9 * std::max(1.0, length)) d.txt.st.clear();
  }

  template <class Rec>
  void operator()(Rec& r) const {
    if constexpr (requires { r.txt; }) Remeasure(r);
    linecolor::ForEachPoint(r, [&](double& x, double& y, linecolor::TPointRole role) {
      if (role != linecolor::TPointRole::Point) return;  // a direction keeps its way
      x = cx + factor * (x - cx);
      y = cy + factor * (y - cy);
    });
    linecolor::ForEachRadius(r, [&](double& radius) { radius *= factor; });
    if constexpr (requires { r.txt; }) Size(r.txt);  // a dimension's value
    if constexpr (requires { r.st; }) Size(r);
    if constexpr (requires { r.bai; }) r.bai = (std::abs(r.bai) <= 1e-10 ? 1.0 : r.bai) * factor;
  }
};

}  // namespace

int main(int argc, char** argv) {
  platform::SetCommandLine(argc, argv);
  // The strict readers tell a number from a typo, which StrToFloatZ would
  // read as 0; and the count of parameters tells a missing centre from an
  // empty one.
  const int32_t given = platform::ParamCount();
  if (given != 1 && given != 3) return 0;
  const std::optional<double> factor = linecolor::StrToFloatStrict(platform::ParamStr(1));
  const std::optional<double> cx =
      given == 3 ? linecolor::StrToFloatStrict(platform::ParamStr(2)) : 0.0;
  const std::optional<double> cy =
      given == 3 ? linecolor::StrToFloatStrict(platform::ParamStr(3)) : 0.0;
  if (!factor || !cx || !cy || !(*factor > 0)) return 0;

  const std::optional<std::u16string> dir = platform::ProgramDirectory();
  if (!dir) return 0;  // no program directory: touch no file

  // jg takes the drawing's settings before the first record reaches the
  // change, so the change reads the text types from it.
  TJGdata jg;
  const TScale scale{*factor, *cx, *cy, jg};
  auto change = linecolor::SinkOf([&scale](auto, auto& r) { scale(r); });
  linecolor::TJwwAnswer answer = linecolor::AnswerTempFile(jg, *dir + u"JWC_TEMP.TXT", change);
  // Any state but Ready leaves the host's bytes: unreadable, no memory,
  // Escape, not written.
  if (answer.State() == linecolor::TAnswerState::Ready) answer.Commit();
  return 0;
}
