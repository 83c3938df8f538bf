// Building the model in code. The setters change the attributes that new
// entities receive; the adders append one entity each, leaving out the
// geometry that the output commands would not write either.
#include <array>
#include <cstddef>
#include <string>

#include <linecolor/exchange/JwwGaibu.h>
#include <linecolor/exchange/JwwKinds.h>
#include <linecolor/fields/MyFunc.h>
#include "exchange/JwwGaibuInternal.h"
#include "exchange/Settings.h"
#include "exchange/Shape.h"
#include "exchange/Tolerance.h"
#include "fields/NumberForms.h"

// ---------------------------------------------------------------- setters

void TJGdata::A_LGrp(int32_t lgrp) { w.LGrp = lgrp; }

void TJGdata::A_Lay(int32_t lay) { w.Lay = lay; }

void TJGdata::A_Col(int32_t col, int32_t mode) {
  // The mapping has to come first, because both the stored number and aCol are taken from its
  // result. Any mode but 1 leaves the number as it is.
  if (mode == 1) col = settings::MapCol(*this, col);
  w.Col = col;
  // A_Col, A_Mjs and A_PCol all write aCol, so it follows whichever of them ran last, while w.Col,
  // w.MjsC and w.PtCol stay separate.
  aCol = settings::ColToRGB(col);
}

void TJGdata::A_Ltp(int32_t ltp, int32_t mode) {
  if (mode == 1) ltp = settings::MapLtp(*this, ltp);
  w.Ltp = ltp;
}

void TJGdata::A_Wid(int32_t wid) { w.Wid = settings::Width(*this, wid); }

void TJGdata::A_Mjs(int32_t mjs, double mw, double mh, double md, int32_t col, int32_t mode) {
  if (mode == 1) col = settings::MapCol(*this, col);
  // What is stored below is the result of TextType, not the arguments, since the drawing's table
  // can decide the sizes and colour: A_Mjs(3, 0, 0, 0, 0, 0) takes those of type 3. The number too
  // is read back from the result.
  const settings::TTextType t = settings::TextType(*this, {mjs, mw, mh, md, col});
  w.MjsW = t.mw;
  w.MjsH = t.mh;
  w.MjsD = t.md;
  w.MjsC = t.col;
  w.Mjs = t.mjs;
  aCol = settings::ColToRGB(t.col);
}

void TJGdata::A_Mbs(int32_t mbs) { w.Mbs = settings::TextBase(mbs); }

void TJGdata::A_Font(const std::u16string& fnt) { w.Font = settings::Font(*this, fnt); }

void TJGdata::A_PCol(int32_t col, int32_t mode) {
  if (mode == 1) col = settings::MapCol(*this, col);
  // Kept apart from w.Col: only A_Ten and A_Mark read it, so a point colour does not change the
  // lines added later.
  w.PtCol = col;
  aCol = settings::ColToRGB(col);
}

void TJGdata::A_SCol(int32_t col) {
  // The upper limit is 256 * 256 * 256 - 1, the number of values that three parts of 0 to 255
  // give, less one. aSCol is set from the limited value, so the two agree.
  w.SlCol = settings::ZeroOutside(col, 0, 16777215);
  aSCol = w.SlCol;
}

void TJGdata::A_SColRGB(int32_t r, int32_t g, int32_t b) {
  // Each part is limited on its own before the three are joined, so one part out of range leaves
  // the other two as given. w.Col is not touched: choosing colour 10, which selects this colour,
  // is a separate call of A_Col.
  w.SlCol = MakeRGB(settings::ZeroOutside(r, 0, 255), settings::ZeroOutside(g, 0, 255),
                    settings::ZeroOutside(b, 0, 255));
  aSCol = w.SlCol;
}

void TJGdata::A_Attr(int32_t att) {
  // "z4" (8) cannot stand beside "z5" (16); every other bit is no mark.
  const bool z4 = (att & 8) != 0 && (att & 16) == 0;
  // For att = 31 the mask keeps 23 and z4 is false, so the result is 23. For 24 it is 16, for 8 it
  // is 8, and for 40 the bit 32 is dropped and 8 remains.
  w.Attr = (att & (1 | 2 | 4 | 16)) | (z4 ? 8 : 0);
}

// ---------------------------------------------------------------- helpers

namespace {

// Explicit-attribute form of an adder: runs the plain adder add and, when it
// appended a record of Kind, gives that record the attribute at; returns it.
template <class Kind, class Add>
typename Kind::Record* AddWithAttr(TJGdata& d, const TJwwEntAttr& at, Add&& add) {
  // The plain adders return nothing and leave out bad geometry silently, so a changed count is the
  // only sign that a record was appended. Kind must therefore be the very kind that add appends;
  // with another one the attribute would not be given.
  const int32_t before = Kind::Count(d);
  add();
  if (Kind::Count(d) == before) return nullptr;
  // Looked up only after add has run, since appending may move the array. The last record is found
  // through the count because the array can be longer than the records in use. For the same reason
  // the returned pointer should be used before the next append.
  auto& r = Kind::Array(d)[static_cast<size_t>(Kind::Count(d)) - 1];
  d.CopyEntAttr(r.att, at);
  return &r;
}

}  // namespace

void FillText(const TJGdata& d, TJwwEntText& t, int32_t no, double x1, double y1, double x2,
              double y2, std::u16string_view st) {
  // This is a free function that A_Text and A_Dim share, so it reaches the running attributes
  // through TInternal. Of the record's own attributes it sets only the colour; the caller must
  // have filled in the others before.
  const TJGdata::TInternal::TRunning& w = TJGdata::TInternal::Running(d);
  t.no = no;
  t.cc = w.Mbs;
  // Sizes and colour given directly, unless the type is one of the table.
  t.cn = w.Mjs;
  // The direct values go in first and SetTextType then replaces them when the type is one of the
  // table. In the other order the direct values would overwrite those of the type.
  t.mw = w.MjsW;
  t.mh = w.MjsH;
  t.md = w.MjsD;
  // A text takes its colour from A_Mjs, not from A_Col, so this replaces the colour that the
  // record had received with the attributes in force.
  t.att.Col = w.MjsC;
  d.SetTextType(t, t.cn);
  t.x1 = x1;
  t.y1 = y1;
  t.x2 = x2;
  t.y2 = y2;
  t.fo = w.Font;
  t.st = st;
}

// ---------------------------------------------------------------- adders

void TJGdata::A_Line(double ax1, double ay1, double ax2, double ay2) {
  // The test stands before AppendEnt, here and in the other adders that check their geometry: a
  // line from (10, 10) to (10, 10) leaves no half-filled record, and the unchanged count tells
  // AddWithAttr that nothing was added.
  if (!shape::Apart({ax1, ay1}, {ax2, ay2})) return;
  TJwwEntLine& r = AppendEnt<kinds::Line>(*this);
  r.x1 = ax1;
  r.y1 = ay1;
  r.x2 = ax2;
  r.y2 = ay2;
}

void TJGdata::A_Circle(double ax, double ay, double ar) {
  if (!shape::IsRadius(ar)) return;
  TJwwEntCircle& r = AppendEnt<kinds::Circ>(*this);
  r.cx = ax;
  r.cy = ay;
  r.cr = ar;
}

void TJGdata::A_Arc(double ax, double ay, double ar, double asa, double aea, double ah,
                    double aka) {
  if (!shape::IsRadius(ar)) return;
  TJwwEntArc& r = AppendEnt<kinds::Arc>(*this);
  r.cx = ax;
  r.cy = ay;
  r.cr = ar;
  r.sa = asa;
  r.ea = aea;
  // Passed through OneIfWithin like the scale of a mark, whereas the circular solids store their
  // ah as given, after IsRound or IsRing has accepted it.
  r.he = shape::OneIfWithin(ah);
  r.ka = aka;
}

void TJGdata::A_Text(int32_t ano, double ax1, double ay1, double ax2, double ay2,
                     const std::u16string& am) {
  ano = settings::ZeroOutside(ano, 0, 9);
  // (ax2, ay2) is a direction, not an end point, so it is tested by itself and not against the
  // start. A blank text is dropped here, while A_Dim replaces it with the measured length.
  if (!shape::HasDirection(ax2, ay2) || shape::IsBlank(am)) return;
  TJwwEntText& r = AppendEnt<kinds::Text>(*this);
  FillText(*this, r, ano, ax1, ay1, ax2, ay2, am);
}

void TJGdata::A_Ten(double ax, double ay) {
  TJwwEntPnt& r = AppendEnt<kinds::Pnt>(*this);
  // Has to follow AppendEnt, to replace the colour in force with the point colour. In the
  // explicit-attribute form the attribute is copied later still, so there the colour of at wins. A
  // point has no geometry to reject, so one is added on every call.
  r.att.Col = w.PtCol;
  r.px = ax;
  r.py = ay;
}

void TJGdata::A_Mark(double ax, double ay, double abai, double aang, int32_t acod) {
  TJwwEntMark& r = AppendEnt<kinds::Mark>(*this);
  r.att.Col = w.PtCol;
  r.px = ax;
  r.py = ay;
  // A scale of 0 is stored as 1, so the mark does not vanish.
  r.bai = shape::OneIfWithin(abai);
  r.ang = aang;
  r.cod = shape::MarkCode(acod);
}

void TJGdata::A_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1,
                    double tx2, double ty2, const std::u16string& m) {
  // Both the line and the text direction must be usable, or the whole dimension is left out; no
  // part of it is added alone.
  if (!shape::Apart({lx1, ly1}, {lx2, ly2})) return;
  if (!shape::HasDirection(tx2, ty2)) return;
  // A blank text shows the measured length, rounded as S_Dim rounds it.
  const std::u16string text =
      shape::IsBlank(m) ? FloatToStrS(tol::RoundDimLength(PointDist(lx1, ly1, lx2, ly2))) : m;
  TJwwEntDim& r = AppendEnt<kinds::Dim>(*this);
  // A dimension carries three sets of attributes. AppendEnt sees to the record's own; the line and
  // the text each need their own copy of those in force.
  GetWAttr(*this, r.lin.att);
  r.lin.x1 = lx1;
  r.lin.y1 = ly1;
  r.lin.x2 = lx2;
  r.lin.y2 = ly2;
  GetWAttr(*this, r.txt.att);
  // Must come after GetWAttr, which would otherwise overwrite the text colour that FillText puts
  // into the same attributes.
  FillText(*this, r.txt, 2, tx1, ty1, tx2, ty2, text);
}

void TJGdata::A_Solid2(double ax1, double ay1, double ax2, double ay2) {
  if (!shape::Apart({ax1, ay1}, {ax2, ay2})) return;
  TJwwEntSld2& r = AppendEnt<kinds::Sld2>(*this);
  // The colour set by A_SCol or A_SColRGB is stored in every solid, whatever colour number is in
  // force. The explicit-attribute forms replace only att, so their solids too take Color from the
  // running state.
  r.Color = w.SlCol;
  r.x1 = ax1;
  r.y1 = ay1;
  r.x2 = ax2;
  r.y2 = ay2;
}

void TJGdata::A_Solid3(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3) {
  if (!shape::IsTriangle({ax1, ay1}, {ax2, ay2}, {ax3, ay3})) return;
  TJwwEntSld3& r = AppendEnt<kinds::Sld3>(*this);
  r.Color = w.SlCol;
  r.x1 = ax1;
  r.y1 = ay1;
  r.x2 = ax2;
  r.y2 = ay2;
  r.x3 = ax3;
  r.y3 = ay3;
}

void TJGdata::A_Solid4(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3,
                       double ax4, double ay4) {
  // Lets Solid4Fallback hand over triangles without knowing the model. They pass through A_Solid3,
  // which tests them again and counts them as three-point solids.
  const auto three = [this](shape::Pt a, shape::Pt b, shape::Pt c) {
    A_Solid3(a.x, a.y, b.x, b.y, c.x, c.y);
  };
  // True means that the four points have been dealt with as something other than a four-point
  // solid, so no record of that kind may follow.
  if (shape::Solid4Fallback({{{ax1, ay1}, {ax2, ay2}, {ax3, ay3}, {ax4, ay4}}}, three)) return;
  TJwwEntSld4& r = AppendEnt<kinds::Sld4>(*this);
  r.Color = w.SlCol;
  r.x1 = ax1;
  r.y1 = ay1;
  r.x2 = ax2;
  r.y2 = ay2;
  r.x3 = ax3;
  r.y3 = ay3;
  r.x4 = ax4;
  r.y4 = ay4;
}

namespace {

// The seven values shared by every circular solid, in record order; returns r
// for the field of its own kind.
template <class Rec>
Rec& SetCircularSolid(Rec& r, int32_t color, double ax, double ay, double ar, double ah, double aka,
                      double asa, double ada) {
  r.Color = color;
  r.cx = ax;
  r.cy = ay;
  r.cr = ar;
  r.he = ah;
  r.ka = aka;
  r.sa = asa;
  r.da = ada;
  // Returning the record lets each caller set its one remaining field in the same statement: fl
  // for A_SolidC and A_SolidD, ri for A_SolidO and A_SolidG.
  return r;
}

}  // namespace

void TJGdata::A_SolidC(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, int32_t acod) {
  // The record is appended inside the argument list of the next statement, so both tests have to
  // be finished here.
  if (!shape::IsRound(ar, ah) || !shape::IsSolidCCode(acod)) return;
  SetCircularSolid(AppendEnt<kinds::SldC>(*this), w.SlCol, ax, ay, ar, ah, aka, asa, ada).fl = acod;
}

void TJGdata::A_SolidD(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, int32_t acod) {
  // Unlike A_SolidC this fills a record of kind SldE, with its own set of accepted codes.
  if (!shape::IsRound(ar, ah) || !shape::IsSolidECode(acod)) return;
  SetCircularSolid(AppendEnt<kinds::SldE>(*this), w.SlCol, ax, ay, ar, ah, aka, asa, ada).fl = acod;
}

void TJGdata::A_SolidO(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, double ari) {
  if (!shape::IsRing(ar, ah, ari)) return;
  SetCircularSolid(AppendEnt<kinds::SldO>(*this), w.SlCol, ax, ay, ar, ah, aka, asa, ada).ri = ari;
}

void TJGdata::A_SolidG(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, double ari) {
  // The same test and fields as in A_SolidO; only the kind of the record differs.
  if (!shape::IsRing(ar, ah, ari)) return;
  SetCircularSolid(AppendEnt<kinds::SldG>(*this), w.SlCol, ax, ay, ar, ah, aka, asa, ada).ri = ari;
}

// ------------------------------------------------- explicit-attribute forms

void TJGdata::A_Line(TJwwEntAttr at, double ax1, double ay1, double ax2, double ay2) {
  // The lambda passes four doubles, which selects the plain overload and not this one again. at is
  // taken by value, so a caller may pass the attribute of an entity in this same model: the copy
  // stays valid when the append moves the array.
  AddWithAttr<kinds::Line>(*this, at, [&] { A_Line(ax1, ay1, ax2, ay2); });
}

void TJGdata::A_Circle(TJwwEntAttr at, double ax, double ay, double ar) {
  AddWithAttr<kinds::Circ>(*this, at, [&] { A_Circle(ax, ay, ar); });
}

void TJGdata::A_Arc(TJwwEntAttr at, double ax, double ay, double ar, double asa, double aea,
                    double ah, double aka) {
  AddWithAttr<kinds::Arc>(*this, at, [&] { A_Arc(ax, ay, ar, asa, aea, ah, aka); });
}

void TJGdata::A_Text(TJwwEntAttr at, int32_t ano, double ax1, double ay1, double ax2, double ay2,
                     const std::u16string& am) {
  AddWithAttr<kinds::Text>(*this, at, [&] { A_Text(ano, ax1, ay1, ax2, ay2, am); });
}

void TJGdata::A_Ten(TJwwEntAttr at, double ax, double ay) {
  AddWithAttr<kinds::Pnt>(*this, at, [&] { A_Ten(ax, ay); });
}

void TJGdata::A_Mark(TJwwEntAttr at, double ax, double ay, double abai, double aang, int32_t acod) {
  AddWithAttr<kinds::Mark>(*this, at, [&] { A_Mark(ax, ay, abai, aang, acod); });
}

void TJGdata::A_Dim(TJwwEntAttr at, double lx1, double ly1, double lx2, double ly2, double tx1,
                    double ty1, double tx2, double ty2, const std::u16string& m) {
  // The only form that uses the returned record, because AddWithAttr sets just one of the three
  // sets of attributes.
  TJwwEntDim* r =
      AddWithAttr<kinds::Dim>(*this, at, [&] { A_Dim(lx1, ly1, lx2, ly2, tx1, ty1, tx2, ty2, m); });
  if (r == nullptr) return;
  // Replaces the attributes in force that the plain A_Dim gave to the line and the text. Without
  // these two copies only the dimension's own set would follow at.
  CopyEntAttr(r->lin.att, at);
  CopyEntAttr(r->txt.att, at);
  // A text of a table type keeps the type's colour.
  SetTextType(r->txt, r->txt.cn);
}

void TJGdata::A_Solid2(TJwwEntAttr at, double ax1, double ay1, double ax2, double ay2) {
  AddWithAttr<kinds::Sld2>(*this, at, [&] { A_Solid2(ax1, ay1, ax2, ay2); });
}

void TJGdata::A_Solid3(TJwwEntAttr at, double ax1, double ay1, double ax2, double ay2, double ax3,
                       double ay3) {
  AddWithAttr<kinds::Sld3>(*this, at, [&] { A_Solid3(ax1, ay1, ax2, ay2, ax3, ay3); });
}

// Only a four-point solid takes at: a fall-back to three points does not
// raise EntSld4N and so keeps the current attributes.
void TJGdata::A_Solid4(TJwwEntAttr at, double ax1, double ay1, double ax2, double ay2, double ax3,
                       double ay3, double ax4, double ay4) {
  AddWithAttr<kinds::Sld4>(*this, at, [&] { A_Solid4(ax1, ay1, ax2, ay2, ax3, ay3, ax4, ay4); });
}

void TJGdata::A_SolidC(TJwwEntAttr at, double ax, double ay, double ar, double ah, double aka,
                       double asa, double ada, int32_t acod) {
  AddWithAttr<kinds::SldC>(*this, at, [&] { A_SolidC(ax, ay, ar, ah, aka, asa, ada, acod); });
}

void TJGdata::A_SolidD(TJwwEntAttr at, double ax, double ay, double ar, double ah, double aka,
                       double asa, double ada, int32_t acod) {
  // Counts SldE because that is what A_SolidD appends. With kinds::SldC the count would not change
  // and at would be ignored.
  AddWithAttr<kinds::SldE>(*this, at, [&] { A_SolidD(ax, ay, ar, ah, aka, asa, ada, acod); });
}

void TJGdata::A_SolidO(TJwwEntAttr at, double ax, double ay, double ar, double ah, double aka,
                       double asa, double ada, double ari) {
  AddWithAttr<kinds::SldO>(*this, at, [&] { A_SolidO(ax, ay, ar, ah, aka, asa, ada, ari); });
}

void TJGdata::A_SolidG(TJwwEntAttr at, double ax, double ay, double ar, double ah, double aka,
                       double asa, double ada, double ari) {
  AddWithAttr<kinds::SldG>(*this, at, [&] { A_SolidG(ax, ay, ar, ah, aka, asa, ada, ari); });
}
