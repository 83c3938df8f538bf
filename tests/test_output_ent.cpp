// Entity commands: the line of each kind, its write/skip boundary at the
// 1e-10 tolerance, texts and dimensions, the four-corner solid and polylines.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <linecolor/exchange/JwwGaibu.h>
#include "tests/Probe.h"
#include "tests/support/OutputCases.h"
#include "tests/support/Support.h"

using P = TJGdataProbe;
using testsupport::Lines;
using testsupport::Out;
using testsupport::RunCases;

namespace {

// The double nearest 1e-10 lies just above the threshold; the next double
// down lies at or below it.
const double kD = 1e-10;
const double kBelow = std::nextafter(1e-10, 0.0);

}  // namespace

TEST(OutputEnt, ThresholdConstants) {
  // The boundary cases below rely on these two being distinct neighbours.
  ASSERT_LT(kBelow, kD);
  ASSERT_EQ(std::nextafter(kBelow, 1.0), kD);
}

// A line is skipped when the differences in x and in y are both within the tolerance. The axes are
// tested separately, not the distance: ends kBelow apart in both directions lie about 1.41e-10
// from each other and are still skipped. Doubling kD is exact, so the case from kD to 2 * kD
// differs by kD itself.
TEST(OutputEnt, Lines) {
  RunCases({
      {"four numbers, no word", [](TJGdata& d) { d.S_Line(1, 2, 3, 4); }, {"1 2 3 4"}},
      {"same point", [](TJGdata& d) { d.S_Line(0, 0, 0, 0); }, {}},
      {"5e-11 apart", [](TJGdata& d) { d.S_Line(0, 0, 5e-11, 0); }, {}},
      {"2e-10 apart", [](TJGdata& d) { d.S_Line(0, 0, 2e-10, 0); }, {"0 0 2E-10 0"}},
      {"exactly the double 1e-10 apart in x",
       [](TJGdata& d) { d.S_Line(kD, 0, 2 * kD, 0); },
       {"1E-10 0 2E-10 0"}},
      {"exactly the double 1e-10 apart in y, negative",
       [](TJGdata& d) { d.S_Line(0, 0, 0, -kD); },
       {"0 0 0 -1E-10"}},
      {"the next double down apart", [](TJGdata& d) { d.S_Line(0, 0, kBelow, 0); }, {}},
      {"the next double down apart in both",
       [](TJGdata& d) { d.S_Line(0, 0, -kBelow, kBelow); },
       {}},
      {"close in x only is still a line", [](TJGdata& d) { d.S_Line(5, 0, 5, 1); }, {"5 0 5 1"}},
      {"FloatToStrS forms",
       [](TJGdata& d) { d.S_Line(-0.5, 1.0 / 3.0, 1e15, 0.00001); },
       {"-0.5 0.333333333333333 1E15 1E-5"}},
  });
}

TEST(OutputEnt, PointsAndMarks) {
  RunCases({
      {"point always written",
       [](TJGdata& d) {
         // There is no second value to compare with, so a point has no skip condition and even (0,
         // 0) is written.
         d.S_Ten(1.5, -2);
         d.S_Ten(0, 0);
       },
       {"pt 1.5 -2", "pt 0 0"}},
      {"mark with five values", [](TJGdata& d) { d.S_Mark(1, 2, 3, 45, 5); }, {"pt 1 2 3 45 5"}},
      {"codes outside -7..11 become -3",
       [](TJGdata& d) {
         // The bounds themselves are valid: 11 and -7 pass through, while 12 and -8 are one step
         // outside and both turn into -3.
         d.S_Mark(0, 0, 1, 0, 12);
         d.S_Mark(0, 0, 1, 0, -8);
         d.S_Mark(0, 0, 1, 0, 11);
         d.S_Mark(0, 0, 1, 0, -7);
       },
       {"pt 0 0 1 0 -3", "pt 0 0 1 0 -3", "pt 0 0 1 0 11", "pt 0 0 1 0 -7"}},
      {"scale at most 1e-10 in size becomes 1",
       [](TJGdata& d) {
         // The size of the scale is tested without its sign, so -kBelow becomes 1 but -2 and -kD
         // keep their sign. A scale too small is replaced and the mark still written, unlike a
         // radius too small, which drops the entity.
         d.S_Mark(0, 0, 0, 0, 1);
         d.S_Mark(0, 0, kBelow, 0, 1);
         d.S_Mark(0, 0, -kBelow, 0, 1);
         d.S_Mark(0, 0, kD, 0, 1);
         d.S_Mark(0, 0, -kD, 0, 1);
         d.S_Mark(0, 0, -2, 0, 1);
       },
       {"pt 0 0 1 0 1", "pt 0 0 1 0 1", "pt 0 0 1 0 1", "pt 0 0 1E-10 0 1", "pt 0 0 -1E-10 0 1",
        "pt 0 0 -2 0 1"}},
  });
}

TEST(OutputEnt, CirclesAndArcs) {
  RunCases({
      {"circle", [](TJGdata& d) { d.S_Circle(1, 2, 5); }, {"ci 1 2 5"}},
      {"radius 5e-11, 0 and negative",
       [](TJGdata& d) {
         // The radius is compared with its sign, so -1 counts as too small and is not turned into
         // 1.
         d.S_Circle(0, 0, 5e-11);
         d.S_Circle(0, 0, 0);
         d.S_Circle(0, 0, -1);
       },
       {}},
      {"radius exactly the double 1e-10 is written, the next below is not",
       [](TJGdata& d) {
         d.S_Circle(0, 0, kD);
         d.S_Circle(0, 0, kBelow);
       },
       {"ci 0 0 1E-10"}},
      {"arc", [](TJGdata& d) { d.S_Arc(0, 0, 5, 0, 90, 1, 0); }, {"ci 0 0 5 0 90 1 0"}},
      {"flatness 0 leaves a valid radius out",
       [](TJGdata& d) { d.S_Arc(0, 0, 5, 0, 90, 0, 0); },
       {}},
      {"negative flatness is written",
       [](TJGdata& d) { d.S_Arc(1, 2, 3, 10, 20, -0.5, 30); },
       {"ci 1 2 3 10 20 -0.5 30"}},
      {"flatness boundary on both signs",
       [](TJGdata& d) {
         // Flatness may be negative, so its absolute value is tested: -kD passes just as kD does,
         // and kBelow of either sign drops the arc.
         d.S_Arc(0, 0, 1, 0, 1, kD, 0);
         d.S_Arc(0, 0, 1, 0, 1, -kD, 0);
         d.S_Arc(0, 0, 1, 0, 1, kBelow, 0);
         d.S_Arc(0, 0, 1, 0, 1, -kBelow, 0);
       },
       {"ci 0 0 1 0 1 1E-10 0", "ci 0 0 1 0 1 -1E-10 0"}},
      {"radius boundary of the arc, no absolute value",
       [](TJGdata& d) {
         // Flatness is 1 in these calls, leaving the radius to decide. -5 is dropped because no
         // absolute value is taken for it.
         d.S_Arc(0, 0, kD, 0, 1, 1, 0);
         d.S_Arc(0, 0, kBelow, 0, 1, 1, 0);
         d.S_Arc(0, 0, -5, 0, 1, 1, 0);
       },
       {"ci 0 0 1E-10 0 1 1 0"}},
  });
}

TEST(OutputEnt, TextWords) {
  // Numbers 1 to 9 have a word each; any other, including 10 and the 32-bit extremes, falls back
  // to ch rather than being refused.
  const struct {
    int32_t no;
    const char* word;
  } rows[] = {{1, "cv"},  {2, "cs"},  {3, "cr"},         {4, "co"},        {5, "cp"},
              {6, "ct"},  {7, "ck"},  {8, "cz"},         {9, "c2"},        {0, "ch"},
              {10, "ch"}, {-1, "ch"}, {INT32_MIN, "ch"}, {INT32_MAX, "ch"}};
  for (const auto& r : rows) {
    TJGdata d;
    d.S_Text(r.no, 1, 2, 3, 4, u"abc");
    EXPECT_EQ(Out(d), (Lines{std::string(r.word) + " 1 2 3 4 \"abc"})) << r.no;
  }
}

// The second pair acts as a direction, not as an end point. It must differ from (0, 0), and
// whether it equals the start does not matter.
TEST(OutputEnt, Texts) {
  RunCases({
      {"second pair (0, 0) writes nothing", [](TJGdata& d) { d.S_Text(0, 5, 6, 0, 0, u"A"); }, {}},
      {"second pair tested itself, not against the start",
       [](TJGdata& d) {
         // A direction of (0, 1) is valid although it is nowhere near the start (5, 6), and (7, 7)
         // is valid although it equals the start.
         d.S_Text(0, 5, 6, 0, 1, u"A");
         d.S_Text(0, 7, 7, 7, 7, u"B");
       },
       {"ch 5 6 0 1 \"A", "ch 7 7 7 7 \"B"}},
      {"second pair at the tolerance",
       [](TJGdata& d) {
         // One component of at least kD is enough to write the text. Both must be within the
         // tolerance for it to be skipped, as in the third call.
         d.S_Text(0, 0, 0, kD, 0, u"a");
         d.S_Text(0, 0, 0, 0, -kD, u"b");
         d.S_Text(0, 0, 0, kBelow, -kBelow, u"c");
       },
       {"ch 0 0 1E-10 0 \"a", "ch 0 0 0 -1E-10 \"b"}},
      {"blank texts write nothing",
       [](TJGdata& d) {
         // The full-width blank U+3000 counts as blank along with space, tab, CR and LF. The
         // direction (1, 0) is valid, so the content alone stops these.
         d.S_Text(0, 0, 0, 1, 0, u"");
         d.S_Text(0, 0, 0, 1, 0, u"   ");
         d.S_Text(0, 0, 0, 1, 0, u"\u3000\u3000");
         d.S_Text(0, 0, 0, 1, 0, u" \t\r\n\u3000");
       },
       {}},
      {"text written as passed, blanks kept, no closing quote",
       [](TJGdata& d) {
         // The blank test does not trim what is written. Quotes inside the text are not escaped
         // either; the opening quote has no partner, and the text runs to the end of the line.
         d.S_Text(2, 1, 2, 3, 4, u"  A");
         d.S_Text(2, 1, 2, 3, 4, u"ア イ \"x\" ");
       },
       {"cs 1 2 3 4 \"  A", "cs 1 2 3 4 \"ア イ \"x\" "}},
  });
}

// A dimension is three lines that belong together: msg, the measured line and the text. The
// conditions of both the line and the text are met before msg goes out, since a lone msg would be
// left without its parts.
TEST(OutputEnt, Dimensions) {
  RunCases({
      {"blank text becomes the length",
       [](TJGdata& d) { d.S_Dim(0, 0, 3, 4, 1, 1, 2, 0, u""); },
       {"msg", "0 0 3 4", "cs 1 1 2 0 \"5"}},
      {"blanks only count as blank",
       [](TJGdata& d) { d.S_Dim(1, 1, 4, 5, 0, 0, 0, 1, u" \u3000 "); },
       {"msg", "1 1 4 5", "cs 0 0 0 1 \"5"}},
      {"length rounded to the nearest multiple of 1e-10",
       [](TJGdata& d) {
         // Only the generated text is rounded to ten places; the line keeps its 15 digits. For 1/3
         // that gives 0.333333333333333 in the line and 0.3333333333 in the text.
         d.S_Dim(0, 0, 1.0 / 3.0, 0, 0, 0, 1, 0, u"");
         d.S_Dim(0, 0, 0, 2.0 / 3.0, 0, 0, 1, 0, u"");
         d.S_Dim(0, 0, 1.23456789012345, 0, 0, 0, 1, 0, u"");
       },
       {"msg", "0 0 0.333333333333333 0", "cs 0 0 1 0 \"0.3333333333", "msg",
        "0 0 0 0.666666666666667", "cs 0 0 1 0 \"0.6666666667", "msg", "0 0 1.23456789012345 0",
        "cs 0 0 1 0 \"1.2345678901"}},
      {"length of exactly the double 1e-10",
       [](TJGdata& d) { d.S_Dim(0, 0, kD, 0, 0, 0, 1, 0, u""); },
       {"msg", "0 0 1E-10 0", "cs 0 0 1 0 \"1E-10"}},
      {"a given text is used as passed, whatever its text kind",
       [](TJGdata& d) { d.S_Dim(0, 0, 3, 4, 1, 1, 2, 0, u" 12.5 "); },
       {"msg", "0 0 3 4", "cs 1 1 2 0 \" 12.5 "}},
      {"coinciding line ends: none of the three lines",
       [](TJGdata& d) {
         // The given text 7 is not blank, so it is the line that stops this call. In the second,
         // ends kBelow apart count as coinciding as well.
         d.S_Dim(1, 1, 1, 1, 0, 0, 1, 0, u"7");
         d.S_Dim(0, 0, kBelow, 0, 0, 0, 1, 0, u"");
       },
       {}},
      {"text pair (0, 0): none of the three lines",
       [](TJGdata& d) {
         // Here the line from (0, 0) to (3, 4) would be valid, but without a text direction it
         // must not be written by itself.
         d.S_Dim(0, 0, 3, 4, 1, 1, 0, 0, u"7");
         d.S_Dim(0, 0, 3, 4, 1, 1, kBelow, -kBelow, u"7");
       },
       {}},
  });
}

// The line of a block insertion, and the name the reader takes from it.
TEST(OutputEnt, BlocksReadBackWhole) {
  struct Case {
    std::u16string name;
    std::string line;
  };
  // A name gets a leading quote when it is empty, contains a blank or tab, or itself starts with a
  // quote; a=b needs none. The quote is a marker at the front, so one is added even before an
  // existing one, giving two for \"q.
  const Case cases[] = {
      {u"部品A", "BL 1 -2.5 部品A"},
      {u"a=b", "BL 1 -2.5 a=b"},
      {u"扉 片開き", "BL 1 -2.5 \"扉 片開き"},
      {u"a\tb", "BL 1 -2.5 \"a\tb"},
      {u"名前 \"引用\"", "BL 1 -2.5 \"名前 \"引用\""},
      {u"\"q", "BL 1 -2.5 \"\"q"},
      {u"=窓 W1", "BL 1 -2.5 \"=窓 W1"},
      {u"", "BL 1 -2.5 \""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    TJGdata d;
    d.S_Block(1, -2.5, c.name);
    ASSERT_EQ(Out(d), Lines{c.line});
    TJGdata back;
    // The stored line is read into a second object, so nothing kept from writing can supply the
    // name. The reader has to remove exactly one leading quote and keep those further in,
    // including one at the very end.
    P::ReadLine(back, d.t_Mem[0]);
    ASSERT_EQ(back.EntBlkN, 1);
    // The reader drops a tab like any control character.
    std::u16string name = c.name;
    std::erase(name, u'\t');
    EXPECT_EQ(back.EntBlk[0].nam, name);
  }
}

TEST(OutputEnt, TwoAndThreePointSolids) {
  RunCases({
      {"two points", [](TJGdata& d) { d.S_Solid2(1, 2, 3, 4); }, {"sl 1 2 3 4"}},
      {"two points at the tolerance",
       [](TJGdata& d) {
         // The rule is that of a plain line: kD in one direction is enough, kBelow or equal points
         // write nothing.
         d.S_Solid2(0, 0, 0, kD);
         d.S_Solid2(0, 0, 0, kBelow);
         d.S_Solid2(2, 2, 2, 2);
       },
       {"sl 0 0 0 1E-10"}},
      {"three points", [](TJGdata& d) { d.S_Solid3(0, 0, 1, 0, 0, 1); }, {"sl 0 0 1 0 0 1"}},
      {"any two of three coinciding",
       [](TJGdata& d) {
         // The calls take the pairs in turn: first and second point, second and third, then third
         // and first. The last one repeats that final pair at kBelow, so the tolerance applies to
         // it too.
         d.S_Solid3(0, 0, 0, 0, 0, 1);
         d.S_Solid3(0, 0, 1, 0, 1, 0);
         d.S_Solid3(0, 0, 1, 0, 0, 0);
         d.S_Solid3(0, 0, 1, 0, kBelow, 0);
       },
       {}},
  });
}

// Coinciding neighbours reduce the solid to a triangle, while coinciding opposite corners, P1 with
// P3 or P2 with P4, write nothing. The triangle left over must still have three distinct points.
// Order matters in the tolerance case: P2, P3 and P4 lie at y = 0, 6e-11 and 1.2e-10, so P3 is
// close to both others, but P2 and P4 are apart. Dropping P3 leaves a valid triangle; dropping P4
// first would leave P2 and P3 coinciding and lose it.
TEST(OutputEnt, FourPointSolidCases) {
  // P1 (0,0), P2 (1,0), P3 (1,1), P4 (0,1) unless a case moves one.
  RunCases({
      {"all distinct",
       [](TJGdata& d) { d.S_Solid4(0, 0, 1, 0, 1, 1, 0, 1); },
       {"sl 0 0 1 0 1 1 0 1"}},
      {"P2 = P1: P1 P3 P4",
       [](TJGdata& d) { d.S_Solid4(0, 0, 0, 0, 1, 1, 0, 1); },
       {"sl 0 0 1 1 0 1"}},
      {"P3 = P1: nothing", [](TJGdata& d) { d.S_Solid4(0, 0, 1, 0, 0, 0, 0, 1); }, {}},
      {"P4 = P1: P1 P2 P3",
       [](TJGdata& d) { d.S_Solid4(0, 0, 1, 0, 1, 1, 0, 0); },
       {"sl 0 0 1 0 1 1"}},
      {"P3 = P2: P1 P2 P4",
       [](TJGdata& d) { d.S_Solid4(0, 0, 1, 0, 1, 0, 0, 1); },
       {"sl 0 0 1 0 0 1"}},
      {"P4 = P2: nothing", [](TJGdata& d) { d.S_Solid4(0, 0, 1, 0, 1, 1, 1, 0); }, {}},
      {"P4 = P3: P1 P2 P3",
       [](TJGdata& d) { d.S_Solid4(0, 0, 1, 0, 1, 1, 1, 1); },
       {"sl 0 0 1 0 1 1"}},
      {"P2 = P1 and P4 = P3: the three left still coincide",
       [](TJGdata& d) { d.S_Solid4(0, 0, 0, 0, 1, 1, 1, 1); },
       {}},
      {"P3 = P2 is tested before P4 = P3 (tolerance is not transitive)",
       [](TJGdata& d) { d.S_Solid4(1, 1, 0, 0, 0, 6e-11, 0, 1.2e-10); },
       {"sl 1 1 0 0 0 1.2E-10"}},
      {"corners exactly the double 1e-10 apart are distinct",
       [](TJGdata& d) { d.S_Solid4(0, 0, kD, 0, kD, kD, 0, kD); },
       {"sl 0 0 1E-10 0 1E-10 1E-10 0 1E-10"}},
  });
}

TEST(OutputEnt, CircularSolids) {
  RunCases({
      {"C with the codes 0, 5, 100, -1",
       [](TJGdata& d) {
         // Radius and flatness are valid here, so the code alone decides. These four are accepted
         // and written unchanged as the last number.
         for (const int32_t cod : {0, 5, 100, -1}) d.S_SolidC(1, 2, 5, 1, 0, 0, 360, cod);
       },
       {"sc 1 2 5 1 0 0 360 0", "sc 1 2 5 1 0 0 360 5", "sc 1 2 5 1 0 0 360 100",
        "sc 1 2 5 1 0 0 360 -1"}},
      {"C with other codes",
       [](TJGdata& d) {
         // The values lie next to the accepted ones, which shows that the codes form a set and not
         // a range: 4 and 6 fail around 5, 99 and 101 around 100.
         for (const int32_t cod : {1, 4, 6, 99, 101, -2}) d.S_SolidC(0, 0, 5, 1, 0, 0, 360, cod);
       },
       {}},
      {"E with the codes 0 and 100 only",
       [](TJGdata& d) {
         // S_SolidD accepts a smaller set than S_SolidC. 5 and -1 are dropped without a line, not
         // replaced by another code.
         for (const int32_t cod : {0, 5, 100, -1}) d.S_SolidD(1, 2, 5, 0.5, 30, 10, 20, cod);
       },
       {"se 1 2 5 0.5 30 10 20 0", "se 1 2 5 0.5 30 10 20 100"}},
      {"C and E radius and flatness boundaries",
       [](TJGdata& d) {
         // Flatness -kD passes because its sign is ignored, whereas the radius -1 further down
         // does not. Code 0 is valid for both kinds, so it has no part in the skips.
         d.S_SolidC(0, 0, kD, -kD, 0, 0, 1, 0);
         d.S_SolidC(0, 0, kBelow, 1, 0, 0, 1, 0);
         d.S_SolidC(0, 0, 1, kBelow, 0, 0, 1, 0);
         d.S_SolidD(0, 0, kD, kD, 0, 0, 1, 0);
         d.S_SolidD(0, 0, -1, 1, 0, 0, 1, 0);
         d.S_SolidD(0, 0, 1, -kBelow, 0, 0, 1, 0);
       },
       {"sc 0 0 1E-10 -1E-10 0 0 1 0", "se 0 0 1E-10 1E-10 0 0 1 0"}},
      {"O and G",
       [](TJGdata& d) {
         // The last number is an inner radius here, not a code, and 2 lies inside the outer radius
         // 5. Negative flatness is accepted as for the other kinds.
         d.S_SolidO(1, 2, 5, 1, 0, 0, 360, 2);
         d.S_SolidG(1, 2, 5, -1, 0, 0, 360, 2);
       },
       {"so 1 2 5 1 0 0 360 2", "sg 1 2 5 -1 0 0 360 2"}},
      {"inner radius equal, larger or zero",
       [](TJGdata& d) {
         // The inner radius must be above the tolerance and clearly below the outer one. Equal,
         // larger, zero and negative values leave no ring to fill; the last call has a good inner
         // radius but flatness 0.
         d.S_SolidO(0, 0, 5, 1, 0, 0, 360, 5);
         d.S_SolidO(0, 0, 5, 1, 0, 0, 360, 6);
         d.S_SolidO(0, 0, 5, 1, 0, 0, 360, 0);
         d.S_SolidG(0, 0, 5, 1, 0, 0, 360, 5);
         d.S_SolidG(0, 0, 5, 1, 0, 0, 360, -1);
         d.S_SolidG(0, 0, 5, 0, 0, 0, 360, 2);
       },
       {}},
      {"inner radius boundaries",
       [](TJGdata& d) {
         d.S_SolidO(0, 0, 5, 1, 0, 0, 1, kD);
         d.S_SolidO(0, 0, 5, 1, 0, 0, 1, kBelow);
         // ri < r - 1e-10: 2e-10 leaves room for 1e-10, not for one ulp more.
         d.S_SolidG(0, 0, 2 * kD, 1, 0, 0, 1, kD);
         d.S_SolidG(0, 0, 2 * kD, 1, 0, 0, 1, std::nextafter(kD, 1.0));
       },
       {"so 0 0 5 1 0 0 1 1E-10", "sg 0 0 2E-10 1 0 0 1 1E-10"}},
  });
}

TEST(OutputEnt, PolylineList) {
  RunCases({
      {"start and end",
       [](TJGdata& d) {
         // These two write their words at once without looking at the segment list, so pairing
         // them is up to the caller.
         d.S_PLineStart();
         d.S_PLineEnd();
       },
       {"pl", "#"}},
      {"no segment writes nothing", [](TJGdata& d) { d.S_PLine(); }, {}},
      {"one segment alone, without pl and #",
       [](TJGdata& d) {
         // With a single stored segment S_PLine falls back to a plain line, as pl and # are of use
         // from two segments on.
         d.S_PLineSet(1, 2, 3, 4);
         d.S_PLine();
       },
       {"1 2 3 4"}},
      {"one zero-length segment writes nothing",
       [](TJGdata& d) {
         // The single segment goes through the same test as S_Line, so equal ends leave no output
         // at all.
         d.S_PLineSet(1, 2, 1, 2);
         d.S_PLine();
       },
       {}},
      {"two segments, one of zero length; the list stays for a second call",
       [](TJGdata& d) {
         // The brackets depend on the number of segments stored, 2, not on the number that survive
         // the length test, 1. Writing does not empty the list, so the second call repeats the
         // whole block.
         d.S_PLineSet(0, 0, 1, 0);
         d.S_PLineSet(1, 0, 1, 0);
         d.S_PLine();
         d.S_PLine();
       },
       {"pl", "0 0 1 0", "#", "pl", "0 0 1 0", "#"}},
      {"only degenerate segments still bracket",
       [](TJGdata& d) {
         // Two stored segments are enough for pl and #, even when both are too short to be
         // written. 1 + 5e-11 differs from 1 by less than the tolerance.
         d.S_PLineSet(0, 0, 0, 0);
         d.S_PLineSet(1, 1, 1 + 5e-11, 1);
         d.S_PLine();
       },
       {"pl", "#"}},
      {"segments in list order",
       [](TJGdata& d) {
         d.S_PLineSet(0, 0, 1, 0);
         d.S_PLineSet(1, 0, 1, 1);
         d.S_PLineSet(1, 1, 0, 1);
         d.S_PLine();
       },
       {"pl", "0 0 1 0", "1 0 1 1", "1 1 0 1", "#"}},
      {"reset empties the list",
       [](TJGdata& d) {
         // After the reset the first S_PLine finds nothing. The segment added next is alone in the
         // list and is written without brackets, which shows that the old two are gone.
         d.S_PLineSet(0, 0, 1, 0);
         d.S_PLineSet(1, 0, 1, 1);
         d.S_PLineReset();
         d.S_PLine();
         d.S_PLineSet(5, 5, 6, 6);
         d.S_PLine();
       },
       {"5 5 6 6"}},
  });
}

// t_PLineN and the length of t_PLine move together: adding raises both, S_PLine leaves them, and
// S_PLineReset brings both to zero. Segments are stored unfiltered, since the length test comes at
// output.
TEST(OutputEnt, PolylineListStorage) {
  TJGdata d;
  d.S_PLineSet(1, 2, 3, 4);
  d.S_PLineSet(-1, -2, -3, -4);
  ASSERT_EQ(d.t_PLineN, 2);
  ASSERT_EQ(d.t_PLine.size(), 2u);
  EXPECT_EQ(d.t_PLine[1].x1, -1);
  EXPECT_EQ(d.t_PLine[1].y1, -2);
  EXPECT_EQ(d.t_PLine[1].x2, -3);
  EXPECT_EQ(d.t_PLine[1].y2, -4);
  d.S_PLine();
  EXPECT_EQ(d.t_PLineN, 2);
  d.S_PLineReset();
  EXPECT_EQ(d.t_PLineN, 0);
  EXPECT_TRUE(d.t_PLine.empty());
}

TEST(OutputEnt, PolylineCountBeyondTheListReadsOnlyTheList) {
  // The count is a public field; a caller that raises it must not make the
  // output read past the segments held.
  TJGdata d;
  d.S_PLineSet(0, 0, 1, 0);
  d.S_PLineSet(1, 0, 2, 0);
  // The raised count still selects the bracketed form, but writing ends after the two segments
  // held.
  d.t_PLineN = 5;
  d.S_PLine();
  EXPECT_EQ(Out(d), (Lines{"pl", "0 0 1 0", "1 0 2 0", "#"}));
}

// Entity lines carry no attributes, so they must not touch the record that suppression relies on.
// If one of them changed a flag or value, a later attribute line would be repeated or wrongly left
// out.
TEST(OutputEnt, EntityCommandsLeaveTheOutputStateAlone) {
  TJGdata d;
  d.S_Init();
  d.S_Col(3, 0);
  d.S_Line(0, 0, 1, 1);
  d.S_Ten(0, 0);
  d.S_Mark(0, 0, 1, 0, 1);
  d.S_Circle(0, 0, 1);
  d.S_Text(3, 0, 0, 1, 0, u"x");
  d.S_Dim(0, 0, 1, 0, 0, 0, 1, 0, u"");
  d.S_Solid4(0, 0, 1, 0, 1, 1, 0, 1);
  d.S_SolidO(0, 0, 2, 1, 0, 0, 1, 1);
  // S_Col(3, 0) lowered this flag and set the colour before the entities were written; both must
  // still stand afterwards.
  EXPECT_FALSE(P::O(d).ForceCol);
  EXPECT_EQ(P::W(d).Col, 3);
  EXPECT_TRUE(P::O(d).ForceLGrp && P::O(d).ForceLay && P::O(d).ForceLtp && P::O(d).ForceWid &&
              P::O(d).ForceMjs && P::O(d).ForceMbs && P::O(d).ForceFont && P::O(d).ForcePCol);
  // This flag is down because of S_Col, which lowers the solid flag together with its own, not
  // because a solid was written.
  EXPECT_FALSE(P::O(d).ForceSCol);
  EXPECT_EQ(P::W(d).Mjs, 1);
  // The line count makes the result visible from outside: colour 3 is still known to be in force,
  // so repeating it adds nothing.
  const int32_t before = d.t_MemN;
  d.S_Col(3, 0);
  EXPECT_EQ(d.t_MemN, before);
}
