// The data object: defaults, block growth, the entity index, reset.
#include <gtest/gtest.h>

#include <linecolor/exchange/JwwGaibu.h>
#include "tests/Probe.h"
#include "tests/support/Records.h"

using P = TJGdataProbe;

// Checks a freshly constructed object, with no DataInit call in between, so the constructor alone
// must bring about these values. The loops over Mojisyu and RGB start at index 1, the first number
// in use there.
TEST(DataObject, DefaultsAfterCreate) {
  TJGdata d;
  EXPECT_EQ(d.EntN, 0);
  EXPECT_EQ(d.EntLineN + d.EntCircN + d.EntArcN + d.EntTextN + d.EntPntN + d.EntMarkN + d.EntDimN +
                d.EntBlkN + d.EntSld2N + d.EntSld3N + d.EntSld4N + d.EntSldCN + d.EntSldEN +
                d.EntSldON + d.EntSldGN,
            0);
  EXPECT_EQ(d.t_MemN, 0);
  EXPECT_EQ(d.t_PLineN, 0);
  EXPECT_FALSE(d.MojiCode);
  EXPECT_EQ(d.Jikukaku, 0.0);
  EXPECT_TRUE(d.ZumenFile.empty());
  EXPECT_EQ(d.ZumenXsize, 1189.0);
  EXPECT_EQ(d.ZumenYsize, 841.0);
  for (double s : d.LGrpScale) EXPECT_EQ(s, 1.0);
  for (int k = 1; k <= 10; ++k) EXPECT_EQ(d.Mojisyu[k], (TJwwMojisyu{3.0, 3.0, 0.0, 2})) << k;
  for (int k = 1; k <= 356; ++k) EXPECT_EQ(d.RGB[k], 0);
  EXPECT_EQ(P::W(d).Font, u"<ＭＳ ゴシック>");
  EXPECT_TRUE(d.CurFont.empty());
  EXPECT_EQ(d.CurLGrp, 0);
  EXPECT_EQ(d.CurCol, 1);
  EXPECT_EQ(d.CurLtp, 1);
  EXPECT_EQ(d.CurMjs, 1);
  EXPECT_EQ(d.CurMjsW, 2.0);
  EXPECT_EQ(d.CurMjsC, 1);
  // The size is asserted, not just expected: the loop below would pass on an empty array without
  // checking a single name.
  ASSERT_EQ(d.LayName.size(), 256u);
  for (const auto& n : d.LayName) EXPECT_TRUE(n.empty());
  EXPECT_EQ(d.LayStat.size(), 256u);
  EXPECT_EQ(d.LGrpName.size(), 16u);
  EXPECT_EQ(d.LGrpStat.size(), 16u);
  // Stops the test here if the array is short, since the next line reads element 1.
  ASSERT_EQ(d.IPoints.size(), 100u);
  EXPECT_FALSE(d.IPoints[1].flg);
  EXPECT_FALSE(d.WidF);
  TJwwEntLine sun;  // the dimension line before any was read: (0, 0) to (1, 0)
  sun.att.Col = 1;
  sun.att.Ltp = 1;
  sun.x2 = 1.0;
  EXPECT_EQ(d.EntSunLine, sun);
  EXPECT_TRUE(P::O(d).ForceLGrp && P::O(d).ForceSCol && P::O(d).ForceMjs);
  EXPECT_EQ(P::W(d).PtCol, 1);
  EXPECT_EQ(P::W(d).SlCol, 0);
}

TEST(DataObject, GetWAttrRightAfterCreate) {
  TJGdata d;
  // The nines differ from the expected result in each field, so a field that GetWAttr failed to
  // write would show.
  TJwwEntAttr at{9, 9, 9, 9, 9, 9, 9};
  GetWAttr(d, at);
  EXPECT_EQ(at, (TJwwEntAttr{0, 0, 0, 1, 1, 0, 0}));
}

TEST(DataObject, CopyEntAttrCopiesAllSeven) {
  TJGdata d;
  TJwwEntAttr a1;
  // Seven different values, so that two fields copied crosswise are noticed as well as one left
  // out.
  d.CopyEntAttr(a1, TJwwEntAttr{1, 2, 3, 4, 5, 6, 7});
  EXPECT_EQ(a1, (TJwwEntAttr{1, 2, 3, 4, 5, 6, 7}));
}

TEST(DataObject, BlockGrowthOfArraysAndIndex) {
  TJGdata d;
  struct Row {
    int appended;
    size_t length;
  };
  // Totals, not steps: done carries over from row to row, so the third row appends one line only.
  // That line is the 1001st, and takes both arrays from 1000 to 2000 elements.
  const Row rows[] = {{1, 1000}, {1000, 1000}, {1001, 2000}, {2000, 2000}, {2001, 3000}};
  int done = 0;
  for (const Row& r : rows) {
    while (done < r.appended) {
      P::AppendEnt(d, KIND_LINE, d.EntLine, d.EntLineN);
      ++done;
    }
    EXPECT_EQ(d.EntLineN, r.appended);
    EXPECT_EQ(d.EntLine.size(), r.length) << "after " << r.appended;
    EXPECT_EQ(d.EntN, r.appended);
    EXPECT_EQ(d.EntNo.size(), r.length) << "after " << r.appended;
  }
  // Elements beyond the count stay zero.
  EXPECT_EQ(d.EntLine[2001].x2, 0.0);
  // The 2001 lines fill elements 0 to 2000, so this is the last spare one. An appended line would
  // have colour 1 from the running state; 0 shows that growth alone does not fill in attributes.
  EXPECT_EQ(d.EntLine[2999].att.Col, 0);
}

TEST(DataObject, AppendFillsAttrFromRunningStateAndIndexKeepsOrder) {
  TJGdata d;
  P::W(d).Col = 7;
  P::W(d).Attr = 5;
  // The new element is filled through the returned reference before anything else is appended,
  // because growth of the array may move its elements.
  auto& l0 = P::AppendEnt(d, KIND_LINE, d.EntLine, d.EntLineN);
  l0.x2 = 3;
  P::AppendEnt(d, KIND_CIRC, d.EntCirc, d.EntCircN);
  P::AppendEnt(d, KIND_LINE, d.EntLine, d.EntLineN);
  ASSERT_EQ(d.EntN, 3);
  EXPECT_EQ(d.EntNo[0], (TJwwEntNo{KIND_LINE, 0}));
  EXPECT_EQ(d.EntNo[1], (TJwwEntNo{KIND_CIRC, 0}));
  EXPECT_EQ(d.EntNo[2], (TJwwEntNo{KIND_LINE, 1}));
  // The running attributes, as GetWAttr gives them: colour 7, marks 5.
  const TJwwEntAttr att{0, 0, 0, 7, 1, 0, 5};
  EXPECT_EQ(d.EntLine[0], (TJwwEntLine{att, 0, 0, 0, 3, 0}));
  EXPECT_EQ(d.EntCirc[0], (TJwwEntCircle{att, 0, 0, 0}));
}

TEST(DataObject, DataInitEmptiesModelButKeepsRGB) {
  TJGdata d;
  // The first and last colour in use, so that a reset of either end of the table is seen.
  d.RGB[1] = 123;
  d.RGB[356] = 456;
  d.ZumenXsize = 5;
  d.Mojisyu[3].C = 9;
  d.LayName[37] = u"Wall";
  d.CurCol = 4;
  P::W(d).Col = 8;
  P::O(d).ForceCol = false;
  P::AppendEnt(d, KIND_TEXT, d.EntText, d.EntTextN);
  // Storage and count are both set, since DataInit has to clear the two together.
  d.t_Mem.assign(1000, u"x");
  d.t_MemN = 1;
  d.DataInit();
  EXPECT_EQ(d.RGB[1], 123);
  EXPECT_EQ(d.RGB[356], 456);
  EXPECT_EQ(d.ZumenXsize, 1189.0);
  EXPECT_EQ(d.Mojisyu[3].C, 2);
  EXPECT_TRUE(d.LayName[37].empty());
  EXPECT_EQ(d.CurCol, 1);
  EXPECT_EQ(P::W(d).Col, 1);
  EXPECT_TRUE(P::O(d).ForceCol);
  EXPECT_EQ(d.EntN, 0);
  EXPECT_EQ(d.EntTextN, 0);
  EXPECT_TRUE(d.EntText.empty());
  EXPECT_TRUE(d.EntNo.empty());
  EXPECT_EQ(d.t_MemN, 0);
  EXPECT_TRUE(d.t_Mem.empty());
}

// A text type comes with its sizes and colour, or (type 0) keeps the text's
// own; a number that is no type changes nothing.
TEST(DataObject, SetTextTypeKeepsTypeSizesAndColourTogether) {
  TJGdata d;
  d.Mojisyu[4] = {5.0, 6.0, 0.5, 7};
  struct Row {
    int32_t cn;
    bool taken;
    TJwwEntText after;  // from the text below
  };
  TJwwEntText text;
  text.cn = 2;
  text.mw = 1;
  text.mh = 1.5;
  text.md = 0.25;
  text.att.Col = 3;
  // Starts from a copy of text, so the comparison with a row also shows that SetTextType leaves
  // the other fields alone.
  const auto with = [&](int32_t cn, double w, double h, double dd, int32_t col) {
    TJwwEntText t = text;
    t.cn = cn;
    t.mw = w;
    t.mh = h;
    t.md = dd;
    t.att.Col = col;
    return t;
  };
  // Type 4 was set above and type 1 still has the defaults; 11 and -1 lie just outside the
  // accepted numbers 0 to 10.
  const Row rows[] = {
      {4, true, with(4, 5.0, 6.0, 0.5, 7)},
      {1, true, with(1, 3.0, 3.0, 0.0, 2)},
      {0, true, with(0, 1, 1.5, 0.25, 3)},
      {11, false, text},
      {-1, false, text},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.cn);
    // A fresh copy for each row, as SetTextType changes its argument in place.
    TJwwEntText t = text;
    EXPECT_EQ(d.SetTextType(t, r.cn), r.taken);
    EXPECT_EQ(t, r.after);
  }
}
