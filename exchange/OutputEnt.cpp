// The entity commands: one host line per entity (three for a dimension), left
// out when the geometry is degenerate; and the polyline segment list.
#include <algorithm>
#include <array>
#include <string>

#include "exchange/JwwGaibu.h"
#include "exchange/Tolerance.h"
#include "fields/MyFunc.h"

namespace {

// Command words of texts by their code; any other code writes "ch".
constexpr std::array<const char*, 10> kTextWord{
    "ch", "cv", "cs", "cr", "co", "cp", "ct", "ck", "cz", "c2"};

const char* TextWord(int32_t no) {
  return no >= 0 && no < static_cast<int32_t>(kTextWord.size())
             ? kTextWord[static_cast<size_t>(no)]
             : kTextWord[0];
}

// A text anchored at (0, 0) in its second pair has no direction for the host.
bool NoDirection(double x2, double y2) {
  return tol::Within(x2) && tol::Within(y2);
}

// Shared test of the circular solids and the arc: a radius and a flatness.
bool RoundShape(double r, double h) { return tol::Above(r) && !tol::Within(h); }

// Shared test of the ring solids O and G.
bool Ring(double r, double h, double ri) {
  return RoundShape(r, h) && tol::Above(ri) && tol::BelowByTol(ri, r);
}

}  // namespace

void TJGdata::S_Line(double x1, double y1, double x2, double y2) {
  if (tol::Coincide(x1, y1, x2, y2)) return;
  SendNums("", {x1, y1, x2, y2});
}

void TJGdata::S_Ten(double x, double y) { SendNums("pt", {x, y}); }

void TJGdata::S_Mark(double x, double y, double bai, double ang, int32_t cod) {
  if (cod < -7 || cod > 11) cod = -3;
  if (tol::Within(bai)) bai = 1;
  SendNumsInt("pt", {x, y, bai, ang}, cod);
}

void TJGdata::S_Circle(double x, double y, double r) {
  if (!tol::Above(r)) return;
  SendNums("ci", {x, y, r});
}

void TJGdata::S_Arc(double x, double y, double r, double sa, double ea,
                    double h, double ka) {
  if (!RoundShape(r, h)) return;
  SendNums("ci", {x, y, r, sa, ea, h, ka});
}

void TJGdata::S_Text(int32_t no, double x1, double y1, double x2, double y2,
                     const std::u16string& m) {
  if (NoDirection(x2, y2)) return;
  if (StripBlanks(m).empty()) return;
  // m as passed: leading and inner blanks belong to the text.
  SendNumsText(TextWord(no), {x1, y1, x2, y2}, m);
}

void TJGdata::S_Dim(double lx1, double ly1, double lx2, double ly2, double tx1,
                    double ty1, double tx2, double ty2,
                    const std::u16string& m) {
  // All three lines or none.
  if (tol::Coincide(lx1, ly1, lx2, ly2)) return;
  if (NoDirection(tx2, ty2)) return;
  const bool blank = StripBlanks(m).empty();
  SendAscii("msg");
  SendNums("", {lx1, ly1, lx2, ly2});
  if (blank) {
    // A blank value reads as the measured length.
    std::string& text = NumLine("cs", {tx1, ty1, tx2, ty2});
    text += " \"";
    AppendFloatS(text, tol::RoundDimLength(PointDist(lx1, ly1, lx2, ly2)));
    SendAscii(text);
  } else {
    SendNumsText("cs", {tx1, ty1, tx2, ty2}, m);
  }
}

void TJGdata::S_Solid2(double x1, double y1, double x2, double y2) {
  if (tol::Coincide(x1, y1, x2, y2)) return;
  SendNums("sl", {x1, y1, x2, y2});
}

void TJGdata::S_Solid3(double x1, double y1, double x2, double y2, double x3,
                       double y3) {
  if (tol::Coincide(x1, y1, x2, y2) || tol::Coincide(x2, y2, x3, y3) ||
      tol::Coincide(x3, y3, x1, y1))
    return;
  SendNums("sl", {x1, y1, x2, y2, x3, y3});
}

void TJGdata::S_Solid4(double x1, double y1, double x2, double y2, double x3,
                       double y3, double x4, double y4) {
  // The first coincidence found decides, in this order.
  if (tol::Coincide(x2, y2, x1, y1)) {
    S_Solid3(x1, y1, x3, y3, x4, y4);
  } else if (tol::Coincide(x3, y3, x1, y1)) {
    // opposite corners meet: nothing to fill
  } else if (tol::Coincide(x4, y4, x1, y1)) {
    S_Solid3(x1, y1, x2, y2, x3, y3);
  } else if (tol::Coincide(x3, y3, x2, y2)) {
    S_Solid3(x1, y1, x2, y2, x4, y4);
  } else if (tol::Coincide(x4, y4, x2, y2)) {
    // opposite corners meet: nothing to fill
  } else if (tol::Coincide(x4, y4, x3, y3)) {
    S_Solid3(x1, y1, x2, y2, x3, y3);
  } else {
    SendNums("sl", {x1, y1, x2, y2, x3, y3, x4, y4});
  }
}

void TJGdata::S_SolidC(double x, double y, double r, double h, double ka,
                       double sa, double da, int32_t cod) {
  if (!RoundShape(r, h)) return;
  if (cod != 0 && cod != 5 && cod != 100 && cod != -1) return;
  SendNumsInt("sc", {x, y, r, h, ka, sa, da}, cod);
}

void TJGdata::S_SolidD(double x, double y, double r, double h, double ka,
                       double sa, double da, int32_t cod) {
  if (!RoundShape(r, h)) return;
  if (cod != 0 && cod != 100) return;
  SendNumsInt("se", {x, y, r, h, ka, sa, da}, cod);
}

void TJGdata::S_SolidO(double x, double y, double r, double h, double ka,
                       double sa, double da, double ri) {
  if (!Ring(r, h, ri)) return;
  SendNums("so", {x, y, r, h, ka, sa, da, ri});
}

void TJGdata::S_SolidG(double x, double y, double r, double h, double ka,
                       double sa, double da, double ri) {
  if (!Ring(r, h, ri)) return;
  SendNums("sg", {x, y, r, h, ka, sa, da, ri});
}

// --- polylines -------------------------------------------------------------------

void TJGdata::S_PLineStart() { SendAscii("pl"); }

void TJGdata::S_PLineEnd() { SendAscii("#"); }

void TJGdata::S_PLineReset() {
  t_PLineN = 0;
  std::vector<TJwwPLine>().swap(t_PLine);
}

void TJGdata::S_PLineSet(double px1, double py1, double px2, double py2) {
  ++t_PLineN;
  t_PLine.resize(static_cast<size_t>(t_PLineN));
  t_PLine.back() = TJwwPLine{px1, py1, px2, py2};
}

void TJGdata::S_PLine() {
  // Never read past the segments actually held, whatever the count says.
  const size_t n =
      std::min(static_cast<size_t>(std::max(t_PLineN, 0)), t_PLine.size());
  if (n == 0) return;
  const bool group = n > 1;
  if (group) S_PLineStart();
  for (size_t i = 0; i < n; ++i) {
    const TJwwPLine& s = t_PLine[i];
    S_Line(s.x1, s.y1, s.x2, s.y2);
  }
  if (group) S_PLineEnd();
}
