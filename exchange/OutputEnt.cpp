// The entity commands: one host line per entity (three for a dimension), left
// out when the geometry is degenerate; and the polyline segment list.
#include <algorithm>
#include <array>
#include <string>

#include <linecolor/exchange/JwwGaibu.h>
#include <linecolor/fields/MyFunc.h>
#include "exchange/OutputEnt.h"
#include "exchange/OutputLines.h"
#include "exchange/Shape.h"
#include "fields/NumberForms.h"

namespace {

// Command words of texts by their code; any other code writes "ch".
constexpr std::array<const char*, 10> kTextWord{"ch", "cv", "cs", "cr", "co",
                                                "cp", "ct", "ck", "cz", "c2"};

const char* TextWord(int32_t no) {
  return no >= 0 && no < static_cast<int32_t>(kTextWord.size()) ? kTextWord[static_cast<size_t>(no)]
                                                                : kTextWord[0];
}

}  // namespace

void TJGdata::S_Line(double x1, double y1, double x2, double y2) {
  if (!shape::Apart({x1, y1}, {x2, y2})) return;
  SendNums(*this, "", {x1, y1, x2, y2});
}

void TJGdata::S_Ten(double x, double y) { SendNums(*this, "pt", {x, y}); }

void TJGdata::S_Mark(double x, double y, double bai, double ang, int32_t cod) {
  SendNumsInt(*this, "pt", {x, y, shape::OneIfWithin(bai), ang}, shape::MarkCode(cod));
}

void TJGdata::S_Circle(double x, double y, double r) {
  if (!shape::IsRadius(r)) return;
  SendNums(*this, "ci", {x, y, r});
}

void TJGdata::S_Arc(double x, double y, double r, double sa, double ea, double h, double ka) {
  if (!shape::IsRound(r, h)) return;
  SendNums(*this, "ci", {x, y, r, sa, ea, h, ka});
}

void TJGdata::S_Text(int32_t no, double x1, double y1, double x2, double y2,
                     const std::u16string& m) {
  if (!shape::HasDirection(x2, y2) || shape::IsBlank(m)) return;
  // m as passed: leading and inner blanks belong to the text.
  SendNumsText(*this, TextWord(no), {x1, y1, x2, y2}, m);
}

bool DimHasShape(double lx1, double ly1, double lx2, double ly2, double tx2, double ty2) {
  return shape::Apart({lx1, ly1}, {lx2, ly2}) && shape::HasDirection(tx2, ty2);
}

void SendDimLine(TJGdata& d, double lx1, double ly1, double lx2, double ly2) {
  SendNums(d, "", {lx1, ly1, lx2, ly2});
}

void SendDimValue(TJGdata& d, double lx1, double ly1, double lx2, double ly2, double tx1,
                  double ty1, double tx2, double ty2, const std::u16string& m) {
  if (!shape::IsBlank(m)) return SendNumsText(d, "cs", {tx1, ty1, tx2, ty2}, m);
  // A blank value reads as the measured length.
  std::string& text = NumLine("cs", {tx1, ty1, tx2, ty2});
  text += " \"";
  AppendFloatS(text, shape::MeasuredLength({lx1, ly1}, {lx2, ly2}));
  SendAscii(d, text);
}

void TJGdata::S_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1,
                    double tx2, double ty2, const std::u16string& m) {
  if (!DimHasShape(lx1, ly1, lx2, ly2, tx2, ty2)) return;
  SendAscii(*this, "msg");
  SendDimLine(*this, lx1, ly1, lx2, ly2);
  SendDimValue(*this, lx1, ly1, lx2, ly2, tx1, ty1, tx2, ty2, m);
}

void TJGdata::S_Solid2(double x1, double y1, double x2, double y2) {
  if (!shape::Apart({x1, y1}, {x2, y2})) return;
  SendNums(*this, "sl", {x1, y1, x2, y2});
}

void TJGdata::S_Solid3(double x1, double y1, double x2, double y2, double x3, double y3) {
  if (!shape::IsTriangle({x1, y1}, {x2, y2}, {x3, y3})) return;
  SendNums(*this, "sl", {x1, y1, x2, y2, x3, y3});
}

void TJGdata::S_Solid4(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                       double y4) {
  const auto three = [this](shape::Pt a, shape::Pt b, shape::Pt c) {
    S_Solid3(a.x, a.y, b.x, b.y, c.x, c.y);
  };
  if (shape::Solid4Fallback({{{x1, y1}, {x2, y2}, {x3, y3}, {x4, y4}}}, three)) return;
  SendNums(*this, "sl", {x1, y1, x2, y2, x3, y3, x4, y4});
}

void TJGdata::S_SolidC(double x, double y, double r, double h, double ka, double sa, double da,
                       int32_t cod) {
  if (!shape::IsRound(r, h) || !shape::IsSolidCCode(cod)) return;
  SendNumsInt(*this, "sc", {x, y, r, h, ka, sa, da}, cod);
}

void TJGdata::S_SolidD(double x, double y, double r, double h, double ka, double sa, double da,
                       int32_t cod) {
  if (!shape::IsRound(r, h) || !shape::IsSolidECode(cod)) return;
  SendNumsInt(*this, "se", {x, y, r, h, ka, sa, da}, cod);
}

void TJGdata::S_SolidO(double x, double y, double r, double h, double ka, double sa, double da,
                       double ri) {
  if (!shape::IsRing(r, h, ri)) return;
  SendNums(*this, "so", {x, y, r, h, ka, sa, da, ri});
}

void TJGdata::S_SolidG(double x, double y, double r, double h, double ka, double sa, double da,
                       double ri) {
  if (!shape::IsRing(r, h, ri)) return;
  SendNums(*this, "sg", {x, y, r, h, ka, sa, da, ri});
}

void TJGdata::S_Block(double x, double y, const std::u16string& name) {
  // On reading, a blank or tab ends the name and a double quote is dropped,
  // and an empty last token does not count; after a blank and a double
  // quote the rest of the line is one token, whatever it holds.
  const bool quoted = name.empty() || name.find_first_of(u" \t\"") != std::u16string::npos;
  SendNumsText(*this, "BL", {x, y}, name, quoted);
}

// --- polylines -------------------------------------------------------------------

void TJGdata::S_PLineStart() { SendAscii(*this, "pl"); }

void TJGdata::S_PLineEnd() { SendAscii(*this, "#"); }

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
  const size_t n = std::min(static_cast<size_t>(std::max(t_PLineN, 0)), t_PLine.size());
  if (n == 0) return;
  const bool group = n > 1;
  if (group) S_PLineStart();
  for (size_t i = 0; i < n; ++i) {
    const TJwwPLine& s = t_PLine[i];
    S_Line(s.x1, s.y1, s.x2, s.y2);
  }
  if (group) S_PLineEnd();
}
