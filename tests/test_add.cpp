// Building the model in code: the A_ setters and adders.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <linecolor/exchange/JwwGaibu.h>
#include <linecolor/exchange/JwwKinds.h>
#include "tests/Probe.h"
#include "tests/support/Records.h"
#include "tests/support/Support.h"

using P = TJGdataProbe;

namespace {

// The double nearest to 1e-10 counts as above the threshold; the next double
// below it no longer does.
const double kTol = 1e-10;
// Paired with kTol, this shows on which side of the limit a comparison falls: the two values are
// neighbouring doubles, so one must be refused and the other accepted.
const double kJustBelowTol = std::nextafter(1e-10, 0.0);
// A NaN makes every ordered comparison false. A check written as "r >= limit" therefore refuses
// it, while one written as "not r < limit" would let it in.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// An attribute with every field distinct from the defaults and each other.
const TJwwEntAttr kAt{7, 3, 12, 42, 5, 9, 17};

// RGB value as the colour table gives it: red + 256 green + 65536 blue.
constexpr int32_t Rgb(int32_t r, int32_t g, int32_t b) { return r + 256 * g + 65536 * b; }

// Picks the counter that belongs to a kind. An unknown kind gives -1, which no expected count
// equals, so a missing case fails a comparison instead of passing as an empty array.
int32_t Count(const TJGdata& d, int32_t kind) {
  switch (kind) {
    case KIND_LINE:
      return d.EntLineN;
    case KIND_CIRC:
      return d.EntCircN;
    case KIND_ARC:
      return d.EntArcN;
    case KIND_TEXT:
      return d.EntTextN;
    case KIND_PNT:
      return d.EntPntN;
    case KIND_MARK:
      return d.EntMarkN;
    case KIND_DIM:
      return d.EntDimN;
    case KIND_BLK:
      return d.EntBlkN;
    case KIND_SLD2:
      return d.EntSld2N;
    case KIND_SLD3:
      return d.EntSld3N;
    case KIND_SLD4:
      return d.EntSld4N;
    case KIND_SLDC:
      return d.EntSldCN;
    case KIND_SLDE:
      return d.EntSldEN;
    case KIND_SLDO:
      return d.EntSldON;
    case KIND_SLDG:
      return d.EntSldGN;
  }
  return -1;
}

int32_t TotalCount(const TJGdata& d) {
  int32_t n = 0;
  // The loop relies on the kinds being consecutive numbers from KIND_LINE to KIND_SLDG. A number
  // in between without a case in Count would take one off the sum and show up as a wrong total.
  for (int32_t k = KIND_LINE; k <= KIND_SLDG; ++k) n += Count(d, k);
  return n;
}

// The attribute of the record an index entry points at.
TJwwEntAttr AttOf(const TJGdata& d, TJwwEntNo e) {
  // The index entry holds the kind in yn and the place within that kind's own array in no. The
  // result is a copy, so a test that wants to change a record must write to the array itself. An
  // unknown kind gives a default attribute.
  const auto i = static_cast<size_t>(e.no);
  switch (e.yn) {
    case KIND_LINE:
      return d.EntLine[i].att;
    case KIND_CIRC:
      return d.EntCirc[i].att;
    case KIND_ARC:
      return d.EntArc[i].att;
    case KIND_TEXT:
      return d.EntText[i].att;
    case KIND_PNT:
      return d.EntPnt[i].att;
    case KIND_MARK:
      return d.EntMark[i].att;
    case KIND_DIM:
      return d.EntDim[i].att;
    case KIND_BLK:
      return d.EntBlk[i].att;
    case KIND_SLD2:
      return d.EntSld2[i].att;
    case KIND_SLD3:
      return d.EntSld3[i].att;
    case KIND_SLD4:
      return d.EntSld4[i].att;
    case KIND_SLDC:
      return d.EntSldC[i].att;
    case KIND_SLDE:
      return d.EntSldE[i].att;
    case KIND_SLDO:
      return d.EntSldO[i].att;
    case KIND_SLDG:
      return d.EntSldG[i].att;
  }
  return {};
}

// Needs at least one entity: with EntN at 0 the index would wrap round to a huge value. Callers
// first assert that something was added.
TJwwEntAttr LastAtt(const TJGdata& d) { return AttOf(d, d.EntNo[static_cast<size_t>(d.EntN) - 1]); }

// The attribute that GetWAttr gives right now.
TJwwEntAttr Running(TJGdata& d) {
  // Takes the model by non-const reference because GetWAttr is called on it. Tests call this
  // before and after an adder to see whether the state in force has changed.
  TJwwEntAttr at;
  GetWAttr(d, at);
  return at;
}

// Expects exactly one entity of kind (0: none) in a model that was empty.
void ExpectOnly(const TJGdata& d, int32_t kind) {
  // The case for 0 returns early because there is no EntNo[0] to look at. The ASSERT below leaves
  // this function and not the test that called it, which is why callers wrap the call in
  // ASSERT_NO_FATAL_FAILURE.
  if (kind == 0) {
    EXPECT_EQ(d.EntN, 0);
    EXPECT_EQ(TotalCount(d), 0);
    return;
  }
  ASSERT_EQ(d.EntN, 1);
  EXPECT_EQ(d.EntNo[0].yn, kind);
  EXPECT_EQ(d.EntNo[0].no, 0);
  EXPECT_EQ(Count(d, kind), 1);
  // Together with the count of the expected kind, the total shows that no second array has grown
  // as well, for instance when a four-point solid turns into a three-point one.
  EXPECT_EQ(TotalCount(d), 1);
}

using Adder = std::function<void(TJGdata&)>;

// One call of an adder on an empty model and the kind it must leave behind. The kind can differ
// from the adder's own, and 0 stands for a refused entity.
struct AcceptCase {
  const char* name;
  Adder add;
  int32_t kind;  // kind added, 0 for nothing
};

}  // namespace

// ------------------------------------------------- degenerate geometry

TEST(AddDegenerate, EachAdderAtAndNextToTheTolerance) {
  // Most limits are tried with two neighbouring doubles: 1e-10 is accepted and the one just below
  // is refused. Differences are judged for x and y separately: the text direction (-kJustBelowTol,
  // kJustBelowTol) is about 1.41e-10 long and is still refused. Radii must be positive, while
  // heights and directions may be negative. A_SolidC takes the codes 0, 5, 100 and -1 tried here,
  // A_SolidD just 0 and 100. For rings both the inner radius and its distance from the outer one
  // must reach the limit.
  const std::vector<AcceptCase> cases = {
      {"line same point", [](TJGdata& d) { d.A_Line(1, 2, 1, 2); }, 0},
      {"line dx just below", [](TJGdata& d) { d.A_Line(0, 0, kJustBelowTol, 0); }, 0},
      {"line dx 5e-11 dy 5e-11", [](TJGdata& d) { d.A_Line(0, 0, 5e-11, -5e-11); }, 0},
      {"line dx 1e-10", [](TJGdata& d) { d.A_Line(0, 0, kTol, 0); }, KIND_LINE},
      {"line dy -1e-10", [](TJGdata& d) { d.A_Line(0, 0, 0, -kTol); }, KIND_LINE},
      {"line dx 2e-10", [](TJGdata& d) { d.A_Line(0, 0, 2e-10, 0); }, KIND_LINE},
      {"circle r 1e-11", [](TJGdata& d) { d.A_Circle(0, 0, 1e-11); }, 0},
      {"circle r just below", [](TJGdata& d) { d.A_Circle(0, 0, kJustBelowTol); }, 0},
      {"circle r 1e-10", [](TJGdata& d) { d.A_Circle(0, 0, kTol); }, KIND_CIRC},
      {"circle r 2e-10", [](TJGdata& d) { d.A_Circle(0, 0, 2e-10); }, KIND_CIRC},
      {"circle r 0", [](TJGdata& d) { d.A_Circle(0, 0, 0); }, 0},
      {"circle r negative", [](TJGdata& d) { d.A_Circle(0, 0, -5); }, 0},
      {"circle r NaN", [](TJGdata& d) { d.A_Circle(0, 0, kNaN); }, 0},
      {"arc r just below", [](TJGdata& d) { d.A_Arc(0, 0, kJustBelowTol, 0, 90, 1, 0); }, 0},
      {"arc r 1e-10", [](TJGdata& d) { d.A_Arc(0, 0, kTol, 0, 90, 1, 0); }, KIND_ARC},
      {"arc r negative", [](TJGdata& d) { d.A_Arc(0, 0, -1, 0, 90, 1, 0); }, 0},
      {"arc flatness 0 is fixed, not refused", [](TJGdata& d) { d.A_Arc(0, 0, 1, 0, 90, 0, 0); },
       KIND_ARC},
      {"text x2 y2 both 0", [](TJGdata& d) { d.A_Text(0, 5, 5, 0, 0, u"a"); }, 0},
      {"text x2 y2 just below",
       [](TJGdata& d) { d.A_Text(0, 5, 5, -kJustBelowTol, kJustBelowTol, u"a"); }, 0},
      {"text x2 1e-10", [](TJGdata& d) { d.A_Text(0, 5, 5, kTol, 0, u"a"); }, KIND_TEXT},
      {"text y2 -1e-10", [](TJGdata& d) { d.A_Text(0, 5, 5, 0, -kTol, u"a"); }, KIND_TEXT},
      {"text x2 0 y2 1 at origin", [](TJGdata& d) { d.A_Text(0, 0, 0, 0, 1, u"a"); }, KIND_TEXT},
      {"text empty", [](TJGdata& d) { d.A_Text(0, 0, 0, 1, 0, u""); }, 0},
      {"text blanks only", [](TJGdata& d) { d.A_Text(0, 0, 0, 1, 0, u"  \u3000\t\r\n"); }, 0},
      {"point always", [](TJGdata& d) { d.A_Ten(0, 0); }, KIND_PNT},
      {"mark always", [](TJGdata& d) { d.A_Mark(0, 0, 0, 0, 99); }, KIND_MARK},
      {"dim line ends coincide", [](TJGdata& d) { d.A_Dim(0, 0, 5e-11, 0, 0, 0, 1, 0, u"x"); }, 0},
      {"dim line 1e-10", [](TJGdata& d) { d.A_Dim(0, 0, 0, kTol, 0, 0, 1, 0, u"x"); }, KIND_DIM},
      {"dim text x2 y2 0", [](TJGdata& d) { d.A_Dim(0, 0, 5, 0, 3, 3, 0, 0, u"x"); }, 0},
      {"dim text x2 y2 just below",
       [](TJGdata& d) { d.A_Dim(0, 0, 5, 0, 3, 3, kJustBelowTol, 0, u"x"); }, 0},
      {"dim text y2 1e-10", [](TJGdata& d) { d.A_Dim(0, 0, 5, 0, 3, 3, 0, kTol, u"x"); }, KIND_DIM},
      {"solid2 coincide", [](TJGdata& d) { d.A_Solid2(1, 1, 1 + 5e-11, 1); }, 0},
      {"solid2 1e-10 apart", [](TJGdata& d) { d.A_Solid2(0, 0, 0, kTol); }, KIND_SLD2},
      {"solid3 P1=P2", [](TJGdata& d) { d.A_Solid3(0, 0, kJustBelowTol, 0, 5, 5); }, 0},
      {"solid3 P2=P3", [](TJGdata& d) { d.A_Solid3(0, 0, 5, 5, 5, 5); }, 0},
      {"solid3 P3=P1", [](TJGdata& d) { d.A_Solid3(0, 0, 5, 5, 0, kJustBelowTol); }, 0},
      {"solid3 1e-10 apart", [](TJGdata& d) { d.A_Solid3(0, 0, kTol, 0, 0, kTol); }, KIND_SLD3},
      {"solidC ok", [](TJGdata& d) { d.A_SolidC(0, 0, 1, 1, 0, 0, 360, 0); }, KIND_SLDC},
      {"solidC r just below", [](TJGdata& d) { d.A_SolidC(0, 0, kJustBelowTol, 1, 0, 0, 360, 0); },
       0},
      {"solidC r 1e-10", [](TJGdata& d) { d.A_SolidC(0, 0, kTol, 1, 0, 0, 360, 0); }, KIND_SLDC},
      {"solidC h just below", [](TJGdata& d) { d.A_SolidC(0, 0, 1, -kJustBelowTol, 0, 0, 360, 0); },
       0},
      {"solidC h -1e-10", [](TJGdata& d) { d.A_SolidC(0, 0, 1, -kTol, 0, 0, 360, 0); }, KIND_SLDC},
      {"solidC h 0", [](TJGdata& d) { d.A_SolidC(0, 0, 1, 0, 0, 0, 360, 0); }, 0},
      {"solidC cod 5", [](TJGdata& d) { d.A_SolidC(0, 0, 1, 1, 0, 0, 360, 5); }, KIND_SLDC},
      {"solidC cod 100", [](TJGdata& d) { d.A_SolidC(0, 0, 1, 1, 0, 0, 360, 100); }, KIND_SLDC},
      {"solidC cod -1", [](TJGdata& d) { d.A_SolidC(0, 0, 1, 1, 0, 0, 360, -1); }, KIND_SLDC},
      {"solidC cod 1", [](TJGdata& d) { d.A_SolidC(0, 0, 1, 1, 0, 0, 360, 1); }, 0},
      {"solidC cod -2", [](TJGdata& d) { d.A_SolidC(0, 0, 1, 1, 0, 0, 360, -2); }, 0},
      {"solidD cod 0", [](TJGdata& d) { d.A_SolidD(0, 0, 1, 1, 0, 0, 360, 0); }, KIND_SLDE},
      {"solidD cod 100", [](TJGdata& d) { d.A_SolidD(0, 0, 1, 1, 0, 0, 360, 100); }, KIND_SLDE},
      {"solidD cod 5", [](TJGdata& d) { d.A_SolidD(0, 0, 1, 1, 0, 0, 360, 5); }, 0},
      {"solidD cod -1", [](TJGdata& d) { d.A_SolidD(0, 0, 1, 1, 0, 0, 360, -1); }, 0},
      {"solidD r 0", [](TJGdata& d) { d.A_SolidD(0, 0, 0, 1, 0, 0, 360, 0); }, 0},
      {"solidD h just below", [](TJGdata& d) { d.A_SolidD(0, 0, 1, kJustBelowTol, 0, 0, 360, 0); },
       0},
      {"solidO ok", [](TJGdata& d) { d.A_SolidO(0, 0, 2, 1, 0, 0, 360, 1); }, KIND_SLDO},
      {"solidO ri equal r", [](TJGdata& d) { d.A_SolidO(0, 0, 2, 1, 0, 0, 360, 2); }, 0},
      {"solidO ri above r", [](TJGdata& d) { d.A_SolidO(0, 0, 2, 1, 0, 0, 360, 3); }, 0},
      // r - ri is exactly the double 1e-10: counts as far enough apart.
      {"solidO r-ri 1e-10", [](TJGdata& d) { d.A_SolidO(0, 0, 2e-10, 1, 0, 0, 360, 1e-10); },
       KIND_SLDO},
      {"solidO r-ri just below",
       [](TJGdata& d) { d.A_SolidO(0, 0, 2e-10, 1, 0, 0, 360, std::nextafter(1e-10, 1.0)); }, 0},
      {"solidO ri 0", [](TJGdata& d) { d.A_SolidO(0, 0, 2, 1, 0, 0, 360, 0); }, 0},
      {"solidO ri just below", [](TJGdata& d) { d.A_SolidO(0, 0, 2, 1, 0, 0, 360, kJustBelowTol); },
       0},
      {"solidO ri 1e-10", [](TJGdata& d) { d.A_SolidO(0, 0, 2, 1, 0, 0, 360, kTol); }, KIND_SLDO},
      {"solidO h 0", [](TJGdata& d) { d.A_SolidO(0, 0, 2, 0, 0, 0, 360, 1); }, 0},
      {"solidO r 0", [](TJGdata& d) { d.A_SolidO(0, 0, 0, 1, 0, 0, 360, -1); }, 0},
      {"solidG ok", [](TJGdata& d) { d.A_SolidG(0, 0, 2, -1, 0, 0, 360, 1); }, KIND_SLDG},
      {"solidG ri equal r", [](TJGdata& d) { d.A_SolidG(0, 0, 2, 1, 0, 0, 360, 2); }, 0},
      {"solidG r-ri 1e-10", [](TJGdata& d) { d.A_SolidG(0, 0, 2e-10, 1, 0, 0, 360, 1e-10); },
       KIND_SLDG},
      {"solidG h just below", [](TJGdata& d) { d.A_SolidG(0, 0, 2, kJustBelowTol, 0, 0, 360, 1); },
       0},
      {"solidG ri just below", [](TJGdata& d) { d.A_SolidG(0, 0, 2, 1, 0, 0, 360, kJustBelowTol); },
       0},
  };
  for (const AcceptCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh model for each row, so that ExpectOnly can count from zero and no setting carries
    // over from the row before.
    TJGdata d;
    c.add(d);
    // Stops at the first row whose record is missing. Without the wrapper the ASSERT inside would
    // end just the helper, and the loop would go on.
    ASSERT_NO_FATAL_FAILURE(ExpectOnly(d, c.kind));
  }
}

// ------------------------------------------------------ values put into range

TEST(AddRange, ArcFlatnessWithinTolBecomesOne) {
  // The flatness is replaced when its magnitude is below 1e-10 and otherwise keeps value and sign:
  // 0 becomes 1, -0.5 stays -0.5, and exactly 1e-10 stays as well.
  const struct {
    double ah, he;
  } cases[] = {
      {0.0, 1.0},     {kJustBelowTol, 1.0}, {-kJustBelowTol, 1.0}, {kTol, kTol},
      {-kTol, -kTol}, {-0.5, -0.5},         {0.25, 0.25},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ah);
    TJGdata d;
    // The other arguments all differ, so two swapped fields would show. The flatness comes between
    // the end angle 20 and the tilt 30 in the call.
    d.A_Arc(1, 2, 3, 10, 20, c.ah, 30);
    ASSERT_EQ(d.EntArcN, 1);
    const TJwwEntArc& a = d.EntArc[0];
    EXPECT_EQ(a.he, c.he);
    EXPECT_EQ(a.cx, 1);
    EXPECT_EQ(a.cy, 2);
    EXPECT_EQ(a.cr, 3);
    EXPECT_EQ(a.sa, 10);
    EXPECT_EQ(a.ea, 20);
    EXPECT_EQ(a.ka, 30);
  }
}

TEST(AddRange, MarkCodeAndScale) {
  // Codes from -7 to 11 are kept and the ones just outside, -8 and 12, become -3. A scale with a
  // magnitude below 1e-10 becomes 1, while -1e-10 and -2 keep their sign. Either value is
  // corrected without the mark being refused.
  const struct {
    double abai;
    int32_t acod;
    double bai;
    int32_t cod;
  } cases[] = {
      {2.5, -8, 2.5, -3},
      {2.5, -7, 2.5, -7},
      {2.5, 11, 2.5, 11},
      {2.5, 12, 2.5, -3},
      {2.5, 0, 2.5, 0},
      {0.0, 1, 1.0, 1},
      {kJustBelowTol, 1, 1.0, 1},
      {-kJustBelowTol, 1, 1.0, 1},
      {kTol, 1, kTol, 1},
      {-kTol, 1, -kTol, 1},
      {-2, 1, -2, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.abai << " " << c.acod);
    TJGdata d;
    // In the call the scale comes before the angle and the code comes last. Position 4, 5 and
    // angle 45 must pass through unchanged.
    d.A_Mark(4, 5, c.abai, 45, c.acod);
    ASSERT_EQ(d.EntMarkN, 1);
    const TJwwEntMark& m = d.EntMark[0];
    EXPECT_EQ(m.bai, c.bai);
    EXPECT_EQ(m.cod, c.cod);
    EXPECT_EQ(m.px, 4);
    EXPECT_EQ(m.py, 5);
    EXPECT_EQ(m.ang, 45);
  }
}

TEST(AddRange, TextCodeAndStringKeptWhole) {
  // Codes 0 to 9 are kept, and 10 and -1 become 0. Blanks count just for deciding whether a text
  // is empty: " b " is stored with both of its blanks, as are the wide blank and the tab around x.
  const struct {
    int32_t ano, no;
    std::u16string am;
  } cases[] = {
      {0, 0, u"a"},   {9, 9, u"a"},         {10, 0, u"a"},  {-1, 0, u"a"},
      {4, 4, u" b "}, {1, 1, u"\u3000x\t"}, {2, 2, u"a b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ano);
    TJGdata d;
    d.A_Text(c.ano, 1, 2, 3, 4, c.am);
    ASSERT_EQ(d.EntTextN, 1);
    const TJwwEntText& t = d.EntText[0];
    EXPECT_EQ(t.no, c.no);
    EXPECT_EQ(t.st, c.am);
    EXPECT_EQ(t.x1, 1);
    EXPECT_EQ(t.y1, 2);
    EXPECT_EQ(t.x2, 3);
    EXPECT_EQ(t.y2, 4);
  }
}

// ------------------------------------------------------------- four-point solid

TEST(AddSolid4, FirstCoincidencesDecide) {
  // The square P1 (0,0), P2 (10,0), P3 (10,10), P4 (0,10); a corner moved
  // onto another lands 5e-11 off it, inside the tolerance.
  const double e = 5e-11;
  // Two neighbouring corners that coincide leave a triangle without one of them: P2 is dropped for
  // P2=P1, P3 for P3=P2, and P4 for P4=P1 and P4=P3. Opposite corners that coincide, P3=P1 or
  // P4=P2, leave nothing. The last four rows place one corner 6e-11 from two others that are
  // 1.2e-10 apart, so two rules would fit and the result tells which came first.
  const struct {
    const char* name;
    double p[8];
    int32_t kind;
    // A triangle uses the first six values. Rows that expect no entity leave the list empty, and
    // it is not read for them.
    double want[8];  // corners of the record added
  } cases[] = {
      {"P2=P1", {0, 0, e, 0, 10, 10, 0, 10}, KIND_SLD3, {0, 0, 10, 10, 0, 10}},
      {"P3=P1", {0, 0, 10, 0, 0, e, 0, 10}, 0, {}},
      {"P4=P1", {0, 0, 10, 0, 10, 10, e, e}, KIND_SLD3, {0, 0, 10, 0, 10, 10}},
      {"P3=P2", {0, 0, 10, 0, 10, e, 0, 10}, KIND_SLD3, {0, 0, 10, 0, 0, 10}},
      {"P4=P2", {0, 0, 10, 0, 10, 10, 10, e}, 0, {}},
      {"P4=P3", {0, 0, 10, 0, 10, 10, 10, 10 + e}, KIND_SLD3, {0, 0, 10, 0, 10, 10}},
      {"distinct", {0, 0, 10, 0, 10, 10, 0, 10}, KIND_SLD4, {0, 0, 10, 0, 10, 10, 0, 10}},
      {"distinct by 1e-10",
       {0, 0, kTol, 0, kTol, kTol, 0, kTol},
       KIND_SLD4,
       {0, 0, kTol, 0, kTol, kTol, 0, kTol}},
      // Fall-backs go through A_Solid3 and its own test.
      {"P2=P1 and P4=P3", {0, 0, e, 0, 10, 10, 10, 10}, 0, {}},
      {"P2=P1 and P4=P1", {0, 0, e, 0, 10, 10, 0, e}, 0, {}},
      // Coincidence is not transitive: P3 is near P2 and P4, P4 is not near
      // P2. The P3=P2 rule comes first and keeps P1, P2, P4.
      {"P3=P2 before P4=P3",
       {0, 0, 10, 0, 10, 6e-11, 10, 1.2e-10},
       KIND_SLD3,
       {0, 0, 10, 0, 10, 1.2e-10}},
      {"P3=P1 before P3=P2", {0, 0, 1.2e-10, 0, 6e-11, 0, 0, 10}, 0, {}},
      {"P4=P1 before P4=P2",
       {0, 0, 1.2e-10, 0, 10, 10, 6e-11, 0},
       KIND_SLD3,
       {0, 0, 1.2e-10, 0, 10, 10}},
      {"P4=P2 before P4=P3", {0, 0, 10, 0, 10, 1.2e-10, 10, 6e-11}, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TJGdata d;
    // The colour is set first because a fall-back to three points must carry it as well: 1 + 512 +
    // 196608 = 197121 in either kind of record.
    d.A_SColRGB(1, 2, 3);
    d.A_Solid4(c.p[0], c.p[1], c.p[2], c.p[3], c.p[4], c.p[5], c.p[6], c.p[7]);
    // The branches below read element 0 of an array, so the test must stop here when the expected
    // record is missing.
    ASSERT_NO_FATAL_FAILURE(ExpectOnly(d, c.kind));
    const double* w = c.want;
    if (c.kind == KIND_SLD3) {
      const TJwwEntSld3& s = d.EntSld3[0];
      EXPECT_EQ(s.Color, Rgb(1, 2, 3));
      const double got[] = {s.x1, s.y1, s.x2, s.y2, s.x3, s.y3};
      // Coordinates are compared exactly: the kept corners are copied and not averaged with the
      // one they replace. In the row "P3=P2 before P4=P3" the last y must be 1.2e-10, where the
      // other rule would have left 6e-11.
      for (int i = 0; i < 6; ++i) EXPECT_EQ(got[i], w[i]) << i;
    } else if (c.kind == KIND_SLD4) {
      const TJwwEntSld4& s = d.EntSld4[0];
      EXPECT_EQ(s.Color, Rgb(1, 2, 3));
      const double got[] = {s.x1, s.y1, s.x2, s.y2, s.x3, s.y3, s.x4, s.y4};
      for (int i = 0; i < 8; ++i) EXPECT_EQ(got[i], w[i]) << i;
    }
  }
}

// ------------------------------------------------------------ fields of records

TEST(AddFields, RecordsTakeTheRunningAttributes) {
  // Every attribute gets a value of its own, so a field filled from the wrong setting cannot match
  // by chance.
  TJGdata d;
  d.A_LGrp(4);
  d.A_Lay(11);
  d.A_Col(6, 0);
  d.A_Ltp(3, 0);
  d.A_Wid(25);
  d.A_Attr(2);
  d.A_PCol(8, 0);
  d.A_SCol(0xABCDEF);
  // The point number is written straight into the working state through the probe, and then has to
  // appear in the records like the other attributes.
  P::W(d).IPNo = 12;
  // The initialisers follow the record's field order: point number, layer group, layer, colour,
  // line type, width and flags.
  const TJwwEntAttr run{12, 4, 11, 6, 3, 25, 2};
  TJwwEntAttr pnt = run;
  pnt.Col = 8;  // points and marks take the point colour

  d.A_Line(1, 2, 3, 4);
  d.A_Circle(5, 6, 7);
  d.A_Ten(8, 9);
  d.A_Mark(1, 1, 2, 3, 4);
  d.A_Solid2(0, 0, 1, 1);
  d.A_Solid3(0, 0, 1, 0, 1, 1);
  d.A_Solid4(0, 0, 1, 0, 1, 1, 0, 1);
  d.A_SolidC(0, 0, 1, 1, 0, 0, 360, 0);
  d.A_SolidD(0, 0, 1, 1, 0, 0, 360, 0);
  d.A_SolidO(0, 0, 2, 1, 0, 0, 360, 1);
  d.A_SolidG(0, 0, 2, 1, 0, 0, 360, 1);

  // The calls above cover eleven kinds. Arc, text, dimension and block are not among them, so the
  // two expected attributes are enough for the loop.
  ASSERT_EQ(d.EntN, 11);
  for (int32_t i = 0; i < d.EntN; ++i) {
    const TJwwEntNo e = d.EntNo[static_cast<size_t>(i)];
    SCOPED_TRACE(e.yn);
    // The condition groups as (point or mark) ? pnt : run. The two attributes differ just in their
    // colour, 8 against 6.
    EXPECT_EQ(AttOf(d, e), e.yn == KIND_PNT || e.yn == KIND_MARK ? pnt : run);
  }
  // The adders never clear the flags or the point number.
  EXPECT_EQ(P::W(d).Attr, 2);
  EXPECT_EQ(P::W(d).IPNo, 12);

  const TJwwEntLine& l = d.EntLine[0];
  EXPECT_EQ(l.CrvNo, 0);
  EXPECT_EQ(l.x1, 1);
  EXPECT_EQ(l.y1, 2);
  EXPECT_EQ(l.x2, 3);
  EXPECT_EQ(l.y2, 4);
  const TJwwEntCircle& c = d.EntCirc[0];
  EXPECT_EQ(c.cx, 5);
  EXPECT_EQ(c.cy, 6);
  EXPECT_EQ(c.cr, 7);
  EXPECT_EQ(d.EntPnt[0].px, 8);
  EXPECT_EQ(d.EntPnt[0].py, 9);
  // Solids keep the line colour in att and the solid colour in Color.
  EXPECT_EQ(d.EntSld2[0].Color, 0xABCDEF);
  EXPECT_EQ(d.EntSld3[0].Color, 0xABCDEF);
  EXPECT_EQ(d.EntSld4[0].Color, 0xABCDEF);
  EXPECT_EQ(d.EntSldC[0].Color, 0xABCDEF);
  EXPECT_EQ(d.EntSldE[0].Color, 0xABCDEF);
  EXPECT_EQ(d.EntSldO[0].Color, 0xABCDEF);
  EXPECT_EQ(d.EntSldG[0].Color, 0xABCDEF);
}

TEST(AddFields, CircularSolidsInRecordOrder) {
  // Each argument is the record's base plus its position, for example 21 to 27 for the third
  // solid. A swapped pair of arguments, or a value taken from another solid, then gives a wrong
  // number.
  TJGdata d;
  // Parameters come as x, y, r, h, ka, sa, da and code or inner radius,
  // which is also the order of the record's fields.
  d.A_SolidC(1, 2, 3, 4, 5, 6, 7, 100);
  d.A_SolidD(11, 12, 13, 14, 15, 16, 17, 0);
  d.A_SolidO(21, 22, 23, 24, 25, 26, 27, 8);
  d.A_SolidG(31, 32, 33, 34, 35, 36, 37, 9);
  ASSERT_EQ(d.EntN, 4);
  // A generic lambda, because the four record types are unrelated but share these seven field
  // names. The eighth argument is checked apart: it lands in fl for the first two kinds and in ri
  // for the ring kinds.
  const auto check = [](const auto& s, double base) {
    EXPECT_EQ(s.cx, base + 1);
    EXPECT_EQ(s.cy, base + 2);
    EXPECT_EQ(s.cr, base + 3);
    EXPECT_EQ(s.he, base + 4);
    EXPECT_EQ(s.ka, base + 5);
    EXPECT_EQ(s.sa, base + 6);
    EXPECT_EQ(s.da, base + 7);
  };
  check(d.EntSldC[0], 0);
  check(d.EntSldE[0], 10);
  check(d.EntSldO[0], 20);
  check(d.EntSldG[0], 30);
  EXPECT_EQ(d.EntSldC[0].fl, 100);
  EXPECT_EQ(d.EntSldE[0].fl, 0);
  EXPECT_EQ(d.EntSldO[0].ri, 8);
  EXPECT_EQ(d.EntSldG[0].ri, 9);
  // Each kind numbers its records from 0 in its own array, so all four entries have no equal to 0
  // and differ in yn.
  const TJwwEntNo want[] = {{KIND_SLDC, 0}, {KIND_SLDE, 0}, {KIND_SLDO, 0}, {KIND_SLDG, 0}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(d.EntNo[i].yn, want[i].yn);
    EXPECT_EQ(d.EntNo[i].no, want[i].no);
  }
}

TEST(AddFields, IndexFollowsTheOrderOfAdding) {
  // EntNo keeps the order of drawing across kinds, while the arrays keep the order within one
  // kind. The third line call is refused and leaves no gap, so the next line is record 1. The
  // solid with P2 on P1 is indexed under the three-point kind it was stored as.
  TJGdata d;
  d.A_Line(0, 0, 1, 0);
  d.A_Circle(0, 0, 1);
  d.A_Line(0, 0, 0, 0);  // left out: no index entry
  d.A_Line(0, 0, 2, 0);
  d.A_Solid4(0, 0, 0, 0, 1, 0, 1, 1);  // falls back to three points
  d.A_Text(0, 0, 0, 1, 0, u"t");
  const TJwwEntNo want[] = {
      {KIND_LINE, 0}, {KIND_CIRC, 0}, {KIND_LINE, 1}, {KIND_SLD3, 0}, {KIND_TEXT, 0}};
  ASSERT_EQ(d.EntN, 5);
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(d.EntNo[i].yn, want[i].yn) << i;
    EXPECT_EQ(d.EntNo[i].no, want[i].no) << i;
  }
  // Confirms that the second index entry for a line leads to the line ending at x = 2, and not to
  // the refused one before it.
  EXPECT_EQ(d.EntLine[1].x2, 2);
}

TEST(AddFields, BlockGrowthOfTheArrays) {
  TJGdata d;
  // The end point starts at 1 because a line from 0 to 0 would be refused and the count would fall
  // one short.
  for (int i = 1; i <= 1000; ++i) d.A_Line(0, 0, i, 0);
  EXPECT_EQ(d.EntLineN, 1000);
  // The arrays grow by 1000 places at a time: 1000 lines fill the first block exactly, and the
  // next one brings the size to 2000. Code that walks the records must therefore stop at EntLineN
  // and not at size().
  EXPECT_EQ(d.EntLine.size(), 1000u);
  EXPECT_EQ(d.EntNo.size(), 1000u);
  d.A_Line(0, 0, 1001, 0);
  EXPECT_EQ(d.EntLineN, 1001);
  EXPECT_EQ(d.EntLine.size(), 2000u);
  EXPECT_EQ(d.EntNo.size(), 2000u);
  // The record that caused the growth must be in place after it, and its index entry must point at
  // number 1000.
  EXPECT_EQ(d.EntLine[1000].x2, 1001);
  EXPECT_EQ(d.EntLine[1001].x2, 0);  // spare capacity stays zero
  EXPECT_EQ(d.EntNo[1000].no, 1000);
}

// --------------------------------------------------------------- text types

namespace {

// A way to choose a text type, and the sizes, spacing and colour that a text added afterwards must
// have. The rows serve texts and dimension values alike.
struct TextTypeCase {
  const char* name;
  std::function<void(TJGdata&)> setup;
  int32_t cn;
  double mw, mh, md;
  int32_t col;
};

// Text types 3 and 10 of the table differ from the defaults so that a
// wrong entry shows.
void SetTable(TJGdata& d) {
  // The values are width, height, spacing and colour. They differ from the sizes 1, 1, 1 and the
  // colour 5 that the rows for these types pass to A_Mjs, so the table must win for the test to
  // pass.
  d.Mojisyu[3] = TJwwMojisyu{4.5, 5.5, 0.25, 7};
  d.Mojisyu[10] = TJwwMojisyu{6, 6.5, 1, 9};
}

const std::vector<TextTypeCase>& TextTypeCases() {
  // Built once and shared by the tests that loop over it. For types 3 and 10 the arguments of
  // A_Mjs are decoys and the table decides. For type 0, and for type 11 reached through CurMjs,
  // the arguments themselves are the result.
  static const std::vector<TextTypeCase> cases = {
      {"default type 1", [](TJGdata&) {}, 1, 3, 3, 0, 2},
      {"type 3 from the table", [](TJGdata& d) { d.A_Mjs(3, 1, 1, 1, 5, 0); }, 3, 4.5, 5.5, 0.25,
       7},
      {"type 10 from the table", [](TJGdata& d) { d.A_Mjs(10, 1, 1, 1, 5, 0); }, 10, 6, 6.5, 1, 9},
      {"type 0 given directly", [](TJGdata& d) { d.A_Mjs(0, 2.5, 2.5, 0, 5, 0); }, 0, 2.5, 2.5, 0,
       5},
      {"type outside the table, as the drawing's current one",
       [](TJGdata& d) {
         d.CurMjs = 11;
         // Type -4 is out of range, so the drawing's current type 11 takes its place. That one is
         // not in the table either, and the sizes given here stay in use.
         d.A_Mjs(-4, 1.25, 1.75, 0.5, 8, 0);
       },
       11, 1.25, 1.75, 0.5, 8},
  };
  return cases;
}

}  // namespace

TEST(AddTextType, TextTakesSizesAndColourByItsType) {
  for (const TextTypeCase& c : TextTypeCases()) {
    SCOPED_TRACE(c.name);
    TJGdata d;
    // The table is filled before the row's setup, so the expected values hold whether they are
    // looked up when the type is set or when the text is added.
    SetTable(d);
    // Line colour 6 appears in no row's expected result. A text that took the line colour instead
    // of its type's colour would fail.
    d.A_Col(6, 0);
    d.A_Mbs(4);
    d.A_Font(u"ＭＳ 明朝");
    c.setup(d);
    d.A_Text(3, 1, 2, 3, 4, u"abc");
    ASSERT_EQ(d.EntTextN, 1);
    const TJwwEntText& t = d.EntText[0];
    EXPECT_EQ(t.cn, c.cn);
    EXPECT_EQ(t.mw, c.mw);
    EXPECT_EQ(t.mh, c.mh);
    EXPECT_EQ(t.md, c.md);
    // The colour of a text comes with its type: 7 for type 3 of the table, and the given 5 for
    // type 0.
    EXPECT_EQ(t.att.Col, c.col);
    EXPECT_EQ(t.cc, 4);
    EXPECT_EQ(t.fo, u"ＭＳ 明朝");
    EXPECT_EQ(t.no, 3);
    EXPECT_EQ(t.att.Ltp, 1);  // the rest of att as in force
  }
}

TEST(AddTextType, DimensionTextPartTakesTheSameRule) {
  for (const TextTypeCase& c : TextTypeCases()) {
    SCOPED_TRACE(c.name);
    TJGdata d;
    SetTable(d);
    d.A_Col(6, 0);
    d.A_Ltp(2, 0);
    d.A_Mbs(8);
    d.A_Font(u"Arial");
    c.setup(d);
    // The first four numbers are the ends of the dimension line, the next two the place of the
    // value and the last two its direction.
    d.A_Dim(1, 2, 3, 2, 5, 6, 7, 8, u"12.5");
    ASSERT_EQ(d.EntDimN, 1);
    const TJwwEntDim& m = d.EntDim[0];
    // Reading the state after the call gives the values that were in force during it, because an
    // adder does not change them.
    const TJwwEntAttr run = Running(d);
    EXPECT_EQ(m.att, run);
    EXPECT_EQ(m.lin.att, run);
    // A dimension holds three attributes: its own and that of its line equal the running one, and
    // that of its value differs in the colour, which follows the text type.
    TJwwEntAttr txt = run;
    txt.Col = c.col;
    EXPECT_EQ(m.txt.att, txt);
    EXPECT_EQ(m.lin.CrvNo, 0);
    EXPECT_EQ(m.lin.x1, 1);
    EXPECT_EQ(m.lin.y1, 2);
    EXPECT_EQ(m.lin.x2, 3);
    EXPECT_EQ(m.lin.y2, 2);
    // No argument supplies this code. The value's alignment 8, in contrast, comes from A_Mbs
    // above.
    EXPECT_EQ(m.txt.no, 2);
    EXPECT_EQ(m.txt.cc, 8);
    EXPECT_EQ(m.txt.cn, c.cn);
    EXPECT_EQ(m.txt.mw, c.mw);
    EXPECT_EQ(m.txt.mh, c.mh);
    EXPECT_EQ(m.txt.md, c.md);
    EXPECT_EQ(m.txt.x1, 5);
    EXPECT_EQ(m.txt.y1, 6);
    EXPECT_EQ(m.txt.x2, 7);
    EXPECT_EQ(m.txt.y2, 8);
    EXPECT_EQ(m.txt.fo, u"Arial");
    EXPECT_EQ(m.txt.st, u"12.5");
  }
}

TEST(AddDim, BlankTextBecomesTheMeasuredLength) {
  // The length is rounded to a multiple of 1e-10 before it is written with
  // 15 significant digits.
  const struct {
    double lx1, ly1, lx2, ly2;
    std::u16string m, st;
  } cases[] = {
      {0, 0, 3, 4, u"", u"5"},
      {3, 4, 0, 0, u" ", u"5"},
      {0, 0, 100, 0, u"\u3000\t", u"100"},
      {0, 0, 2.5, 0, u"", u"2.5"},
      {0, 0, 1, 1, u"", u"1.4142135624"},
      {0, 0, 0, 1.23456789012345, u"", u"1.2345678901"},
      {0, 0, 0, 1.23456789016, u"", u"1.2345678902"},
      {0, 0, 0, 0.1, u"", u"0.1"},
      {0, 0, 3, 4, u" 7 ", u" 7 "},
      {0, 0, 3, 4, u"x", u"x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lx2 << " " << c.ly2);
    TJGdata d;
    d.A_Dim(c.lx1, c.ly1, c.lx2, c.ly2, 0, 0, 1, 0, c.m);
    ASSERT_EQ(d.EntDimN, 1);
    EXPECT_EQ(d.EntDim[0].txt.st, c.st);
  }
}

// ------------------------------------------------------------ explicit forms

namespace {

using AtAdder = std::function<void(TJGdata&, TJwwEntAttr)>;

// The explicit forms take an attribute as their first argument, so a row can hand each adder the
// same record and the test can compare it whole.
struct ExplicitCase {
  const char* name;
  int32_t kind;
  AtAdder add;
};

// One valid entity of every kind, added with an explicit attribute.
const std::vector<ExplicitCase>& ExplicitCases() {
  // The arguments must be accepted by the adders, since each row has to leave one record. A few
  // rely on corrections: the arc's flatness 0 becomes 1, and the dimension's empty text becomes
  // its length.
  static const std::vector<ExplicitCase> cases = {
      {"line", KIND_LINE, [](TJGdata& d, TJwwEntAttr at) { d.A_Line(at, 0, 0, 1, 1); }},
      {"circle", KIND_CIRC, [](TJGdata& d, TJwwEntAttr at) { d.A_Circle(at, 0, 0, 1); }},
      {"arc", KIND_ARC, [](TJGdata& d, TJwwEntAttr at) { d.A_Arc(at, 0, 0, 1, 0, 90, 0, 0); }},
      {"text", KIND_TEXT, [](TJGdata& d, TJwwEntAttr at) { d.A_Text(at, 1, 0, 0, 1, 0, u"t"); }},
      {"point", KIND_PNT, [](TJGdata& d, TJwwEntAttr at) { d.A_Ten(at, 1, 2); }},
      {"mark", KIND_MARK, [](TJGdata& d, TJwwEntAttr at) { d.A_Mark(at, 1, 2, 1, 0, 1); }},
      {"dim", KIND_DIM,
       [](TJGdata& d, TJwwEntAttr at) { d.A_Dim(at, 0, 0, 1, 0, 0, 0, 1, 0, u""); }},
      {"solid2", KIND_SLD2, [](TJGdata& d, TJwwEntAttr at) { d.A_Solid2(at, 0, 0, 1, 1); }},
      {"solid3", KIND_SLD3, [](TJGdata& d, TJwwEntAttr at) { d.A_Solid3(at, 0, 0, 1, 0, 1, 1); }},
      {"solid4", KIND_SLD4,
       [](TJGdata& d, TJwwEntAttr at) { d.A_Solid4(at, 0, 0, 1, 0, 1, 1, 0, 1); }},
      {"solidC", KIND_SLDC,
       [](TJGdata& d, TJwwEntAttr at) { d.A_SolidC(at, 0, 0, 1, 1, 0, 0, 360, -1); }},
      {"solidD", KIND_SLDE,
       [](TJGdata& d, TJwwEntAttr at) { d.A_SolidD(at, 0, 0, 1, 1, 0, 0, 360, 100); }},
      {"solidO", KIND_SLDO,
       [](TJGdata& d, TJwwEntAttr at) { d.A_SolidO(at, 0, 0, 2, 1, 0, 0, 360, 1); }},
      {"solidG", KIND_SLDG,
       [](TJGdata& d, TJwwEntAttr at) { d.A_SolidG(at, 0, 0, 2, 1, 0, 0, 360, 1); }},
  };
  return cases;
}

// Running state that differs from kAt in every field.
void SetRunning(TJGdata& d) {
  // Against kAt the pairs are 1 and 3, 2 and 12, 3 and 42, 4 and 5, 6 and 9, 1 and 17, and 5 and 7
  // for the point number. A field left over from the running state is therefore visible in any
  // comparison with kAt.
  d.A_LGrp(1);
  d.A_Lay(2);
  d.A_Col(3, 0);
  d.A_Ltp(4, 0);
  d.A_Wid(6);
  d.A_Attr(1);
  d.A_PCol(8, 0);
  d.A_SCol(77);
  P::W(d).IPNo = 5;
}

}  // namespace

TEST(AddExplicit, NewRecordTakesEveryFieldOfAt) {
  for (const ExplicitCase& c : ExplicitCases()) {
    SCOPED_TRACE(c.name);
    TJGdata d;
    SetRunning(d);
    d.A_Mjs(0, 2.5, 2.5, 0, 5, 0);  // a free text type: no colour restored
    // Taken after all the settings and just before the call, so that a difference afterwards can
    // come from the adder alone.
    const TJwwEntAttr before = Running(d);
    c.add(d, kAt);
    ASSERT_NO_FATAL_FAILURE(ExpectOnly(d, c.kind));
    // The attributes are compared as a whole, so colour 42 and point number 7 must arrive as
    // given. For a dimension this looks at the outer attribute; its line and value have a test of
    // their own.
    EXPECT_EQ(LastAtt(d), kAt);
    // The running state is left as it was.
    EXPECT_EQ(Running(d), before);
    // Points and marks take their colour from this setting in the plain forms, so an explicit call
    // must not leave the colour 42 behind in it.
    EXPECT_EQ(P::W(d).PtCol, 8);
  }
}

TEST(AddExplicit, FieldsOutsideAttKeepWhatThePlainFormSet) {
  TJGdata d;
  // Sets the solid colour to 77, which is not part of an attribute record and so has to reach the
  // solid even though kAt is given.
  SetRunning(d);
  d.A_Mjs(0, 2.5, 3.5, 0.5, 5, 0);
  d.A_Solid2(kAt, 0, 0, 1, 1);
  d.A_Text(kAt, 1, 0, 0, 1, 0, u"t");
  // Scale 0 and code 20 lie outside their ranges. The explicit form has to correct them to 1 and
  // -3 just as the plain form does.
  d.A_Mark(kAt, 1, 2, 0, 0, 20);
  d.A_Arc(kAt, 0, 0, 1, 0, 90, 0, 0);
  EXPECT_EQ(d.EntSld2[0].Color, 77);
  EXPECT_EQ(d.EntText[0].mw, 2.5);
  EXPECT_EQ(d.EntText[0].mh, 3.5);
  EXPECT_EQ(d.EntText[0].md, 0.5);
  EXPECT_EQ(d.EntMark[0].bai, 1.0);
  EXPECT_EQ(d.EntMark[0].cod, -3);
  EXPECT_EQ(d.EntArc[0].he, 1.0);
}

TEST(AddExplicit, DegenerateAddsNothingAndTouchesNoEarlierRecord) {
  // Each row breaks one rule of its adder: no length, a radius that is not positive, a blank text,
  // two corners on each other, a code that is not accepted, an inner radius equal to the outer one
  // or a height of 0. Points and marks are absent because they have no degenerate form.
  const std::vector<ExplicitCase> cases = {
      {"line", KIND_LINE, [](TJGdata& d, TJwwEntAttr at) { d.A_Line(at, 1, 1, 1, 1); }},
      {"circle", KIND_CIRC, [](TJGdata& d, TJwwEntAttr at) { d.A_Circle(at, 0, 0, 0); }},
      {"arc", KIND_ARC, [](TJGdata& d, TJwwEntAttr at) { d.A_Arc(at, 0, 0, -1, 0, 90, 1, 0); }},
      {"text", KIND_TEXT, [](TJGdata& d, TJwwEntAttr at) { d.A_Text(at, 1, 0, 0, 1, 0, u" "); }},
      {"dim", KIND_DIM,
       [](TJGdata& d, TJwwEntAttr at) { d.A_Dim(at, 0, 0, 0, 0, 0, 0, 1, 0, u"x"); }},
      {"solid2", KIND_SLD2, [](TJGdata& d, TJwwEntAttr at) { d.A_Solid2(at, 0, 0, 0, 0); }},
      {"solid3", KIND_SLD3, [](TJGdata& d, TJwwEntAttr at) { d.A_Solid3(at, 0, 0, 1, 0, 0, 0); }},
      {"solid4", KIND_SLD4,
       [](TJGdata& d, TJwwEntAttr at) { d.A_Solid4(at, 0, 0, 1, 0, 0, 0, 0, 1); }},
      {"solidC", KIND_SLDC,
       [](TJGdata& d, TJwwEntAttr at) { d.A_SolidC(at, 0, 0, 1, 1, 0, 0, 360, 7); }},
      {"solidD", KIND_SLDE,
       [](TJGdata& d, TJwwEntAttr at) { d.A_SolidD(at, 0, 0, 1, 1, 0, 0, 360, 5); }},
      {"solidO", KIND_SLDO,
       [](TJGdata& d, TJwwEntAttr at) { d.A_SolidO(at, 0, 0, 1, 1, 0, 0, 360, 1); }},
      {"solidG", KIND_SLDG,
       [](TJGdata& d, TJwwEntAttr at) { d.A_SolidG(at, 0, 0, 1, 0, 0, 0, 360, 0.5); }},
  };
  // The matching valid adder of each kind, in its plain form, goes first.
  for (const ExplicitCase& c : cases) {
    SCOPED_TRACE(c.name);
    TJGdata d;
    // Looks up the valid row of the same kind and adds it with kAt, so that the array is not empty
    // when the refused call comes. An adder that stamped the last record without checking would
    // then hit this one.
    for (const ExplicitCase& v : ExplicitCases())
      if (v.kind == c.kind) v.add(d, kAt);
    // Makes sure that element 0 exists before the switch writes to it, and that the table of valid
    // rows has an entry for this kind.
    ASSERT_EQ(Count(d, c.kind), 1);
    TJwwEntAttr earlier = LastAtt(d);
    earlier.Col = -99;  // a mark that a stray stamp would overwrite
    // The marked attribute has to be stored in the record itself, because AttOf and LastAtt return
    // copies. Element 0 is the right one, since a single entity was added.
    switch (c.kind) {
      case KIND_LINE:
        d.EntLine[0].att = earlier;
        break;
      case KIND_CIRC:
        d.EntCirc[0].att = earlier;
        break;
      case KIND_ARC:
        d.EntArc[0].att = earlier;
        break;
      case KIND_TEXT:
        d.EntText[0].att = earlier;
        break;
      case KIND_DIM:
        d.EntDim[0].att = earlier;
        break;
      case KIND_SLD2:
        d.EntSld2[0].att = earlier;
        break;
      case KIND_SLD3:
        d.EntSld3[0].att = earlier;
        break;
      case KIND_SLD4:
        d.EntSld4[0].att = earlier;
        break;
      case KIND_SLDC:
        d.EntSldC[0].att = earlier;
        break;
      case KIND_SLDE:
        d.EntSldE[0].att = earlier;
        break;
      case KIND_SLDO:
        d.EntSldO[0].att = earlier;
        break;
      case KIND_SLDG:
        d.EntSldG[0].att = earlier;
        break;
    }
    // The attribute is all ones, so it shares no field with the marked record, whose colour is -99
    // and whose other fields are those of kAt.
    c.add(d, TJwwEntAttr{1, 1, 1, 1, 1, 1, 1});
    EXPECT_EQ(d.EntN, 1);
    EXPECT_EQ(Count(d, c.kind), 1);
    // Also catches a refused call that put something into the array of another kind.
    EXPECT_EQ(TotalCount(d), 1);
    EXPECT_EQ(LastAtt(d), earlier);
  }
}

TEST(AddExplicit, PointAndMarkTakeTheColourOfAt) {
  TJGdata d;
  // Point colour 6 must give way to the 42 of kAt in the two explicit calls, and must still be
  // there for the plain point that follows.
  d.A_PCol(6, 0);
  d.A_Ten(kAt, 0, 0);
  d.A_Mark(kAt, 0, 0, 1, 0, 1);
  d.A_Ten(0, 0);
  EXPECT_EQ(d.EntPnt[0].att.Col, kAt.Col);
  EXPECT_EQ(d.EntMark[0].att.Col, kAt.Col);
  EXPECT_EQ(d.EntPnt[1].att.Col, 6);
}

TEST(AddExplicit, TextKeepsTheColourOfAtWhateverItsType) {
  for (const TextTypeCase& c : TextTypeCases()) {
    SCOPED_TRACE(c.name);
    TJGdata d;
    SetTable(d);
    // The row's colour is not expected here: for type 3 the table says 7, yet the text keeps 42.
    // Sizes still follow the type, with a width of 4.5 in that case.
    c.setup(d);
    d.A_Text(kAt, 0, 0, 0, 1, 0, u"t");
    ASSERT_EQ(d.EntTextN, 1);
    EXPECT_EQ(d.EntText[0].att, kAt);
    EXPECT_EQ(d.EntText[0].cn, c.cn);
    EXPECT_EQ(d.EntText[0].mw, c.mw);
  }
}

TEST(AddExplicit, DimensionTextPartGetsItsTypeColourBack) {
  for (const TextTypeCase& c : TextTypeCases()) {
    SCOPED_TRACE(c.name);
    TJGdata d;
    SetTable(d);
    // The value of a dimension is treated differently from a plain text: with type 3 its colour
    // goes back to 7, while its other attribute fields are those of kAt. With type 0 or 11 it
    // keeps 42.
    c.setup(d);
    d.A_Dim(kAt, 0, 0, 10, 0, 0, 0, 1, 0, u"");
    ASSERT_EQ(d.EntDimN, 1);
    const TJwwEntDim& m = d.EntDim[0];
    EXPECT_EQ(m.att, kAt);
    EXPECT_EQ(m.lin.att, kAt);
    TJwwEntAttr txt = kAt;
    // Table types 1..10 take the table's colour; other types keep at's.
    if (c.cn >= 1 && c.cn <= 10) txt.Col = c.col;
    EXPECT_EQ(m.txt.att, txt);
    // The text was left empty, so the length of the line from (0,0) to (10,0) is filled in here
    // too.
    EXPECT_EQ(m.txt.st, u"10");
  }
}

TEST(AddExplicit, Solid4FallBackKeepsTheRunningAttributes) {
  // When a four-point solid collapses to three points, the given attribute is not applied and the
  // record keeps the running one. Callers that need their own attribute on such a solid must not
  // count on the explicit form to supply it.
  const struct {
    const char* name;
    double p[8];
    int32_t kind;
  } cases[] = {
      {"P2=P1 gives three points", {0, 0, 0, 0, 1, 0, 1, 1}, KIND_SLD3},
      {"P4=P3 gives three points", {0, 0, 1, 0, 1, 1, 1, 1}, KIND_SLD3},
      {"P3=P1 gives nothing", {0, 0, 1, 0, 0, 0, 1, 1}, 0},
      {"four points take at", {0, 0, 1, 0, 1, 1, 0, 1}, KIND_SLD4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TJGdata d;
    SetRunning(d);
    // SetRunning makes this differ from kAt in every field, so the comparison below tells the two
    // outcomes apart.
    const TJwwEntAttr run = Running(d);
    d.A_Solid4(kAt, c.p[0], c.p[1], c.p[2], c.p[3], c.p[4], c.p[5], c.p[6], c.p[7]);
    ASSERT_NO_FATAL_FAILURE(ExpectOnly(d, c.kind));
    // A refused solid leaves no record, and LastAtt must not be called on an empty model.
    if (c.kind != 0) {
      EXPECT_EQ(LastAtt(d), c.kind == KIND_SLD4 ? kAt : run);
    }
  }
}

// -------------------------------------------------------------------- setters

TEST(AddSetters, LayerGroupAndLayerAreTakenAsGiven) {
  // The setters do not check these numbers: 16, 255 and both ends of the int32_t range come
  // through unchanged, so any limit has to be applied by the caller or later on.
  for (const int32_t v : {0, 15, 16, -1, 255, INT32_MIN, INT32_MAX}) {
    TJGdata d;
    d.A_LGrp(v);
    d.A_Lay(v);
    EXPECT_EQ(P::W(d).LGrp, v);
    EXPECT_EQ(P::W(d).Lay, v);
  }
}

// A_Col and A_PCol share the mapping of mode 1 and the colour table.
TEST(AddSetters, ColourAndPointColour) {
  // Mode 1 takes the current colour for 0 and below, keeps 1 to 9, and adds 91 from 10 on: 10
  // gives 101 and 25 gives 116. Modes 0 and 2 keep the number as it is, so 11 stays 11 there. The
  // last column is the RGB value expected in aCol, looked up by the resulting number: 11 in mode 1
  // is entry 102, which is pure red.
  const struct {
    int32_t col, mode, curCol, want, rgb;
  } cases[] = {
      {5, 0, 1, 5, Rgb(192, 0, 192)},
      {1, 0, 1, 1, Rgb(0, 192, 192)},
      {2, 0, 1, 2, 0},
      {0, 0, 4, 0, 0},
      {0, 1, 4, 4, Rgb(192, 192, 0)},
      {-3, 1, 7, 7, Rgb(0, 128, 128)},
      {9, 1, 1, 9, Rgb(255, 128, 255)},
      {10, 1, 1, 101, 0},
      {11, 1, 1, 102, Rgb(255, 0, 0)},
      {25, 1, 1, 116, Rgb(128, 128, 128)},
      {26, 1, 1, 117, 0},
      {11, 0, 1, 11, 0},
      {11, 2, 1, 11, 0},
      {102, 0, 1, 102, Rgb(255, 0, 0)},
      {110, 0, 1, 110, Rgb(192, 128, 64)},
      {-1, 0, 1, -1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.col << " mode " << c.mode);
    TJGdata a;
    // The current colour must be set before the call, because the setter resolves 0 and negative
    // numbers at once and stores the outcome.
    a.CurCol = c.curCol;
    a.A_Col(c.col, c.mode);
    EXPECT_EQ(P::W(a).Col, c.want);
    EXPECT_EQ(a.aCol, c.rgb);
    // Both colours start at 1. The setter for one must leave the other there, although the two
    // share aCol.
    EXPECT_EQ(P::W(a).PtCol, 1);

    TJGdata p;
    p.CurCol = c.curCol;
    p.A_PCol(c.col, c.mode);
    EXPECT_EQ(P::W(p).PtCol, c.want);
    EXPECT_EQ(p.aCol, c.rgb);
    EXPECT_EQ(P::W(p).Col, 1);
  }
}

TEST(AddSetters, LineType) {
  // Mode 1 takes the current line type 6 for 0 and below, keeps 1 to 9, adds 1 from 10 to 18 and
  // adds 12 from 19 on: 18 gives 19 and 19 gives 31. In modes 0 and 3 the number is kept,
  // including 0.
  const struct {
    int32_t ltp, mode, want;
  } cases[] = {
      {0, 1, 6},   {-1, 1, 6},  {1, 1, 1},   {9, 1, 9}, {10, 1, 11}, {18, 1, 19},
      {19, 1, 31}, {20, 1, 32}, {19, 0, 19}, {0, 0, 0}, {10, 3, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ltp << " mode " << c.mode);
    TJGdata d;
    d.CurLtp = 6;
    d.A_Ltp(c.ltp, c.mode);
    EXPECT_EQ(P::W(d).Ltp, c.want);
  }
}

TEST(AddSetters, WidthRange) {
  // Widths from 0 to 30000 are kept. -1 asks for the current width, which has to pass the same
  // range: 30000 is taken, but 30001 and -5 give 0. Other values out of range give 0 and not the
  // current width.
  const struct {
    int32_t wid, curWid, want;
  } cases[] = {
      {0, 9, 0},          {30000, 9, 30000}, {30001, 9, 0}, {-2, 9, 0},  {-1, 9, 9},
      {-1, 30000, 30000}, {-1, 30001, 0},    {-1, -1, 0},   {-1, -5, 0}, {INT32_MIN, 9, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.wid << " cur " << c.curWid);
    TJGdata d;
    d.CurWid = c.curWid;
    // A value that no row expects, so a setter that returned without storing anything would be
    // noticed.
    P::W(d).Wid = 123;
    d.A_Wid(c.wid);
    EXPECT_EQ(P::W(d).Wid, c.want);
  }
}

TEST(AddSetters, MbsRange) {
  // The accepted range is 0 to 8, and anything outside it gives 0. The 3 stored beforehand shows
  // that a refused number replaces the old setting instead of leaving it.
  const struct {
    int32_t mbs, want;
  } cases[] = {{0, 0}, {8, 8}, {5, 5}, {9, 0}, {-1, 0}, {INT32_MAX, 0}};
  for (const auto& c : cases) {
    TJGdata d;
    P::W(d).Mbs = 3;
    d.A_Mbs(c.mbs);
    EXPECT_EQ(P::W(d).Mbs, c.want) << c.mbs;
  }
}

TEST(AddSetters, FontFallsBackToTheCurrentFont) {
  // Just the empty string and exactly "<>" stand for the current font. A single blank, or "<>"
  // with a blank behind it, is kept as a font name, and so are angle brackets around a name. With
  // an empty current font the result is empty as well.
  const struct {
    std::u16string fnt, cur, want;
  } cases[] = {
      {u"", u"ＭＳ 明朝", u"ＭＳ 明朝"},
      {u"<>", u"ＭＳ 明朝", u"ＭＳ 明朝"},
      {u"", u"", u""},
      {u"Arial", u"ＭＳ 明朝", u"Arial"},
      {u" ", u"X", u" "},
      {u"<> ", u"X", u"<> "},
      {u"<ＭＳ ゴシック>", u"X", u"<ＭＳ ゴシック>"},
  };
  for (const auto& c : cases) {
    TJGdata d;
    // Set before the call, since the name is resolved when the setter runs.
    d.CurFont = c.cur;
    d.A_Font(c.fnt);
    EXPECT_EQ(P::W(d).Font, c.want);
  }
}

TEST(AddSetters, SolidColour) {
  // Accepted values run from 0 to 16777215, which is 255 in all three components. One more, or
  // anything negative, gives 0.
  const struct {
    int32_t col, want;
  } cases[] = {{0, 0},  {255, 255}, {16777215, 16777215}, {16777216, 0},
               {-1, 0}, {-5, 0},    {INT32_MIN, 0}};
  for (const auto& c : cases) {
    TJGdata d;
    P::W(d).SlCol = 42;
    d.A_SCol(c.col);
    EXPECT_EQ(P::W(d).SlCol, c.want) << c.col;
    EXPECT_EQ(d.aSCol, c.want) << c.col;
    // The solid colour has its own variable, aSCol. The line colour and the aCol that goes with it
    // must stay as they were.
    EXPECT_EQ(d.aCol, 0);
    EXPECT_EQ(P::W(d).Col, 1);
  }
}

TEST(AddSetters, SolidColourFromComponents) {
  // A component outside 0 to 255 counts as 0 on its own and does not spoil the others: (256, 7, 0)
  // gives 7 * 256 = 1792, and (1, 2, -300) gives 1 + 512 = 513. It is neither clamped to 255 nor
  // carried over into the next component.
  const struct {
    int32_t r, g, b, want;
  } cases[] = {
      {255, 0, 0, 255},           {0, 0, 255, 16711680},     {300, 0, 0, 0},
      {256, 7, 0, 7 * 256},       {-1, 2, 3, Rgb(0, 2, 3)},  {1, 256, 1, Rgb(1, 0, 1)},
      {1, 2, -300, Rgb(1, 2, 0)}, {255, 255, 255, 16777215},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.r << "," << c.g << "," << c.b);
    TJGdata d;
    d.A_SColRGB(c.r, c.g, c.b);
    EXPECT_EQ(P::W(d).SlCol, c.want);
    EXPECT_EQ(d.aSCol, c.want);
  }
}

TEST(AddSetters, AttributeBits) {
  // The five lowest bits are kept, and 8 is dropped when 16 is set too: 24 gives 16, 31 gives 23,
  // and 56 = 32 + 16 + 8 gives 16. Alone, or beside a higher bit as in 40, the 8 stays. Starting
  // from 5 shows that the old flags are replaced and not added to.
  const struct {
    int32_t att, want;
  } cases[] = {
      {0, 0},   {1, 1},  {2, 2},  {4, 4},   {8, 8},   {16, 16},        {24, 16},       {15, 15},
      {31, 23}, {32, 0}, {40, 8}, {56, 16}, {-1, 23}, {INT32_MAX, 23}, {INT32_MIN, 0},
  };
  for (const auto& c : cases) {
    TJGdata d;
    P::W(d).Attr = 5;
    d.A_Attr(c.att);
    EXPECT_EQ(P::W(d).Attr, c.want) << c.att;
  }
}

TEST(AddSetters, TextType) {
  // Types 0 to 10 are stored with the sizes given, even where a text will later read the table
  // instead. Any other type is replaced by the current one. When that is 0, the drawing's own
  // sizes 7.5, 8.5, 9.5 and colour 6 replace the arguments, without colour mapping; when it is 4,
  // 7 or 15, the arguments stay.
  const struct {
    const char* name;
    int32_t mjs;
    double mw, mh, md;
    int32_t col, mode;
    int32_t curMjs;
    int32_t wantMjs;
    double wantW, wantH, wantD;
    int32_t wantCol, wantRgb;
  } cases[] = {
      {"table type keeps sizes too", 3, 1.5, 2.5, 0.5, 5, 0, 1, 3, 1.5, 2.5, 0.5, 5,
       Rgb(192, 0, 192)},
      {"free type", 0, 2.5, 2.5, 0, 6, 0, 1, 0, 2.5, 2.5, 0, 6, Rgb(0, 0, 255)},
      {"type 10 stays", 10, 1, 1, 1, 1, 0, 1, 10, 1, 1, 1, 1, Rgb(0, 192, 192)},
      {"mode 1 maps the colour", 2, 1, 1, 1, 11, 1, 1, 2, 1, 1, 1, 102, Rgb(255, 0, 0)},
      {"mode 1 colour 0 is the current colour", 2, 1, 1, 1, 0, 1, 1, 2, 1, 1, 1, 4,
       Rgb(192, 192, 0)},
      {"type 11 becomes the current type", 11, 1, 2, 3, 5, 0, 4, 4, 1, 2, 3, 5, Rgb(192, 0, 192)},
      {"type -1 becomes the current type", -1, 1, 2, 3, 5, 0, 7, 7, 1, 2, 3, 5, Rgb(192, 0, 192)},
      {"current type 0 brings its sizes and colour", -1, 1, 2, 3, 5, 0, 0, 0, 7.5, 8.5, 9.5, 6,
       Rgb(0, 0, 255)},
      {"current colour is not mapped", 11, 1, 2, 3, 11, 1, 0, 0, 7.5, 8.5, 9.5, 6, Rgb(0, 0, 255)},
      {"current type outside the table", 12, 1, 2, 3, 8, 0, 15, 15, 1, 2, 3, 8, Rgb(255, 0, 128)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TJGdata d;
    // Differs from the text colour 6 set below, so a row shows which of the two current colours
    // was used: colour 0 in mode 1 gives 4, and a current type 0 gives 6.
    d.CurCol = 4;
    d.CurMjs = c.curMjs;
    d.CurMjsW = 7.5;
    d.CurMjsH = 8.5;
    d.CurMjsD = 9.5;
    d.CurMjsC = 6;
    d.A_Mjs(c.mjs, c.mw, c.mh, c.md, c.col, c.mode);
    EXPECT_EQ(P::W(d).Mjs, c.wantMjs);
    EXPECT_EQ(P::W(d).MjsW, c.wantW);
    EXPECT_EQ(P::W(d).MjsH, c.wantH);
    EXPECT_EQ(P::W(d).MjsD, c.wantD);
    EXPECT_EQ(P::W(d).MjsC, c.wantCol);
    // The RGB value follows the colour finally stored, not the argument: 11 in mode 1 becomes
    // entry 102 with red 255.
    EXPECT_EQ(d.aCol, c.wantRgb);
    EXPECT_EQ(P::W(d).Col, 1);  // the line colour is not the text colour
  }
}

TEST(AddSetters, NoSetterTouchesTheForceFlagsOrTheBuffer) {
  const std::vector<std::pair<const char*, Adder>> setters = {
      {"A_LGrp", [](TJGdata& d) { d.A_LGrp(3); }},
      {"A_Lay", [](TJGdata& d) { d.A_Lay(3); }},
      {"A_Col", [](TJGdata& d) { d.A_Col(3, 1); }},
      {"A_Ltp", [](TJGdata& d) { d.A_Ltp(3, 1); }},
      {"A_Wid", [](TJGdata& d) { d.A_Wid(3); }},
      {"A_Mjs", [](TJGdata& d) { d.A_Mjs(0, 1, 1, 1, 3, 1); }},
      {"A_Mbs", [](TJGdata& d) { d.A_Mbs(3); }},
      {"A_Font", [](TJGdata& d) { d.A_Font(u"F"); }},
      {"A_PCol", [](TJGdata& d) { d.A_PCol(3, 1); }},
      {"A_SCol", [](TJGdata& d) { d.A_SCol(3); }},
      {"A_SColRGB", [](TJGdata& d) { d.A_SColRGB(3, 3, 3); }},
      {"A_Attr", [](TJGdata& d) { d.A_Attr(3); }},
  };
  // Both starting values are needed: with false alone a setter that clears a flag would go
  // unnoticed, and with true alone one that sets it.
  for (const bool flag : {false, true}) {
    for (const auto& [name, set] : setters) {
      SCOPED_TRACE(name);
      TJGdata d;
      // Width lines are written just when this is on, so it must be set for a stray write by the
      // width setter to reach the buffer.
      d.WidF = true;
      // Pointers let the same list set the flags before the call and compare them after it. A flag
      // that is not in this list is not checked.
      bool* flags[] = {&P::O(d).ForceLGrp, &P::O(d).ForceLay, &P::O(d).ForceCol, &P::O(d).ForceLtp,
                       &P::O(d).ForceWid,  &P::O(d).ForceMjs, &P::O(d).ForceMbs, &P::O(d).ForceFont,
                       &P::O(d).ForcePCol, &P::O(d).ForceSCol};
      for (bool* f : flags) *f = flag;
      set(d);
      for (bool* f : flags) EXPECT_EQ(*f, flag);
      // Setters change the working state alone. Output lines and entities come from other calls,
      // so both counts must still be 0.
      EXPECT_EQ(d.t_MemN, 0);
      EXPECT_EQ(d.EntN, 0);
    }
  }
}

TEST(AddSetters, AttributeBitsGoIntoEveryLaterEntity) {
  TJGdata d;
  // 24 is stored as 16 and stays in force for the line and the circle. Setting 0 later affects the
  // point that follows and leaves the two earlier records as they are.
  d.A_Attr(24);
  d.A_Line(0, 0, 1, 0);
  d.A_Circle(0, 0, 1);
  d.A_Attr(0);
  d.A_Ten(0, 0);
  EXPECT_EQ(d.EntLine[0].att.Attr, 16);
  EXPECT_EQ(d.EntCirc[0].att.Attr, 16);
  EXPECT_EQ(d.EntPnt[0].att.Attr, 0);
}

// ----------------------------------------------------------------- round trip

namespace {

// A record as S_EntAll writes it, and so as reading the answer gives it
// back: what is not written is set to 0, on both sides of a comparison.
// - a text (also a dimension's value): no "hhp" number, line type or width;
// - points and marks: no "hhp" number or line type;
// - solids: no "hhp" number or line type, and a width only for kinds 9 and 13.
void ClearUnwrittenOfText(TJwwEntText& t) { t.att.IPNo = t.att.Ltp = t.att.Wid = 0; }

// Works on a copy of the record, so the models under comparison are not altered. The branches use
// if constexpr because just some record types have a txt part, and a plain if would not compile
// for the rest.
template <class Kind>
typename Kind::Record Written(typename Kind::Record r) {
  constexpr int32_t kCode = Kind::kCode;
  if constexpr (kCode == KIND_TEXT) {
    ClearUnwrittenOfText(r);
  } else if constexpr (kCode == KIND_DIM) {
    // Just the value is cleared here. The dimension's own attribute and that of its line are
    // compared in full.
    ClearUnwrittenOfText(r.txt);
  } else if constexpr (kCode == KIND_PNT || kCode == KIND_MARK) {
    r.att.IPNo = r.att.Ltp = 0;
  } else if constexpr (kCode >= KIND_SLD2) {
    r.att.IPNo = r.att.Ltp = 0;
    // Relies on the solid kinds having the highest numbers, so that the branch above catches them
    // all. For the two kinds named here the width is kept and must survive the round trip.
    if (kCode != KIND_SLD2 && kCode != KIND_SLDE) r.att.Wid = 0;
  }
  return r;
}

void ExpectSameEntity(const TJGdata& g, const TJGdata& w, TJwwEntNo e) {
  bool known = false;
  // The lambda is called once for each kind with a tag type, which gives the record type and the
  // array at compile time. Tags that do not match return at once.
  kinds::ForEachKind([&](auto kind) {
    using Kind = decltype(kind);
    if (Kind::kCode != e.yn) return;
    known = true;
    const auto i = static_cast<size_t>(e.no);
    // The same index is used in both models, which holds because the caller has compared the two
    // index entries first.
    EXPECT_EQ(Written<Kind>(Kind::Array(g)[i]), Written<Kind>(Kind::Array(w)[i]));
  });
  // Without this a kind that no tag stands for would be passed over, and the entity would count as
  // equal without having been compared.
  if (!known) ADD_FAILURE() << "unexpected kind " << e.yn;
}

// A selection with every kind that can be added, varied attributes, and a
// few explicit forms.
void BuildSelection(TJGdata& d) {
  // Settings are changed between the entities in uneven steps, so the written text has to switch
  // attributes on and off again. A value that is not written again when it changes back would
  // reappear on the wrong entity.
  d.A_LGrp(2);
  d.A_Lay(10);
  d.A_Col(3, 0);
  d.A_Ltp(2, 0);
  d.A_Wid(5);
  d.A_Attr(1 | 4);
  d.A_Line(0, 0, 100, 0);
  d.A_Attr(0);
  d.A_Line(100, 0, 100, 50.5);
  // An explicit attribute between plain entities: layer group 15, layer 0 and colour 9 hold for
  // this line alone, and the circle after it must be back on group 2 and layer 10.
  d.A_Line(TJwwEntAttr{0, 15, 0, 9, 7, 12, 16}, -1.25, 3, 0.1, -0.2);
  d.A_Col(6, 0);
  d.A_Circle(50, 25, 12.5);
  d.A_Arc(50, 25, 20, 0, 90, 0.5, 30);
  // The flatness 0 is stored as 1. The small radius and the negative angle test how numbers are
  // written and read.
  d.A_Arc(-3, 4, 1e-3, 45, 135, 0, -15);
  // The sizes 0 are not used, because type 3 is in the table and the text takes its sizes from
  // there.
  d.A_Mjs(3, 0, 0, 0, 0, 0);
  d.A_Mbs(2);
  d.A_Font(u"ＭＳ 明朝");
  // The two leading blanks belong to the text and have to come back with it.
  d.A_Text(1, 10, 20, 1, 0, u"  Room 1");
  d.A_Mjs(0, 2.5, 3.5, 0.5, 5, 0);
  // Double quotes inside the text and characters beyond ASCII have to survive in both encodings.
  d.A_Text(0, 10, 30, 0, 1, u"部屋 \"2\"");
  d.A_PCol(4, 0);
  d.A_Ten(5, 5);
  d.A_Lay(3);
  d.A_Mark(6, 6, 2.5, 45, 3);
  d.A_Ten(TJwwEntAttr{0, 1, 1, 8, 1, 3, 2}, 7, 7);
  // The empty text is replaced by the measured length 100 before anything is written, so both
  // models hold a visible value.
  d.A_Dim(0, -10, 100, -10, 40, -12, 1, 0, u"");
  d.A_Dim(0, 0, 0, 30, -5, 10, 0, 1, u"30 mm");
  d.A_Col(10, 0);
  d.A_SCol(0x123456);
  d.A_Solid2(0, 0, 10, 10);
  d.A_Solid3(0, 0, 10, 0, 5, 8);
  d.A_Solid4(0, 0, 10, 0, 10, 10, 0, 10);
  d.A_Solid4(0, 0, 0, 0, 10, 10, 0, 10);  // becomes three points
  d.A_Wid(9);
  d.A_SColRGB(10, 20, 30);
  d.A_SolidC(1, 2, 3, 0.75, 10, 20, 30, 5);
  d.A_SolidD(1, 2, 3, 1, 10, 20, 30, 100);
  d.A_SolidO(1, 2, 3, 1, 0, 0, 360, 1.5);
  d.A_SolidG(1, 2, 3, -1, 0, 0, 360, 2.5);
  // Holds for the last line as well. That line follows an explicit solid on group 0 and layer 1
  // with width 4, so the writer must return to group 2, layer 3 and width 9 for it.
  d.A_Attr(2);
  d.A_Solid2(TJwwEntAttr{0, 0, 1, 10, 1, 4, 2}, 5, 5, 6, 6);
  d.A_Line(0, 0, 1, 1);
}

}  // namespace

TEST(AddRoundTrip, WrittenAndReadBackInTheSameOrder) {
  // The same entities go through both encodings, because the texts and the font name are the parts
  // that depend on it.
  for (const bool utf8 : {true, false}) {
    SCOPED_TRACE(utf8 ? "UTF-8" : "ANSI");
    TJGdata src;
    src.WidF = true;  // otherwise no width line is written
    src.MojiCode = utf8;
    BuildSelection(src);
    // Every call in BuildSelection must have been accepted, the collapsing four-point solid
    // included. A lower number would mean that the comparison below covers less than intended.
    ASSERT_EQ(src.EntN, 23);

    testsupport::TempDir dir;
    const std::u16string fn = dir.file16("JWC_TEMP.TXT");
    // The order matters: S_Init prepares the output, S_EntAll fills the buffer from the entities,
    // and SaveTempFile then writes that buffer to the file.
    src.S_Init();
    src.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
    src.SaveTempFile(fn);

    TJGdata dst;
    dst.OpenTempFile(fn);
    // The reader has to find out the encoding from the file, since it is not told. A wrong guess
    // would also garble the texts compared later.
    EXPECT_EQ(dst.MojiCode, utf8);
    // Fatal, because the loop below uses the source's count to index the other model too.
    ASSERT_EQ(dst.EntN, src.EntN);
    for (int32_t k = KIND_LINE; k <= KIND_SLDG; ++k)
      EXPECT_EQ(Count(dst, k), Count(src, k)) << "kind " << k;
    for (size_t i = 0; i < static_cast<size_t>(src.EntN); ++i) {
      SCOPED_TRACE(testing::Message() << "entity " << i);
      // Fatal as well: once one entry differs, the entries after it are likely to be shifted, and
      // comparing records of unlike kinds would say nothing.
      ASSERT_EQ(dst.EntNo[i].yn, src.EntNo[i].yn);
      ASSERT_EQ(dst.EntNo[i].no, src.EntNo[i].no);
      ExpectSameEntity(dst, src, src.EntNo[i]);
    }
  }
}
