// Output buffer, attribute commands with their suppression and force flags,
// the number mappings and the saving of the exchange file.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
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

// lg and ly lines are written only on a change or while a force flag is up, so these cases pin
// which calls raise the layer's flag as much as the numbers themselves.
TEST(OutputAttr, LayerGroupsAndLayers) {
  RunCases({
      {"first lg and ly are forced even at the reset values",
       [](TJGdata& d) {
         d.S_LGrp(0);
         d.S_Lay(0);
         d.S_LGrp(0);
         d.S_Lay(0);
       },
       {"lg0", "ly0"}},
      {"a new group forces the layer already in force",
       [](TJGdata& d) {
         d.S_LGrp(0);
         d.S_Lay(3);
         d.S_LGrp(2);
         d.S_Lay(3);
       },
       {"lg0", "ly3", "lg2", "ly3"}},
      {"the same group written again is suppressed and forces nothing",
       [](TJGdata& d) {
         // The second S_LGrp(3) writes nothing and so does not raise the layer's force flag.
         // S_Lay(4) after it is therefore still suppressed, and ly5 appears only because the
         // number changed.
         d.S_LGrp(3);
         d.S_Lay(4);
         d.S_LGrp(3);
         d.S_Lay(4);
         d.S_Lay(5);
       },
       {"lg3", "ly4", "ly5"}},
      {"upper-case hexadecimal, 32-bit pattern for negatives",
       [](TJGdata& d) {
         d.S_LGrp(10);
         d.S_Lay(255);
         d.S_LGrp(-1);
         d.S_Lay(15);
         d.S_LGrp(INT_MAX);
         d.S_Lay(INT_MIN);
         // The group change to ABC raises the layer's force flag, which is why the same INT_MIN
         // layer is written a second time. Negatives print as their two's complement pattern: -1
         // as FFFFFFFF, INT_MIN as 80000000.
         d.S_LGrp(0xABC);
         d.S_Lay(INT_MIN);
       },
       {"lgA", "lyFF", "lgFFFFFFFF", "lyF", "lg7FFFFFFF", "ly80000000", "lgABC", "ly80000000"}},
  });
}

TEST(OutputAttr, ColoursAndLineTypes) {
  RunCases({
      {"lc1 forced after S_Init, then suppressed",
       [](TJGdata& d) {
         // Colour 1 is already the value S_Init sets, so lc1 comes from the force flag alone. That
         // first line lowers the flag, and the repeat is dropped.
         d.S_Col(1, 0);
         d.S_Col(1, 0);
         d.S_Col(5, 0);
         d.S_Col(5, 0);
       },
       {"lc1", "lc5"}},
      {"mode 1 maps the colour, other modes take it as it is",
       [](TJGdata& d) {
         // The value compared is the one after mapping. 10 in mode 1 becomes 101, so the plain 101
         // that follows is a repeat; 0 in mode 1 becomes CurCol, 7. 25 gives 116 in mode 1 but
         // stays 25 in mode 2.
         d.CurCol = 7;
         d.S_Col(10, 1);
         d.S_Col(101, 0);
         d.S_Col(0, 1);
         d.S_Col(25, 1);
         d.S_Col(25, 2);
         d.S_Col(-3, 0);
       },
       {"lc101", "lc7", "lc116", "lc25", "lc-3"}},
      {"line types, mode 1 mapped",
       [](TJGdata& d) {
         // Suppression again works on the mapped number: 10 in mode 1 becomes 11 and the plain 11
         // is dropped. The mapping has a step, 18 going to 19 but 19 to 31, and 0 takes CurLtp.
         d.CurLtp = 4;
         d.S_Ltp(1, 0);
         d.S_Ltp(1, 0);
         d.S_Ltp(10, 1);
         d.S_Ltp(11, 0);
         d.S_Ltp(19, 1);
         d.S_Ltp(0, 1);
         d.S_Ltp(18, 1);
       },
       {"lt1", "lt11", "lt31", "lt4", "lt19"}},
      {"point colour has its own flag and value",
       [](TJGdata& d) {
         // lc1 has just been written, yet S_PCol(1, 0) still writes pn1. If both shared one flag
         // or one value, that line would be lost.
         d.S_Col(1, 0);
         d.S_PCol(1, 0);
         d.S_PCol(1, 0);
         d.S_PCol(10, 1);
         d.S_PCol(101, 0);
         d.S_PCol(2, 0);
       },
       {"lc1", "pn1", "pn101", "pn2"}},
  });
}

TEST(OutputAttr, SolidColourCrossEffects) {
  RunCases({
      {"S_SCol range: below 0 and above FFFFFF become 0",
       [](TJGdata& d) {
         // -5 is written as 0. 16777216 is one above FFFFFF, becomes 0 as well and is dropped as a
         // repeat, so range correction comes before the comparison.
         d.S_SCol(-5);
         d.S_SCol(16777216);
         d.S_SCol(16777215);
       },
       {"lc10 0", "lc10 16777215"}},
      {"S_SCol states colour 10: a following lc10 is suppressed",
       [](TJGdata& d) {
         // S_SCol records colour 10 as the colour in force besides its own value. The plain lc10
         // then finds nothing to change, and neither does the second S_SCol(5).
         d.S_SCol(5);
         d.S_Col(10, 0);
         d.S_SCol(5);
       },
       {"lc10 5"}},
      {"another colour in between makes S_SCol write the same value again",
       [](TJGdata& d) {
         // The solid value is still 255 at the second S_SCol, but colour 3 is in force by then.
         // Suppression needs both the value and colour 10 to match, so the line is repeated.
         d.S_SCol(255);
         d.S_Col(3, 0);
         d.S_SCol(255);
         d.S_Col(10, 0);
         d.S_Col(3, 0);
       },
       {"lc10 255", "lc3", "lc10 255", "lc3"}},
      {"lc10 by S_Col clears the solid flag: S_SCol of the reset value is "
       "suppressed",
       [](TJGdata& d) {
         // S_Col(10, 0) lowers the solid force flag as well as its own. With colour 10 in force
         // and the solid value still 0 from S_Init, S_SCol(0) has nothing to write.
         d.S_Col(10, 0);
         d.S_SCol(0);
         d.S_SCol(1);
       },
       {"lc10", "lc10 1"}},
      {"S_SColRGB clamps each component and packs r + 256g + 65536b",
       [](TJGdata& d) {
         // A component outside 0..255 becomes 0, not the nearer bound: (256, 0, 0) gives 0 and
         // (-1, 255, 300) gives 255 * 256 = 65280. (1, 2, 3) packs to 1 + 512 + 196608 = 197121.
         d.S_SColRGB(256, 0, 0);
         d.S_SColRGB(0, 0, 0);
         d.S_SColRGB(1, 2, 3);
         d.S_SColRGB(-1, 255, 300);
         d.S_SColRGB(0, 0, 255);
       },
       {"lc10 0", "lc10 197121", "lc10 65280", "lc10 16711680"}},
      {"S_SColRGB neither tests nor changes the colour in force",
       [](TJGdata& d) {
         // Unlike S_SCol, this call compares the packed value alone. The second (1, 0, 0) is
         // dropped although colour 3 is in force, and the S_Col(3, 0) after it is dropped because
         // colour 3 is still the recorded one.
         d.S_SColRGB(1, 0, 0);
         d.S_Col(1, 0);
         d.S_Col(3, 0);
         d.S_SColRGB(1, 0, 0);
         d.S_Col(3, 0);
         d.S_SColRGB(2, 0, 0);
       },
       {"lc10 1", "lc1", "lc3", "lc10 2"}},
      {"after S_Col the solid flag is clear: S_SColRGB of the reset value is "
       "suppressed",
       [](TJGdata& d) {
         // (0, 0, 0) packs to 0, the value S_Init leaves. Any force flag still up would write lc10
         // 0 here, so the single lc2 shows that S_Col lowered it.
         d.S_Col(2, 0);
         d.S_SColRGB(0, 0, 0);
       },
       {"lc2"}},
  });
}

TEST(OutputAttr, WidthSizesFontsAndMbs) {
  RunCases({
      {"no width line at all while WidF is false",
       [](TJGdata& d) {
         d.S_Wid(5);
         d.S_Wid(-1);
         d.S_Wid(0);
       },
       {}},
      {"a call without WidF leaves the force flag up",
       [](TJGdata& d) {
         // With WidF false the call must leave both the width and its flag untouched. Width 0 is
         // the reset value, so the later lw0 can only come from a flag that is still up.
         d.S_Wid(3);
         d.WidF = true;
         d.S_Wid(0);
       },
       {"lw0"}},
      {"widths outside 0..30000 become 0; -1 takes CurWid",
       [](TJGdata& d) {
         // -1 is replaced by CurWid before the range test: with CurWid 7 it gives lw7, with 40000
         // it falls out of range and gives lw0. -2 has no special meaning and becomes 0, which
         // repeats the lw0 before it.
         d.WidF = true;
         d.CurWid = 7;
         d.S_Wid(5);
         d.S_Wid(30001);
         d.S_Wid(-2);
         d.S_Wid(30000);
         d.S_Wid(-1);
         d.CurWid = 40000;
         d.S_Wid(-1);
       },
       {"lw5", "lw0", "lw30000", "lw7", "lw0"}},
      {"cc outside 0..8 becomes 0",
       [](TJGdata& d) {
         // 9 becomes 0 and repeats the cc0 already written, so no line follows. -1 also becomes 0,
         // but after cc8 that is a change and is written once.
         d.S_Mbs(0);
         d.S_Mbs(9);
         d.S_Mbs(8);
         d.S_Mbs(-1);
         d.S_Mbs(-1);
       },
       {"cc0", "cc8", "cc0"}},
      {"fonts: forced first, exact comparison, blank and <> take CurFont",
       [](TJGdata& d) {
         // The first font equals the reset value and is written by force. Arial and arial differ
         // for the comparison; the empty name then resolves to CurFont and is written as Arial,
         // after which <> and Arial itself are repeats.
         d.CurFont = u"Arial";
         d.S_Font(u"<ＭＳ ゴシック>");
         d.S_Font(u"<ＭＳ ゴシック>");
         d.S_Font(u"Arial");
         d.S_Font(u"arial");
         d.S_Font(u"");
         d.S_Font(u"<>");
         d.S_Font(u"Arial");
       },
       {"cn\"$<ＭＳ ゴシック>", "cn\"$Arial", "cn\"$arial", "cn\"$Arial"}},
      {"an empty CurFont gives the bare prefix", [](TJGdata& d) { d.S_Font(u""); }, {"cn\"$"}},
  });
}

TEST(OutputAttr, TextTypes) {
  RunCases({
      {"first cn forced at the reset type; other sizes ignored for types 1..10",
       [](TJGdata& d) {
         // For a numbered type the line holds the number alone, so differing sizes cannot make it
         // worth repeating. The second call changes four of them and is still dropped.
         d.S_Mjs(1, 2, 2, 0, 1, 0);
         d.S_Mjs(1, 9, 9, 9, 9, 0);
         d.S_Mjs(3, 2, 2, 0, 1, 0);
         d.S_Mjs(10, 2, 2, 0, 1, 0);
       },
       {"cn1", "cn3", "cn10"}},
      {"free type: written once for the same sizes, again on any change",
       [](TJGdata& d) {
         // Width, height, the third number and the colour each count as a change by themselves. A
         // height that moves by 1e-10 is enough, and the number is written with its ten places.
         d.S_Mjs(0, 3, 3, 0, 1, 0);
         d.S_Mjs(0, 3, 3, 0, 1, 0);
         d.S_Mjs(0, 3, 3.0000000001, 0, 1, 0);
         d.S_Mjs(0, 3, 3.0000000001, 0, 2, 0);
         d.S_Mjs(0, 3, 3.0000000001, -0.5, 2, 0);
         d.S_Mjs(0, 2.5, 3.0000000001, -0.5, 2, 0);
       },
       {"cn0 3 3 0 1", "cn0 3 3.0000000001 0 1", "cn0 3 3.0000000001 0 2",
        "cn0 3 3.0000000001 -0.5 2", "cn0 2.5 3.0000000001 -0.5 2"}},
      {"free type at the reset sizes is still forced the first time",
       [](TJGdata& d) {
         d.S_Mjs(0, 2, 2, 0, 1, 0);
         d.S_Mjs(0, 2, 2, 0, 1, 0);
       },
       {"cn0 2 2 0 1"}},
      {"a numbered type keeps the free sizes; returning to them writes cn0",
       [](TJGdata& d) {
         // cn2 replaces the type in force, so going back to type 0 writes a line although the
         // sizes equal those of the first cn0. The last call matches in type and sizes and is
         // dropped.
         d.S_Mjs(0, 3, 3, 0, 1, 0);
         d.S_Mjs(2, 7, 7, 7, 7, 0);
         d.S_Mjs(0, 3, 3, 0, 1, 0);
         d.S_Mjs(0, 3, 3, 0, 1, 0);
       },
       {"cn0 3 3 0 1", "cn2", "cn0 3 3 0 1"}},
      {"out of range falls back to CurMjs 0 and its sizes and colour",
       [](TJGdata& d) {
         // When the type is out of range, the sizes and colour passed with it are discarded too:
         // neither the 1s nor the 9s reach the output. Both calls resolve to the same CurMjs
         // values, so one line remains.
         d.CurMjs = 0;
         d.CurMjsW = 4.5;
         d.CurMjsH = 5;
         d.CurMjsD = 0.5;
         d.CurMjsC = 3;
         d.S_Mjs(11, 1, 1, 1, 10, 1);
         d.S_Mjs(-1, 9, 9, 9, 9, 0);
       },
       {"cn0 4.5 5 0.5 3"}},
      {"out of range falls back to a numbered CurMjs",
       [](TJGdata& d) {
         d.CurMjs = 4;
         d.S_Mjs(11, 1, 1, 1, 1, 0);
         d.S_Mjs(-1, 1, 1, 1, 1, 0);
         d.S_Mjs(5, 1, 1, 1, 1, 0);
       },
       {"cn4", "cn5"}},
      {"mode 1 maps the colour of a free type",
       [](TJGdata& d) {
         // The colour of a free type goes through the same mapping as S_Col in mode 1: 10 becomes
         // 101 and 0 takes CurCol, 6.
         d.CurCol = 6;
         d.S_Mjs(0, 2, 2, 0, 10, 1);
         d.S_Mjs(0, 2, 2, 0, 0, 1);
       },
       {"cn0 2 2 0 101", "cn0 2 2 0 6"}},
      {"colour written as a float keeps every 32-bit integer plain",
       [](TJGdata& d) {
         // A 32-bit integer has at most ten digits, within the 15 that FloatToStrS keeps, so
         // neither extreme is rounded or turned into an exponent.
         d.S_Mjs(0, 1, 1, 0, INT_MIN, 0);
         d.S_Mjs(0, 1, 1, 0, INT_MAX, 0);
       },
       {"cn0 1 1 0 -2147483648", "cn0 1 1 0 2147483647"}},
  });
}

TEST(OutputAttr, AttributeMarks) {
  RunCases({
      {"integer form",
       [](TJGdata& d) {
         // Bits 8 and 16 are read together: 24 writes z5 without z4, while 8 alone writes z4. That
         // is why 31 gives z1, z2, z3, z5. 32 and 0 write nothing, and -1 has the five low bits
         // set and behaves like 31.
         d.S_Attr(24);
         d.S_Attr(8);
         d.S_Attr(31);
         d.S_Attr(32);
         d.S_Attr(0);
         d.S_Attr(-1);
       },
       {"z5", "z4", "z1", "z2", "z3", "z5", "z1", "z2", "z3", "z5"}},
      {"no suppression",
       [](TJGdata& d) {
         d.S_Attr(1);
         d.S_Attr(1);
       },
       {"z1", "z1"}},
      {"Boolean form",
       [](TJGdata& d) {
         // The fifth flag takes precedence over the fourth, as in the integer form: the second
         // call sets both and writes z5 alone. The first call sets the fourth without the fifth
         // and gets z4.
         d.S_Attr(true, false, true, true, false);
         d.S_Attr(false, false, false, true, true);
         d.S_Attr(false, true, false, false, false);
       },
       {"z1", "z3", "z4", "z5", "z2"}},
      {"five-integer form takes nonzero as true",
       [](TJGdata& d) {
         // -1 in fourth place counts as true and gives z4. In the second call 5 and 9 are both
         // true, so z5 replaces z4.
         d.S_Attr(0, 2, 0, -1, 0);
         d.S_Attr(7, 0, 0, 5, 9);
       },
       {"z2", "z4", "z1", "z5"}},
  });
}

TEST(OutputAttr, PlainLines) {
  RunCases({
      {"comment is h# and the text as given",
       [](TJGdata& d) {
         // No separator is added after h#. The blank in the first expected line belongs to the
         // text passed in.
         d.S_Comment(u" abc ア");
         d.S_Comment(u"");
       },
       {"h# abc ア", "h#"}},
      {"area in FloatToStrS form",
       [](TJGdata& d) {
         d.AreaX2 = 420;
         d.AreaY2 = 297;
         d.S_Area();
         d.AreaX1 = -1.5;
         d.AreaY1 = 0.1;
         d.AreaX2 = 1e20;
         d.AreaY2 = 1.0 / 3.0;
         d.S_Area();
       },
       {"hn 0 0 420 297", "hn -1.5 0.1 1E20 0.333333333333333"}},
      {"SendMem stores the text verbatim, even empty",
       [](TJGdata& d) {
         // An empty string is a line of its own here and counts in the output, and blanks and tabs
         // at the ends are kept.
         d.SendMem(u"hd");
         d.SendMem(u"");
         d.SendMem(u" x \t");
       },
       {"hd", "", " x \t"}},
  });
}

// Stopping drops the stored lines but not the record of what is in force. Repeating colour 5 and
// group 2 therefore writes nothing, even though their lines are gone; a caller that needs a
// complete attribute set again has to call S_Init.
TEST(OutputAttr, StopKeepsTheStateAndEmptiesTheBuffer) {
  TJGdata d;
  d.S_Init();
  d.S_Col(5, 0);
  d.S_LGrp(2);
  d.StopJwwGaibu();
  EXPECT_EQ(d.t_MemN, 0);
  EXPECT_TRUE(d.t_Mem.empty());
  d.S_Col(5, 0);
  d.S_LGrp(2);
  d.S_Col(6, 0);
  EXPECT_EQ(Out(d), (Lines{"lc6"}));
}

// Values are first moved off their reset state and flags are lowered, so a field that S_Init
// misses shows up as a failed check rather than passing by accident.
TEST(OutputAttr, InitRestoresOutputStateOnly) {
  TJGdata d;
  // Leave the running state as reading would.
  P::W(d).LGrp = 3;
  P::W(d).Lay = 4;
  P::W(d).Col = 5;
  P::W(d).Ltp = 6;
  P::W(d).Wid = 7;
  P::W(d).Mjs = 0;
  P::W(d).MjsW = 9;
  P::W(d).MjsH = 9;
  P::W(d).MjsD = 9;
  P::W(d).MjsC = 9;
  P::W(d).Mbs = 8;
  P::W(d).Font = u"x";
  P::W(d).PtCol = 2;
  P::W(d).SlCol = 77;
  // The flags must start lowered. On a fresh object they could already be up, and the check after
  // S_Init would prove nothing.
  P::O(d).ForceLGrp = P::O(d).ForceLay = P::O(d).ForceCol = P::O(d).ForceLtp = false;
  P::O(d).ForceWid = P::O(d).ForceMjs = P::O(d).ForceMbs = P::O(d).ForceFont = false;
  P::O(d).ForcePCol = P::O(d).ForceSCol = false;
  // These fields belong to reading and must survive S_Init, as must the line in the buffer and the
  // segment stored below. Clearing them would lose data of a drawing already being handled.
  P::W(d).IPNo = 11;
  P::W(d).Attr = 12;
  P::R(d).CrvNo = 13;
  P::R(d).CrvFl = true;
  P::R(d).DimFl = true;
  d.SendMem(u"hd");
  d.S_PLineSet(1, 2, 3, 4);

  d.S_Init();

  EXPECT_TRUE(P::O(d).ForceLGrp && P::O(d).ForceLay && P::O(d).ForceCol && P::O(d).ForceLtp &&
              P::O(d).ForceWid && P::O(d).ForceMjs && P::O(d).ForceMbs && P::O(d).ForceFont &&
              P::O(d).ForcePCol && P::O(d).ForceSCol);
  EXPECT_EQ(P::W(d).LGrp, 0);
  EXPECT_EQ(P::W(d).Lay, 0);
  EXPECT_EQ(P::W(d).Col, 1);
  EXPECT_EQ(P::W(d).Ltp, 1);
  EXPECT_EQ(P::W(d).Wid, 0);
  EXPECT_EQ(P::W(d).Mjs, 1);
  EXPECT_EQ(P::W(d).MjsW, 2.0);
  EXPECT_EQ(P::W(d).MjsH, 2.0);
  EXPECT_EQ(P::W(d).MjsD, 0.0);
  EXPECT_EQ(P::W(d).MjsC, 1);
  EXPECT_EQ(P::W(d).Mbs, 0);
  EXPECT_EQ(P::W(d).Font, u"<ＭＳ ゴシック>");
  EXPECT_EQ(P::W(d).PtCol, 1);
  EXPECT_EQ(P::W(d).SlCol, 0);
  // Reading-only fields, the buffer and the segment list stay.
  EXPECT_EQ(P::W(d).IPNo, 11);
  EXPECT_EQ(P::W(d).Attr, 12);
  EXPECT_EQ(P::R(d).CrvNo, 13);
  EXPECT_TRUE(P::R(d).CrvFl);
  EXPECT_TRUE(P::R(d).DimFl);
  EXPECT_EQ(Out(d), (Lines{"hd"}));
  EXPECT_EQ(d.t_PLineN, 1);
}

// t_MemN counts the lines sent, while t_Mem.size() is the space held and runs ahead of it in steps
// of 1000. Code that walks the buffer has to stop at t_MemN: after 1001 lines the size is 2000.
TEST(OutputAttr, SendMemGrowsInBlocksOfThousand) {
  // The letter repeats after 26 lines, but 1000 leaves a remainder of 12 when divided by 26. A
  // block copied to the wrong place by a whole 1000 would therefore show a different letter.
  const auto line = [](int32_t i) {
    return u"L" + std::u16string(1, static_cast<char16_t>(u'a' + i % 26));
  };
  const struct {
    int32_t lines;
    size_t length;
  } steps[] = {{1, 1000}, {1000, 1000}, {1001, 2000}, {2000, 2000}, {2001, 3000}};
  TJGdata d;
  int32_t sent = 0;
  for (const auto& s : steps) {
    for (; sent < s.lines; ++sent) d.SendMem(line(sent));
    EXPECT_EQ(d.t_MemN, s.lines);
    EXPECT_EQ(d.t_Mem.size(), s.length) << "after " << s.lines << " lines";
  }
  // Contents are compared after the last growth, so lines stored before the earlier enlargements
  // are checked too. The unused tail must consist of empty strings.
  for (int32_t i = 0; i < sent; ++i) ASSERT_EQ(d.t_Mem[static_cast<size_t>(i)], line(i));
  for (size_t i = static_cast<size_t>(sent); i < d.t_Mem.size(); ++i)
    ASSERT_TRUE(d.t_Mem[i].empty());
}

// Zero and below take the current setting and 1 to 9 stay. From 10 on a colour gains 91; a line
// type gains 1 up to 18 and 12 from 19, so 25 becomes 116 and 37.
TEST(OutputAttr, MapColAndMapLtp) {
  TJGdata d;
  d.CurCol = 4;
  d.CurLtp = 3;
  const struct {
    int32_t in, col, ltp;
  } rows[] = {
      {INT_MIN, 4, 3},
      {-1, 4, 3},
      {0, 4, 3},
      {1, 1, 1},
      {9, 9, 9},
      {10, 101, 11},
      {11, 102, 12},
      {18, 109, 19},
      {19, 110, 31},
      {20, 111, 32},
      {25, 116, 37},
      {26, 117, 38},
      // The host's 32-bit arithmetic wraps.
      {INT_MAX, INT_MIN + 90, INT_MIN + 11},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(settings::MapCol(d, r.in), r.col) << r.in;
    EXPECT_EQ(settings::MapLtp(d, r.in), r.ltp) << r.in;
  }
}

// The red component sits in the lowest byte. Numbers in the gap 10 to 100 and beyond 116 yield 0,
// which cannot be told apart from the black entries 2, 101 and 108.
TEST(OutputAttr, ColToRGBTable) {
  TJGdata d;
  const struct {
    int32_t col, r, g, b;
  } rows[] = {
      {1, 0, 192, 192},
      {2, 0, 0, 0},
      {3, 0, 192, 0},
      {4, 192, 192, 0},
      {5, 192, 0, 192},
      {6, 0, 0, 255},
      {7, 0, 128, 128},
      {8, 255, 0, 128},
      {9, 255, 128, 255},
      {101, 0, 0, 0},
      {102, 255, 0, 0},
      {103, 0, 255, 0},
      {104, 0, 0, 255},
      {105, 255, 255, 0},
      {106, 255, 0, 255},
      {107, 0, 255, 255},
      {108, 0, 0, 0},
      {109, 192, 0, 128},
      {110, 192, 128, 64},
      {111, 255, 128, 0},
      {112, 128, 192, 128},
      {113, 0, 128, 255},
      {114, 128, 64, 255},
      {115, 192, 192, 192},
      {116, 128, 128, 128},
      // Outside the table.
      {0, 0, 0, 0},
      {10, 0, 0, 0},
      {50, 0, 0, 0},
      {100, 0, 0, 0},
      {117, 0, 0, 0},
      {-1, 0, 0, 0},
      {INT_MIN, 0, 0, 0},
      {INT_MAX, 0, 0, 0},
  };
  for (const auto& r : rows)
    EXPECT_EQ(settings::ColToRGB(r.col), r.r + 256 * r.g + 65536 * r.b) << r.col;
  // Fixed numbers check the packing apart from the formula used in the loop: pure red is 255, not
  // 16711680.
  EXPECT_EQ(settings::ColToRGB(102), 255);
  EXPECT_EQ(settings::ColToRGB(6), settings::ColToRGB(104));
  // 26 maps to 117, one past the last table entry, so a mapped colour can still come out as 0.
  EXPECT_EQ(settings::ColToRGB(settings::MapCol(d, 26)), 0);
}

// --- saving ------------------------------------------------------------------

namespace {

const std::string kBom = "\xEF\xBB\xBF";

// EXPECT_TRUE is used because the fatal ASSERT form needs a function returning void. After a
// failed save the read still runs, and the caller's comparison reports the result.
std::string SaveAndRead(TJGdata& d, const testsupport::TempDir& dir) {
  const std::u16string fn = dir.file16("JWC_TEMP.TXT");
  EXPECT_TRUE(d.SaveTempFile(fn));
  return testsupport::ReadBytes(dir.file("JWC_TEMP.TXT"));
}

}  // namespace

// hq is put into the file alone. The buffer must stay empty, or lines sent later would follow an
// hq.
TEST(SaveTempFile, EmptyBufferWritesHq) {
  for (const bool utf8 : {false, true}) {
    SCOPED_TRACE(utf8 ? "UTF-8" : "ANSI");
    testsupport::TempDir dir;
    TJGdata d;
    d.MojiCode = utf8;
    EXPECT_EQ(SaveAndRead(d, dir), (utf8 ? kBom : "") + "hq\r\n");
    EXPECT_EQ(d.t_MemN, 0);
  }
}

TEST(SaveTempFile, AfterStopWritesHq) {
  testsupport::TempDir dir;
  TJGdata d;
  d.S_Init();
  d.SendMem(u"hd");
  d.S_Col(3, 0);
  d.StopJwwGaibu();
  EXPECT_EQ(SaveAndRead(d, dir), "hq\r\n");
}

// Every line ends in CR LF, including the last. The empty fourth line therefore appears as a bare
// pair at the end, and the byte order mark is written for UTF-8 alone.
TEST(SaveTempFile, BothEncodings) {
  const std::u16string lines[] = {u"hd", u"cn\"$<ＭＳ ゴシック>", u"ch 1 2 3 4 \"ア한", u""};
  const struct {
    bool utf8;
    std::string want;
  } rows[] = {
      {true, kBom + "hd\r\ncn\"$<\xEF\xBC\xAD\xEF\xBC\xB3 "
                    "\xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF>\r\n"
                    "ch 1 2 3 4 \"\xE3\x82\xA2\xED\x95\x9C\r\n\r\n"},
      // CP932: full-width Latin in row 82, katakana in row 83; Hangul has no
      // code and becomes '?'.
      {false,
       "hd\r\ncn\"$<\x82\x6C\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4E>\r\n"
       "ch 1 2 3 4 \"\x83\x41?\r\n\r\n"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.utf8 ? "UTF-8" : "ANSI");
    testsupport::TempDir dir;
    TJGdata d;
    d.MojiCode = r.utf8;
    for (const auto& l : lines) d.SendMem(l);
    EXPECT_EQ(SaveAndRead(d, dir), r.want);
  }
}

// 1001 lines make the buffer grow to 2000 entries. The 999 spare ones are empty strings and would
// show up as blank lines if saving went by the size instead of the count.
TEST(SaveTempFile, ThousandAndOneLinesWholeAndInOrder) {
  testsupport::TempDir dir;
  TJGdata d;
  std::string want;
  for (int i = 0; i < 1001; ++i) {
    const std::string line = std::to_string(i) + " " + std::to_string(i * 7);
    d.SendMem(testsupport::FromUtf8(line));
    want += line + "\r\n";
  }
  EXPECT_EQ(SaveAndRead(d, dir), want);
}

// The old file is far longer than the new text, so any part left after overwriting would show. The
// second save gives the same bytes because saving does not use up the buffer.
TEST(SaveTempFile, ReplacesOldContentAndLeavesBufferAlone) {
  testsupport::TempDir dir;
  testsupport::WriteBytes(dir.file("JWC_TEMP.TXT"), std::string(5000, 'x') + "\r\nold\r\n");
  TJGdata d;
  d.SendMem(u"hd");
  d.SendMem(u"1 2 3 4");
  EXPECT_EQ(SaveAndRead(d, dir), "hd\r\n1 2 3 4\r\n");
  EXPECT_EQ(Out(d), (Lines{"hd", "1 2 3 4"}));
  EXPECT_EQ(SaveAndRead(d, dir), "hd\r\n1 2 3 4\r\n");
}

// Failure is reported by the return value. The directory at the target path is not replaced, and
// the lines stay in the buffer so that the caller can save them elsewhere.
TEST(SaveTempFile, PathIsADirectory) {
  testsupport::TempDir dir;
  const std::filesystem::path target = dir.file("JWC_TEMP.TXT");
  std::filesystem::create_directory(target);
  TJGdata d;
  d.SendMem(u"hd");
  EXPECT_FALSE(d.SaveTempFile(dir.file16("JWC_TEMP.TXT")));
  EXPECT_TRUE(std::filesystem::is_directory(target));
  EXPECT_EQ(Out(d), (Lines{"hd"}));
}

// A missing parent directory is a failure, not something to create on the way.
TEST(SaveTempFile, MissingDirectoryCreatesNothing) {
  testsupport::TempDir dir;
  TJGdata d;
  d.SendMem(u"hd");
  EXPECT_FALSE(d.SaveTempFile(dir.file16("no-such-dir/JWC_TEMP.TXT")));
  EXPECT_FALSE(std::filesystem::exists(dir.file("no-such-dir")));
}
