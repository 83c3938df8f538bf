// Reading the exchange file: tokens, the ordered line rules, header,
// attribute and entity lines, and loading files in their encodings.
#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cmath>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <linecolor/exchange/JwwGaibu.h>
#include <linecolor/exchange/JwwKinds.h>
#include <linecolor/fields/MyFunc.h>
#include "fields/TextPieces.h"
#include "tests/Probe.h"
#include "tests/support/FailingAlloc.h"
#include "tests/support/Records.h"
#include "tests/support/Support.h"

namespace {

using P = TJGdataProbe;
using Lines = std::vector<std::u16string>;

// The lines go into one model in order, so what one line sets (running layer, open polyline,
// dimension in progress) is still there for the next. A case that needs an untouched state has to
// start from a new TJGdata.
void Read(TJGdata& d, const Lines& lines) {
  for (const std::u16string& l : lines) P::ReadLine(d, l);
}

// Copies each char into one char16_t without decoding. That is right only for ASCII; a byte of a
// longer UTF-8 sequence would become a unit of its own.
std::u16string Ascii(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// "word v(1) v(2) ... v(count)" with v(k) = k * step.
std::u16string Numbered(const std::u16string& word, int count, double step) {
  // Numbered(u"hs", 3, 0.5) gives "hs 0.5 1 1.5": one blank before each value and none at the end.
  // A final blank would open one more counted token and spoil the count under test.
  std::u16string s = word;
  for (int k = 1; k <= count; ++k) {
    char buf[64];
    // The fixed form keeps an exponent out of the text, and a whole product comes out without a
    // decimal point: 4.0 is written "4". The hcc and hrgb cases need that, because an integer
    // field reads a value with a point as 0.
    const auto r = std::to_chars(buf, buf + sizeof buf, k * step, std::chars_format::fixed);
    s += u' ';
    // to_chars writes no terminating zero, so the length has to come from r.ptr, one past the last
    // character written.
    s += Ascii(std::string(buf, r.ptr));
  }
  return s;
}

using Kinds = std::vector<std::pair<int32_t, int32_t>>;

// Each pair is the kind code and the position within the array of that kind, in the order of
// reading. Line, circle, line gives {1,0}, {2,0}, {1,1}: the second line is entry 1 of EntLine,
// although it is the third entity.
Kinds IndexOf(const TJGdata& d) {
  Kinds out;
  for (int32_t i = 0; i < d.EntN; ++i) out.emplace_back(d.EntNo[i].yn, d.EntNo[i].no);
  return out;
}

// The comparison is exact, with no tolerance. The four checks do not stop the test, so one wrong
// line shows all its wrong coordinates at once. The caller makes sure that the line exists.
void ExpectLine(const TJwwEntLine& l, double x1, double y1, double x2, double y2) {
  EXPECT_EQ(l.x1, x1);
  EXPECT_EQ(l.y1, y1);
  EXPECT_EQ(l.x2, x2);
  EXPECT_EQ(l.y2, y2);
}

// Everything a line could change, flattened, so that "no effect" can be
// checked as a whole.
struct TSnapshot {
  // Flags and 32-bit integers are stored as double, which holds them exactly, so one vector can
  // carry numbers of different types. The position in the vector is the only clue to the field
  // when a comparison fails.
  std::vector<double> nums;
  std::vector<std::u16string> texts;
  // Compares both vectors element by element. A NaN in nums would make a snapshot differ even from
  // itself, so the fields taken here must hold ordinary numbers.
  bool operator==(const TSnapshot&) const = default;
};

// Of the entities only the total EntN is taken, not their contents or the counts of single kinds;
// tests that need those compare them separately. A field added to the model is not watched until
// it is added here too.
TSnapshot Snap(TJGdata& d) {
  TSnapshot s;
  auto& v = s.nums;
  v.insert(v.end(), {d.Jikukaku,       d.ZumenXsize,      d.ZumenYsize,      d.AreaX1,
                     d.AreaY1,         d.AreaX2,          d.AreaY2,          double(d.Zusun),
                     double(d.WidF),   double(d.CurLGrp), double(d.CurLay),  double(d.CurCol),
                     double(d.CurLtp), double(d.CurWid),  double(d.CurMjs),  d.CurMjsW,
                     d.CurMjsH,        d.CurMjsD,         double(d.CurMjsC), double(d.IPointN),
                     double(d.EntN),   double(d.MojiCode)});
  v.insert(v.end(), d.LGrpScale.begin(), d.LGrpScale.end());
  for (const TJwwMojisyu& m : d.Mojisyu) v.insert(v.end(), {m.W, m.H, m.D, double(m.C)});
  v.insert(v.end(), d.RGB.begin(), d.RGB.end());
  v.insert(v.end(), d.LGrpStat.begin(), d.LGrpStat.end());
  v.insert(v.end(), d.LayStat.begin(), d.LayStat.end());
  for (const TJwwIndPoint& p : d.IPoints)
    v.insert(v.end(), {double(p.flg), p.x, p.y, double(p.sta)});
  // The line kept for a dimension is no entity, so a change to it would not show in EntN. It is
  // therefore taken field by field.
  const TJwwEntLine& sun = d.EntSunLine;
  v.insert(v.end(), {double(sun.att.IPNo), double(sun.att.LGrp), double(sun.att.Lay),
                     double(sun.att.Col), double(sun.att.Ltp), double(sun.att.Wid),
                     double(sun.att.Attr), double(sun.CrvNo), sun.x1, sun.y1, sun.x2, sun.y2});
  // These values outlive the line that sets them. Without them a line could seem to change nothing
  // and still alter how later lines are read, for instance by using up a First flag or by closing
  // a polyline group.
  v.insert(v.end(), {double(P::R(d).FirstLGrp),
                     double(P::R(d).FirstLay),
                     double(P::R(d).FirstCol),
                     double(P::R(d).FirstLtp),
                     double(P::R(d).FirstWid),
                     double(P::R(d).FirstMjs),
                     double(P::W(d).IPNo),
                     double(P::W(d).LGrp),
                     double(P::W(d).Lay),
                     double(P::W(d).Col),
                     double(P::W(d).Ltp),
                     double(P::W(d).Wid),
                     double(P::W(d).Mjs),
                     P::W(d).MjsW,
                     P::W(d).MjsH,
                     P::W(d).MjsD,
                     double(P::W(d).MjsC),
                     double(P::W(d).Mbs),
                     double(P::W(d).Attr),
                     double(P::R(d).CrvNo),
                     double(P::R(d).CrvFl),
                     double(P::R(d).DimFl),
                     double(P::W(d).PtCol),
                     double(P::W(d).SlCol)});
  s.texts = {d.ZumenFile, d.CurFont, P::W(d).Font};
  s.texts.insert(s.texts.end(), d.LGrpName.begin(), d.LGrpName.end());
  s.texts.insert(s.texts.end(), d.LayName.begin(), d.LayName.end());
  return s;
}

// A table row: lines read into a fresh model, then facts about the model.
struct TCase {
  const char* label;
  Lines lines;
  std::function<void(TJGdata&)> expect;
};

// Each case gets a model of its own, so its lines have to set up all they need and nothing leaks
// from one row into the next. The label goes into the trace, because the checks sit in lambdas
// shared by one failure location style.
void RunCases(const std::vector<TCase>& cases) {
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.label);
    TJGdata d;
    Read(d, c.lines);
    c.expect(d);
  }
}

// ---------------------------------------------------------------- tokens

struct TTokCase {
  const char* label;
  std::u16string line;
  Lines tokens;  // n is their number
};

// Runs of blanks and tabs separate tokens, and leading ones are skipped. A separator at the end
// still opens an empty token that counts: "ci 1 2 3 " has n = 5, not 4, which later decides
// whether the line is a circle. A line with nothing but separators has one empty token, as the
// empty line has.
TEST(Tokens, LinesCutIntoTokens) {
  // Built from its number, because a string literal cannot name a single surrogate with a
  // universal character name.
  const std::u16string lone_high(1, char16_t(0xD800));
  const std::vector<TTokCase> cases = {
      {"plain", u"ci 1 2 3", {u"ci", u"1", u"2", u"3"}},
      {"final blank opens a counted slot", u"ci 1 2 3 ", {u"ci", u"1", u"2", u"3", u""}},
      {"leading and repeated blanks", u"  hk   2.5", {u"hk", u"2.5"}},
      {"tab separates", u"hk\t2.5", {u"hk", u"2.5"}},
      {"leading tab", u"\tci 1", {u"ci", u"1"}},
      {"blank tab blank is one separator; final tab counts", u"hk \t 2.5\t", {u"hk", u"2.5", u""}},
      {"quote ends the leading part and is dropped",
       u"cv 0 0 1 0 \"a b",
       {u"cv", u"0", u"0", u"1", u"0", u"a b"}},
      {"after the quote: tab dropped, blanks, quotes and = kept",
       u"cv 0 0 1 0 \"a\tb \"c=d ",
       {u"cv", u"0", u"0", u"1", u"0", u"ab \"c=d "}},
      {"= stays and ends the leading part",
       u"file=C:\\My Dir\\a b.svd",
       {u"file=C:\\My Dir\\a b.svd"}},
      {"= inside the word", u"a=b c", {u"a=b c"}},
      {"= in a later token", u"a b=c d", {u"a", u"b=c d"}},
      {"quote first", u"\"abc def", {u"abc def"}},
      {"quote inside the word", u"ab\"cd ef", {u"abcd ef"}},
      {"quote after a separator leaves an empty slot", u"x \"", {u"x", u""}},
      {"control characters in the leading part are dropped, not separators",
       u"h\x01k\x1f 2",
       {u"hk", u"2"}},
      {"ideographic space is no separator", u"a\u3000b c", {u"a\u3000b", u"c"}},
      {"half-width katakana are ordinary", u"ｱｲ ｳ", {u"ｱｲ", u"ｳ"}},
      {"DEL is ordinary", u"a\x7f b", {u"a\x7f", u"b"}},
      {"surrogate pair in a string",
       u"ch 0 0 1 0 \"\U0001F600x",
       {u"ch", u"0", u"0", u"1", u"0", u"\U0001F600x"}},
      {"surrogate pair as a token", u"\U0001F600 1", {u"\U0001F600", u"1"}},
      {"lone high surrogate kept", lone_high + u" 1", {lone_high, u"1"}},
      {"empty line", u"", {u""}},
      {"blanks and tabs only", u"  \t ", {u""}},
      {"one double quote", u"\"", {u""}},
      {"two blanks inside a name collapse", u"lynWall  East", {u"lynWall", u"East"}},
  };
  for (const TTokCase& c : cases) {
    SCOPED_TRACE(c.label);
    TJGdata d;
    TJwwTokens t;
    TJGdataProbe::ReadLine(d, c.line, t);
    // Stops here on a wrong count, since the comparisons below would then only repeat the same
    // failure slot by slot.
    ASSERT_EQ(t.n, static_cast<int32_t>(c.tokens.size()));
    for (size_t k = 0; k < c.tokens.size(); ++k) EXPECT_EQ(t.slot[k], c.tokens[k]) << k;
    // The three slots after the last token must be empty too, so that a rule looking past n finds
    // no leftover text.
    for (size_t k = c.tokens.size(); k < c.tokens.size() + 3; ++k)
      EXPECT_TRUE(t.slot[k].empty()) << k;
  }
}

// The token record is reused on purpose. The first line fills slots 0 to 5 and the second only
// slot 0, so slots 1 to 5 must have been emptied in between; 6 and 7 were never filled.
TEST(Tokens, NothingOfOneLineReachesTheNext) {
  TJGdata d;
  TJwwTokens t;
  TJGdataProbe::ReadLine(d, u"a b c d e f", t);
  TJGdataProbe::ReadLine(d, u"x", t);
  ASSERT_EQ(t.n, 1);
  EXPECT_EQ(t.slot[0], u"x");
  for (size_t k = 1; k < 8; ++k) EXPECT_TRUE(t.slot[k].empty()) << k;
}

// More tokens than the 400 slots: the first 400 are kept exactly and n is
// 400; nothing is written beyond the slots.
TEST(Tokens, MoreThan400TokensKeepTheFirst400) {
  struct Row {
    int tokens;
    bool final_blank;
    int32_t n;
    // The text expected in the last of the 400 slots, which shows whether the cut falls exactly
    // there.
    std::u16string slot399;
  };
  // With 400 tokens and a final blank the empty token would be number 401 and is dropped. With 399
  // and a final blank it takes the last slot, so n is 400. Without the blank that slot is just as
  // empty, and only n = 399 tells the two apart.
  const Row rows[] = {
      {500, false, 400, u"t399"},
      {400, true, 400, u"t399"},
      {399, true, 400, u""},
      {399, false, 399, u""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.tokens);
    std::u16string line;
    // Every token carries its own number, so a token lost or shifted by one place shows in slots
    // 398 and 399.
    for (int k = 0; k < r.tokens; ++k) line += (k ? u" t" : u"t") + Ascii(std::to_string(k));
    if (r.final_blank) line += u' ';
    TJGdata d;
    TJwwTokens t;
    TJGdataProbe::ReadLine(d, line, t);
    EXPECT_EQ(t.n, r.n);
    EXPECT_EQ(t.slot[0], u"t0");
    EXPECT_EQ(t.slot[398], u"t398");
    EXPECT_EQ(t.slot[399], r.slot399);
    EXPECT_EQ(d.EntN, 0);
    // The next line starts from clean slots.
    TJGdataProbe::ReadLine(d, u"hk 1.5", t);
    EXPECT_EQ(t.n, 2);
    EXPECT_TRUE(t.slot[2].empty());
    EXPECT_TRUE(t.slot[399].empty());
    EXPECT_EQ(d.Jikukaku, 1.5);
  }
}

// ------------------------------------------------------- lines of no effect

TEST(Rules, LinesThatChangeNothing) {
  // The rows are near misses: wrong case, unknown words, one value too few or too many. None of
  // them has exactly four tokens, because such a line can fall through to the coordinate line and
  // add an entity, as "hn 1 2 3" does in the header tests.
  const Lines lines = {
      u"",
      u"   ",
      u"\t",
      u"\"",
      u"HK 2.5",
      u"hk",
      u"hs 1 2",
      u"hzs 1",
      u"hn 1 2",
      u"foo",
      u"foo bar",
      u"1 2 3",
      u"1 2 3 4 5",
      u"ci 0 0 5 ",
      u"ci 1 2 3 4 5",
      u"ci 1 2 3 4 5 6",
      u"ch 1 2 3 4",
      u"pt 1 2 3 4",
      u"pt 1",
      u"BL 1 2",
      u"sl 1 2 3 4 5",
      u"sl 1 2 3 4 5 6 7",
      u"sc 1 2 3 4 5 6 7",
      u"so 1 2",
      u"Z1",
      u"z6",
      u"hp3 1",
      u"hp0 1 1",
      u"hp100 1 1",
      u"hrgb 1 2 3 4 5 6 7",
      u"PL",
      u"MSG",
  };
  for (const std::u16string& line : lines) {
    SCOPED_TRACE(testsupport::ToUtf8(line));
    TJGdata d;
    // Taken from the same model before the line, so the test does not need to know the start
    // values and stays right when a default changes.
    const TSnapshot before = Snap(d);
    P::ReadLine(d, line);
    const TSnapshot after = Snap(d);
    EXPECT_EQ(after.nums, before.nums);
    EXPECT_EQ(after.texts, before.texts);
  }
}

// ------------------------------------------------------------ header lines

TEST(Header, SingleValueLinesAndTheirCounts) {
  // Header lines ask for a least number of tokens, not an exact one: "hk 2.5 " has three tokens
  // and is still read. A value that is no number reads as 0 and replaces what was there, while a
  // line that is too short leaves the old values alone.
  RunCases({
      {"hk", {u"hk 2.5"}, [](TJGdata& d) { EXPECT_EQ(d.Jikukaku, 2.5); }},
      {"hk with extra blanks", {u"  hk   2.5"}, [](TJGdata& d) { EXPECT_EQ(d.Jikukaku, 2.5); }},
      {"hk with a final blank", {u"hk 2.5 "}, [](TJGdata& d) { EXPECT_EQ(d.Jikukaku, 2.5); }},
      {"hk with a tab", {u"hk\t2.5"}, [](TJGdata& d) { EXPECT_EQ(d.Jikukaku, 2.5); }},
      {"hk with a word reads 0",
       {u"hk 1", u"hk x"},
       [](TJGdata& d) { EXPECT_EQ(d.Jikukaku, 0.0); }},
      {"later hk wins", {u"hk 1", u"hk -30"}, [](TJGdata& d) { EXPECT_EQ(d.Jikukaku, -30.0); }},
      {"hzs",
       {u"hzs 420 297"},
       [](TJGdata& d) {
         EXPECT_EQ(d.ZumenXsize, 420.0);
         EXPECT_EQ(d.ZumenYsize, 297.0);
       }},
      {"hzs one short",
       {u"hzs 420"},
       [](TJGdata& d) {
         // 1189 and 841 are what a fresh model holds. The single value 420 must not get into the
         // width on its own.
         EXPECT_EQ(d.ZumenXsize, 1189.0);
         EXPECT_EQ(d.ZumenYsize, 841.0);
       }},
      {"hn",
       {u"hn 1 2 3 4"},
       [](TJGdata& d) {
         EXPECT_EQ(d.AreaX1, 1.0);
         EXPECT_EQ(d.AreaY1, 2.0);
         EXPECT_EQ(d.AreaX2, 3.0);
         EXPECT_EQ(d.AreaY2, 4.0);
         // A line read by the hn rule must not also be taken as an entity.
         EXPECT_EQ(d.EntN, 0);
       }},
      {"hn one short is a coordinate line",
       {u"hn 1 2 3"},
       [](TJGdata& d) {
         // With one value missing the hn rule does not apply, and the line has the four tokens of
         // a coordinate line. The word "hn" reads as 0 and becomes x1. The sum is enough to check
         // the area, since 1, 2 and 3 cannot cancel out.
         EXPECT_EQ(d.AreaX1 + d.AreaY1 + d.AreaX2 + d.AreaY2, 0.0);
         ASSERT_EQ(d.EntLineN, 1);
         ExpectLine(d.EntLine[0], 0, 1, 2, 3);
       }},
      {"bz", {u"bz 0"}, [](TJGdata& d) { EXPECT_TRUE(d.Zusun); }},
      {"bz alone", {u"bz"}, [](TJGdata& d) { EXPECT_TRUE(d.Zusun); }},
      {"file= with a blank in the path",
       {u"file=C:\\図面\\my plan.svd"},
       [](TJGdata& d) { EXPECT_EQ(d.ZumenFile, u"C:\\図面\\my plan.svd"); }},
      {"file= inside the word: the first five units go",
       {u"xfile=abc"},
       [](TJGdata& d) { EXPECT_EQ(d.ZumenFile, u"=abc"); }},
      {"file= in a text string stays text",
       {u"ch 0 0 1 1 \"file=x"},
       [](TJGdata& d) {
         // The text rule takes this line. "file=" counts here only as part of the string after the
         // quote and must not reach the drawing's file name.
         EXPECT_TRUE(d.ZumenFile.empty());
         ASSERT_EQ(d.EntTextN, 1);
         EXPECT_EQ(d.EntText[0].st, u"file=x");
       }},
  });
}

// Sixteen values or none: with 15 all scales stay at 1.0 instead of the first 15 being set, and a
// 17th value is ignored. With the step 0.5 group 0 gets 0.5 and group 15 gets 8.
TEST(Header, LayerGroupScalesNeedSixteenValues) {
  for (int count : {16, 17, 15}) {
    SCOPED_TRACE(count);
    TJGdata d;
    P::ReadLine(d, Numbered(u"hs", count, 0.5));
    for (int g = 0; g < 16; ++g) EXPECT_EQ(d.LGrpScale[g], count >= 16 ? (g + 1) * 0.5 : 1.0) << g;
  }
}

TEST(Header, TextTypeTablesNeedTenValues) {
  struct Row {
    const char16_t* word;
    std::function<double(const TJwwMojisyu&)> get;
    // What the fresh model holds in entries 1 to 10, and so what must still be there after a line
    // with only nine values.
    double before;
  };
  const Row rows[] = {
      {u"hcw", [](const TJwwMojisyu& m) { return m.W; }, 3.0},
      {u"hch", [](const TJwwMojisyu& m) { return m.H; }, 3.0},
      {u"hcd", [](const TJwwMojisyu& m) { return m.D; }, 0.0},
      {u"hcc", [](const TJwwMojisyu& m) { return double(m.C); }, 2.0},
  };
  for (const Row& r : rows) {
    for (int count : {10, 11, 9}) {
      SCOPED_TRACE(testsupport::ToUtf8(r.word) + " " + std::to_string(count));
      TJGdata d;
      P::ReadLine(d, Numbered(r.word, count, 4.0));
      // The first value on the line belongs to entry 1, not 0. With the step 4 entry 3 must hold
      // 12, so a shift by one place shows as 8 or 16.
      for (int k = 1; k <= 10; ++k)
        EXPECT_EQ(r.get(d.Mojisyu[k]), count >= 10 ? k * 4.0 : r.before) << k;
    }
  }
  // Integers for C: a decimal point makes the value 0.
  TJGdata d;
  P::ReadLine(d, u"hcc 1 2 3 4 5 6 7 8 9 1.5");
  // The integer rule works value by value: the bad tenth entry becomes 0, while the nine before it
  // are kept and the line is not refused as a whole.
  EXPECT_EQ(d.Mojisyu[9].C, 9);
  EXPECT_EQ(d.Mojisyu[10].C, 0);
}

TEST(Header, RgbValues) {
  struct Row {
    int count;
    int last_set;  // RGB[k] = k for k <= last_set, untouched after
  };
  // Eight values are the least that count, so seven set nothing. Entry 356 is the last one
  // written. The row of 400 values makes 401 tokens, more than the slots hold, but still leaves
  // more than 356 values to offer.
  const Row rows[] = {{8, 8}, {7, 0}, {356, 356}, {400, 356}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.count);
    TJGdata d;
    // The value -1 does not occur on the line, so an entry that was not written can be told from
    // one that was. The fill has to come before the snapshot, because the table is part of it.
    d.RGB.fill(-1);
    const TSnapshot before = Snap(d);
    P::ReadLine(d, Numbered(u"hrgb", r.count, 1));
    for (int k = 1; k <= 356; ++k) EXPECT_EQ(d.RGB[k], k <= r.last_set ? k : -1) << k;
    // Nothing else changed, the fields beside RGB included (value 357 is
    // odd, so a stray write shows even in a neighbouring flag).
    d.RGB.fill(-1);
    EXPECT_TRUE(Snap(d) == before);
  }
}

TEST(Header, GroupAndLayerNames) {
  // Entry 37 is group 2, layer 5: 2 * 16 + 5. An unquoted name is put together from its tokens
  // with one blank between them, so "lynWall  East" gives "Wall East". "lgn Base" gives an empty
  // first part and then " Base", and "lgnA B " ends in a blank because of its empty last token.
  RunCases({
      {"layer name of the running group and layer",
       {u"lg2", u"ly5", u"lynWall  East"},
       [](TJGdata& d) { EXPECT_EQ(d.LayName[37], u"Wall East"); }},
      {"group name: bare word gives a leading blank",
       {u"lg2", u"lgn Base"},
       [](TJGdata& d) { EXPECT_EQ(d.LGrpName[2], u" Base"); }},
      {"final blank adds a blank",
       {u"lgnA B "},
       [](TJGdata& d) { EXPECT_EQ(d.LGrpName[0], u"A B "); }},
      {"quoted name keeps its blanks",
       {u"lgF", u"lyA", u"lyn\"Wall  East "},
       [](TJGdata& d) { EXPECT_EQ(d.LayName[15 * 16 + 10], u"Wall  East "); }},
      {"before any lg / ly: entry 0",
       {u"lgnG0", u"lynL0"},
       [](TJGdata& d) {
         EXPECT_EQ(d.LGrpName[0], u"G0");
         EXPECT_EQ(d.LayName[0], u"L0");
       }},
      {"name lines keep a polyline group open",
       {u"pl", u"lgnA", u"lynB", u"0 0 1 0"},
       [](TJGdata& d) {
         // The check on the count comes first because the next line reads EntLine[0]. The number 1
         // shows that the coordinate line still belongs to the group opened before the two name
         // lines.
         ASSERT_EQ(d.EntLineN, 1);
         EXPECT_EQ(d.EntLine[0].CrvNo, 1);
       }},
  });
}

// The running layer group and layer may have been set to anything before
// reading; a name or status line must then leave the tables alone.
TEST(Header, OutOfRangeRunningLayerWritesNothing) {
  struct Row {
    int32_t lgrp, lay;
  };
  // Group and layer have to be checked each on its own. Group 1 with layer 20 gives index 36,
  // which lies inside the table but belongs to group 2, layer 4. For 1000000000 the product with
  // 16 no longer fits in 32 bits.
  const Row rows[] = {{16, 0}, {-1, 0}, {0, 16}, {0, -1}, {1, 20}, {1000000000, 3}};
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.lgrp) + "/" + std::to_string(r.lay));
    TJGdata d;
    // Set directly, because lg and ly lines read a single hex digit and cannot give values outside
    // 0 to 15.
    P::W(d).LGrp = r.lgrp;
    P::W(d).Lay = r.lay;
    Read(d, {u"lgnX", u"lynY"});
    // A group name needs only a valid group. In the rows where just the layer is out of range,
    // "lgnX" must therefore still be stored.
    const bool group_ok = r.lgrp >= 0 && r.lgrp <= 15;
    for (int g = 0; g < 16; ++g)
      EXPECT_EQ(d.LGrpName[g], group_ok && g == r.lgrp ? u"X" : u"") << g;
    // A layer name needs both values in range, and each row breaks at least one of them, so no
    // entry may be written.
    for (const std::u16string& name : d.LayName) EXPECT_TRUE(name.empty());
    // A status line reads its layer from the line but the group is still
    // the running one.
    if (!group_ok) {
      P::ReadLine(d, u"ly3 7");
      EXPECT_EQ(P::W(d).Lay, 3);
      for (int32_t s : d.LayStat) EXPECT_EQ(s, 0);
    }
  }
}

// ------------------------------------------------------- attribute lines

struct TAttrRow {
  const char* label;
  Lines lines;
  std::function<int32_t(TJGdata&)> get;
  int32_t expected;
};

// The length of the value differs by word. lg, ly and cc take only the third unit, so "lg10" is
// group 1, while lc reads all that follows: "lc12" is 12 and "lc1x" is 0. A bare or unreadable
// value sets 0 and does not keep the old one; the first line of rows such as "lg3", "lg" is there
// to show that.
TEST(Attributes, ValuesReadFromTheLineWord) {
  const auto lgrp = [](TJGdata& d) { return P::W(d).LGrp; };
  const auto lay = [](TJGdata& d) { return P::W(d).Lay; };
  const auto col = [](TJGdata& d) { return P::W(d).Col; };
  const auto mbs = [](TJGdata& d) { return P::W(d).Mbs; };
  // The z lines set bits 1, 2, 4, 8 and 16. z1 and z3 give 1 + 4 = 5, and z2, z4 and z5 give 2 + 8
  // + 16 = 26. Setting z1 twice leaves 1, so the bits are combined and not added up. Colour 10
  // alone takes a second token as the solid colour.
  const std::vector<TAttrRow> rows = {
      {"lg hex upper", {u"lgA"}, lgrp, 10},
      {"lg hex lower", {u"lgf"}, lgrp, 15},
      {"lg only the third unit", {u"lg10"}, lgrp, 1},
      {"lg not hex", {u"lgZ"}, lgrp, 0},
      {"lg bare", {u"lg3", u"lg"}, lgrp, 0},
      {"ly hex", {u"lyb"}, lay, 11},
      {"ly not hex", {u"ly-"}, lay, 0},
      {"lc decimal", {u"lc12"}, col, 12},
      {"lc hex form", {u"lc$A"}, col, 10},
      {"lc negative", {u"lc-3"}, col, -3},
      {"lc bare", {u"lc"}, col, 0},
      {"lc not a number", {u"lc1x"}, col, 0},
      {"lt", {u"lt5"}, [](TJGdata& d) { return P::W(d).Ltp; }, 5},
      {"lw", {u"lw25"}, [](TJGdata& d) { return P::W(d).Wid; }, 25},
      {"pn", {u"pn6"}, [](TJGdata& d) { return P::W(d).PtCol; }, 6},
      {"cn", {u"cn7"}, [](TJGdata& d) { return P::W(d).Mjs; }, 7},
      {"cc digit", {u"cc5"}, mbs, 5},
      {"cc 8", {u"cc8"}, mbs, 8},
      {"cc 9 is out of range", {u"cc4", u"cc9"}, mbs, 0},
      {"cc only the third unit", {u"cc12"}, mbs, 1},
      {"cc not a digit", {u"cc4", u"ccx"}, mbs, 0},
      {"cc bare", {u"cc4", u"cc"}, mbs, 0},
      {"z1 and z3", {u"z1", u"z3"}, [](TJGdata& d) { return P::W(d).Attr; }, 5},
      {"z1 twice", {u"z1", u"z1"}, [](TJGdata& d) { return P::W(d).Attr; }, 1},
      {"z2 z4 z5 with a token",
       {u"z2 x", u"z4", u"z5"},
       [](TJGdata& d) { return P::W(d).Attr; },
       26},
      {"lg status", {u"lg3 7"}, [](TJGdata& d) { return d.LGrpStat[3]; }, 7},
      {"lg without status", {u"lg3"}, [](TJGdata& d) { return d.LGrpStat[3]; }, 0},
      {"ly status of the running group",
       {u"lg2", u"ly5 9"},
       [](TJGdata& d) { return d.LayStat[37]; },
       9},
      {"lc10 sets the solid colour", {u"lc10 255"}, [](TJGdata& d) { return P::W(d).SlCol; }, 255},
      {"lc10 hex solid colour", {u"lc10 $FF00"}, [](TJGdata& d) { return P::W(d).SlCol; }, 0xFF00},
      {"lc10 without a value keeps it",
       {u"lc10 255", u"lc10"},
       [](TJGdata& d) { return P::W(d).SlCol; },
       255},
      {"other colours leave the solid colour",
       {u"lc9 255"},
       [](TJGdata& d) { return P::W(d).SlCol; },
       0},
  };
  for (const TAttrRow& r : rows) {
    SCOPED_TRACE(r.label);
    TJGdata d;
    Read(d, r.lines);
    EXPECT_EQ(r.get(d), r.expected);
  }
}

// The first line of each kind also gives the current setting; later lines
// change only the running value.
TEST(Attributes, FirstValueGivesTheCurrentSetting) {
  // Each row follows one setting through two lines: the running value used for the next entities,
  // and the current setting reported for the file. The flag is what separates the two, as it lets
  // only the first line reach the current setting.
  struct Row {
    const char16_t* first;
    const char16_t* second;
    std::function<int32_t(TJGdata&)> running;
    std::function<int32_t(TJGdata&)> current;
    std::function<bool&(TJGdata&)> flag;
    int32_t after_first, after_second;
  };
  // The second value differs from the first in every row. If the current setting followed the
  // running one, after_first would no longer match.
  const Row rows[] = {
      {u"lg2", u"lg5", [](TJGdata& d) { return P::W(d).LGrp; },
       [](TJGdata& d) { return d.CurLGrp; }, [](TJGdata& d) -> bool& { return P::R(d).FirstLGrp; },
       2, 5},
      {u"ly3", u"lyF", [](TJGdata& d) { return P::W(d).Lay; }, [](TJGdata& d) { return d.CurLay; },
       [](TJGdata& d) -> bool& { return P::R(d).FirstLay; }, 3, 15},
      {u"lc5", u"lc7", [](TJGdata& d) { return P::W(d).Col; }, [](TJGdata& d) { return d.CurCol; },
       [](TJGdata& d) -> bool& { return P::R(d).FirstCol; }, 5, 7},
      {u"lt2", u"lt4", [](TJGdata& d) { return P::W(d).Ltp; }, [](TJGdata& d) { return d.CurLtp; },
       [](TJGdata& d) -> bool& { return P::R(d).FirstLtp; }, 2, 4},
      {u"lw1", u"lw3", [](TJGdata& d) { return P::W(d).Wid; }, [](TJGdata& d) { return d.CurWid; },
       [](TJGdata& d) -> bool& { return P::R(d).FirstWid; }, 1, 3},
      {u"cn3", u"cn5", [](TJGdata& d) { return P::W(d).Mjs; }, [](TJGdata& d) { return d.CurMjs; },
       [](TJGdata& d) -> bool& { return P::R(d).FirstMjs; }, 3, 5},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testsupport::ToUtf8(r.first));
    TJGdata d;
    P::ReadLine(d, r.first);
    EXPECT_EQ(r.running(d), r.after_first);
    EXPECT_EQ(r.current(d), r.after_first);
    // The flag is used up by the first line. If it stayed set, the next line would overwrite the
    // current setting.
    EXPECT_FALSE(r.flag(d));
    P::ReadLine(d, r.second);
    EXPECT_EQ(r.running(d), r.after_second);
    EXPECT_EQ(r.current(d), r.after_first);
  }
}

// Width 0 is a value like any other: WidF is true after the line although CurWid is 0. Code that
// wants to know whether a width was given must ask the flag, not the number.
TEST(Attributes, WidthLineSetsWidF) {
  TJGdata d;
  P::ReadLine(d, u"lw0");
  EXPECT_TRUE(d.WidF);
  EXPECT_EQ(d.CurWid, 0);
}

TEST(Attributes, TextTypeAndDirectSizes) {
  // Sizes are read only for type 0 and only when all four follow. The first cn line of a file
  // hands them on to the current setting as well; after that they change the running sizes alone.
  RunCases({
      {"first cn0 with sizes",
       {u"cn0 3 3 1 2"},
       [](TJGdata& d) {
         EXPECT_EQ(d.CurMjs, 0);
         EXPECT_EQ(d.CurMjsW, 3.0);
         EXPECT_EQ(d.CurMjsH, 3.0);
         EXPECT_EQ(d.CurMjsD, 1.0);
         EXPECT_EQ(d.CurMjsC, 2);
         EXPECT_EQ(P::W(d).MjsW, 3.0);
         EXPECT_EQ(P::W(d).MjsD, 1.0);
         EXPECT_EQ(P::W(d).MjsC, 2);
       }},
      {"cn0 with three values is still cn, sizes untouched",
       {u"cn0 3 3 1"},
       [](TJGdata& d) {
         EXPECT_EQ(P::W(d).Mjs, 0);
         EXPECT_EQ(d.CurMjs, 0);
         EXPECT_EQ(P::W(d).MjsW, 2.0);
         EXPECT_EQ(d.CurMjsW, 2.0);
         // The short line has still used up the first cn. A later cn line will not change CurMjs
         // any more.
         EXPECT_FALSE(P::R(d).FirstMjs);
         // "cn0 3 3 1" has four tokens, the count of a coordinate line, but the cn rule takes it
         // first and no line entity appears.
         EXPECT_EQ(d.EntN, 0);
       }},
      {"sizes of a type other than 0 are not read",
       {u"cn4 9 9 9 9"},
       [](TJGdata& d) {
         EXPECT_EQ(d.CurMjs, 4);
         EXPECT_EQ(P::W(d).MjsW, 2.0);
         EXPECT_EQ(d.CurMjsW, 2.0);
       }},
      {"a later cn0 sets only the running sizes",
       {u"cn3", u"cn0 4 5 6 7"},
       [](TJGdata& d) {
         EXPECT_EQ(d.CurMjs, 3);
         // The sizes of the fresh model stay in the current setting, because cn3 came first and
         // brought none.
         EXPECT_EQ(d.CurMjsW, 2.0);
         EXPECT_EQ(d.CurMjsC, 1);
         EXPECT_EQ(P::W(d).MjsW, 4.0);
         EXPECT_EQ(P::W(d).MjsH, 5.0);
         EXPECT_EQ(P::W(d).MjsD, 6.0);
         EXPECT_EQ(P::W(d).MjsC, 7);
       }},
  });
}

TEST(Attributes, Fonts) {
  struct Row {
    const char* label;
    Lines lines;
    std::u16string font, cur;
  };
  // An empty name clears the running font but does not count as the first one, so "cn$Arial" after
  // "cn$" still gives the current font, and Times changes only the running one. Without a quote
  // the name ends at the first blank, because only the first token is used.
  const std::vector<Row> rows = {
      {"name", {u"cn$Arial"}, u"Arial", u"Arial"},
      {"first non-empty name is current", {u"cn$", u"cn$Arial", u"cn$Times"}, u"Times", u"Arial"},
      {"empty name", {u"cn$"}, u"", u""},
      {"unquoted: up to the first blank", {u"cn$ＭＳ 明朝"}, u"ＭＳ", u"ＭＳ"},
      {"quoted: whole", {u"cn$\"ＭＳ 明朝"}, u"ＭＳ 明朝", u"ＭＳ 明朝"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.label);
    TJGdata d;
    Read(d, r.lines);
    EXPECT_EQ(P::W(d).Font, r.font);
    EXPECT_EQ(d.CurFont, r.cur);
    EXPECT_EQ(P::W(d).Mjs, 1);  // not taken as a "cn" line
  }
}

// Attribute lines do not end a dimension being built.
TEST(Attributes, LeaveADimensionGoing) {
  // Between msg and the cs line that completes a dimension, the file may still set layers,
  // colours, types and point numbers. If one of these lines ended the dimension, the cs line would
  // become an ordinary text. The same attribute lines do close a polyline group.
  for (const char16_t* line : {u"lg1", u"ly1", u"lc1", u"lt1", u"lw1", u"cn$A", u"cn1", u"cc1",
                               u"z1", u"pn1", u"msg", u"hp1 0 0", u"hhp1"}) {
    SCOPED_TRACE(testsupport::ToUtf8(line));
    TJGdata d;
    Read(d, {u"msg", line});
    EXPECT_TRUE(P::R(d).DimFl);
  }
}

// ---------------------------------------------------------- entity lines

struct TEntCase {
  const char* label;
  Lines lines;
  // The whole index expected after the lines, in order. An empty list says that no entity may have
  // been added.
  Kinds index;
  std::function<void(TJGdata&)> expect;
};

void RunEntCases(const std::vector<TEntCase>& cases) {
  for (const TEntCase& c : cases) {
    SCOPED_TRACE(c.label);
    TJGdata d;
    Read(d, c.lines);
    EXPECT_EQ(IndexOf(d), c.index);
    // Rows that are only about the token count pass nullptr; calling an empty std::function would
    // throw.
    if (c.expect) c.expect(d);
  }
}

// The attributes of an entity read before any attribute line: colour 1 and line type 1, all else
// 0. The order is point number, layer group, layer, colour, line type, width, bits.
const TJwwEntAttr kDefaultAttr{0, 0, 0, 1, 1, 0, 0};

// The word and the number of tokens together decide the kind. A circle needs exactly four tokens,
// so a final blank already spoils it, while an arc accepts eight or more. A text or point word
// with just four tokens matches no rule of its own and becomes a coordinate line whose x1 is 0,
// since the word is no number.
TEST(Entities, KindsAndTokenCounts) {
  RunEntCases({
      {"circle",
       {u"ci 0 0 5"},
       {{2, 0}},
       [](TJGdata& d) {
         // The radius is read into entry 0 of the circle array; the index {2, 0} checked before
         // has shown that this entry was added.
         EXPECT_EQ(d.EntCirc[0].cr, 5.0);
         EXPECT_EQ(d.EntCirc[0].att, kDefaultAttr);
       }},
      {"circle with a final blank", {u"ci 0 0 5 "}, {}, nullptr},
      {"arc",
       {u"ci 1 2 3 4 5 6 7"},
       {{3, 0}},
       [](TJGdata& d) {
         const TJwwEntArc& a = d.EntArc[0];
         EXPECT_EQ(a.cx, 1.0);
         EXPECT_EQ(a.cy, 2.0);
         EXPECT_EQ(a.cr, 3.0);
         EXPECT_EQ(a.sa, 4.0);
         EXPECT_EQ(a.ea, 5.0);
         EXPECT_EQ(a.he, 6.0);
         EXPECT_EQ(a.ka, 7.0);
       }},
      {"arc with more tokens", {u"ci 1 2 3 4 5 6 7 8"}, {{3, 0}}, nullptr},
      {"ci with five or six numbers", {u"ci 1 2 3 4 5", u"ci 1 2 3 4 5 6"}, {}, nullptr},
      {"text",
       {u"ch 1 2 3 4 \"abc"},
       {{4, 0}},
       [](TJGdata& d) {
         const TJwwEntText& t = d.EntText[0];
         EXPECT_EQ(t.no, 0);
         EXPECT_EQ(t.x1, 1.0);
         EXPECT_EQ(t.y1, 2.0);
         EXPECT_EQ(t.x2, 3.0);
         EXPECT_EQ(t.y2, 4.0);
         EXPECT_EQ(t.st, u"abc");
       }},
      {"text without its string", {u"ch 1 2 3 4"}, {}, nullptr},
      {"text word with four tokens is a coordinate line",
       {u"ch 1 2 3"},
       {{1, 0}},
       [](TJGdata& d) { ExpectLine(d.EntLine[0], 0, 1, 2, 3); }},
      {"point",
       {u"pn5", u"lc7", u"pt 1 2"},
       {{5, 0}},
       [](TJGdata& d) {
         EXPECT_EQ(d.EntPnt[0].px, 1.0);
         EXPECT_EQ(d.EntPnt[0].py, 2.0);
         // Points and marks take their colour from the pn line: with pn5 and lc7 the result is 5.
         // Blocks and the other kinds tested here do not look at pn.
         EXPECT_EQ(d.EntPnt[0].att.Col, 5);
       }},
      {"pt with three numbers is a coordinate line",
       {u"pt 1 2 3"},
       {{1, 0}},
       [](TJGdata& d) { ExpectLine(d.EntLine[0], 0, 1, 2, 3); }},
      {"mark",
       {u"pn4", u"pt 1 2 1.5 30 7"},
       {{6, 0}},
       [](TJGdata& d) {
         const TJwwEntMark& m = d.EntMark[0];
         EXPECT_EQ(m.px, 1.0);
         EXPECT_EQ(m.py, 2.0);
         EXPECT_EQ(m.bai, 1.5);
         EXPECT_EQ(m.ang, 30.0);
         EXPECT_EQ(m.cod, 7);
         EXPECT_EQ(m.att.Col, 4);
       }},
      {"mark code is an integer",
       {u"pt 1 2 1 0 2.5"},
       {{6, 0}},
       [](TJGdata& d) { EXPECT_EQ(d.EntMark[0].cod, 0); }},
      {"block",
       {u"lc3", u"BL 1 2 door"},
       {{8, 0}},
       [](TJGdata& d) {
         EXPECT_EQ(d.EntBlk[0].px, 1.0);
         EXPECT_EQ(d.EntBlk[0].py, 2.0);
         EXPECT_EQ(d.EntBlk[0].nam, u"door");
         EXPECT_EQ(d.EntBlk[0].att.Col, 3);
       }},
      {"block name with blanks",
       {u"BL 1 2 \"big door"},
       {{8, 0}},
       [](TJGdata& d) { EXPECT_EQ(d.EntBlk[0].nam, u"big door"); }},
      {"sc",
       {u"lc10 200", u"sc 1 2 3 4 5 6 7 8"},
       {{12, 0}},
       [](TJGdata& d) {
         const TJwwEntSldC& s = d.EntSldC[0];
         // A solid keeps two colours. "lc10 200" makes 10 the colour number in the attributes and
         // 200 the colour value of the solid itself.
         EXPECT_EQ(s.Color, 200);
         EXPECT_EQ(s.att.Col, 10);
         EXPECT_EQ(s.cx, 1.0);
         EXPECT_EQ(s.cy, 2.0);
         EXPECT_EQ(s.cr, 3.0);
         EXPECT_EQ(s.he, 4.0);
         EXPECT_EQ(s.ka, 5.0);
         EXPECT_EQ(s.sa, 6.0);
         EXPECT_EQ(s.da, 7.0);
         EXPECT_EQ(s.fl, 8);
       }},
      {"se",
       {u"se 1 2 3 4 5 6 7 8"},
       {{13, 0}},
       [](TJGdata& d) {
         EXPECT_EQ(d.EntSldE[0].cr, 3.0);
         EXPECT_EQ(d.EntSldE[0].fl, 8);
       }},
      {"so",
       {u"lc10 9", u"so 1 2 3 4 5 6 7 0.5"},
       {{14, 0}},
       [](TJGdata& d) {
         const TJwwEntSldD& s = d.EntSldO[0];
         EXPECT_EQ(s.Color, 9);
         EXPECT_EQ(s.cx, 1.0);
         EXPECT_EQ(s.da, 7.0);
         EXPECT_EQ(s.ri, 0.5);
       }},
      {"sg",
       {u"sg 1 2 3 4 5 6 7 0.5"},
       {{15, 0}},
       [](TJGdata& d) { EXPECT_EQ(d.EntSldG[0].ri, 0.5); }},
      {"circular solids need eight values",
       {u"sc 1 2 3 4 5 6 7", u"se 1", u"so 1 2", u"sg 1 2 3 4 5 6 7"},
       {},
       nullptr},
      {"coordinate line",
       {u"1 2 3 4"},
       {{1, 0}},
       [](TJGdata& d) {
         ExpectLine(d.EntLine[0], 1, 2, 3, 4);
         // Number 0 stands for a line outside any polyline group; groups are counted from 1.
         EXPECT_EQ(d.EntLine[0].CrvNo, 0);
         EXPECT_EQ(d.EntLine[0].att, kDefaultAttr);
       }},
      {"coordinate line of words",
       {u"a -2.5 1e2 .5"},
       {{1, 0}},
       [](TJGdata& d) { ExpectLine(d.EntLine[0], 0, -2.5, 100, 0.5); }},
      {"index keeps the order of reading",
       {u"1 2 3 4", u"ci 0 0 1", u"5 6 7 8", u"pt 0 0"},
       {{1, 0}, {2, 0}, {1, 1}, {5, 0}},
       nullptr},
  });
}

TEST(Entities, TextWordCodes) {
  // The position in this array is the expected code, so the order matters: "ch" is 0, "cs" is 2
  // and "c2" is 9.
  const char16_t* words[] = {u"ch", u"cv", u"cs", u"cr", u"co", u"cp", u"ct", u"ck", u"cz", u"c2"};
  for (int32_t code = 0; code < 10; ++code) {
    SCOPED_TRACE(code);
    TJGdata d;
    P::ReadLine(d, std::u16string(words[code]) + u" 0 0 1 0 \"a b");
    ASSERT_EQ(d.EntTextN, 1);
    EXPECT_EQ(d.EntText[0].no, code);
    EXPECT_EQ(d.EntText[0].st, u"a b");
  }
}

TEST(Entities, TextsTakeTheirTextTypeAndRunningState) {
  // A text does not take its colour from lc. Types 1 to 10 give it their size and colour from the
  // table, and other type numbers use the direct sizes instead.
  RunEntCases({
      {"type 3 from the table, whatever the colour",
       {Numbered(u"hcw", 10, 1), Numbered(u"hch", 10, 2), Numbered(u"hcd", 10, 0.5),
        u"hcc 11 12 13 14 15 16 17 18 19 20", u"lc7", u"cn3", u"cc4", u"cn$Arial",
        u"cs 1 2 3 4 \"t"},
       {{4, 0}},
       [](TJGdata& d) {
         const TJwwEntText& t = d.EntText[0];
         EXPECT_EQ(t.no, 2);
         EXPECT_EQ(t.cn, 3);
         EXPECT_EQ(t.cc, 4);
         // Entry 3 of each table line: 3 * 1 for the width, 3 * 2 for the height, 3 * 0.5 for the
         // distance, and 13 as the third value of hcc. That 13 becomes the colour, although lc7
         // was read as well.
         EXPECT_EQ(t.mw, 3.0);
         EXPECT_EQ(t.mh, 6.0);
         EXPECT_EQ(t.md, 1.5);
         EXPECT_EQ(t.att.Col, 13);
         EXPECT_EQ(t.fo, u"Arial");
       }},
      {"default type 1",
       {u"lc7", u"ch 0 0 1 0 \"t"},
       {{4, 0}},
       [](TJGdata& d) {
         const TJwwEntText& t = d.EntText[0];
         EXPECT_EQ(t.cn, 1);
         EXPECT_EQ(t.mw, 3.0);
         EXPECT_EQ(t.att.Col, 2);
         EXPECT_EQ(t.fo, u"<ＭＳ ゴシック>");
       }},
      {"type 0: sizes given directly",
       {u"cn0 3 3 1 2", u"ch 0 0 1 0 \"t"},
       {{4, 0}},
       [](TJGdata& d) {
         const TJwwEntText& t = d.EntText[0];
         // All four values come from the cn0 line: 3, 3, 1 and the colour 2. The table is not
         // consulted for type 0.
         EXPECT_EQ(t.cn, 0);
         EXPECT_EQ(t.mw, 3.0);
         EXPECT_EQ(t.mh, 3.0);
         EXPECT_EQ(t.md, 1.0);
         EXPECT_EQ(t.att.Col, 2);
       }},
      {"type 11 uses the direct sizes too",
       {u"cn11", u"ch 0 0 1 0 \"t"},
       {{4, 0}},
       [](TJGdata& d) {
         const TJwwEntText& t = d.EntText[0];
         EXPECT_EQ(t.cn, 11);
         // The table lines fill entries 1 to 10, so type 11 falls back on the direct sizes. No cn0
         // line has set them here, which leaves the fresh model's 2, 2, 0 and colour 1.
         EXPECT_EQ(t.mw, 2.0);
         EXPECT_EQ(t.mh, 2.0);
         EXPECT_EQ(t.md, 0.0);
         EXPECT_EQ(t.att.Col, 1);
       }},
      {"layer, type, width and bits from the running state",
       {u"lg3", u"ly4", u"lt6", u"lw7", u"z2", u"hhp9", u"ch 0 0 1 0 \"t"},
       {{4, 0}},
       [](TJGdata& d) {
         // Point number 9, group 3, layer 4, line type 6, width 7 and bit 2 come from the lines
         // above. The colour 2 in the middle is that of text type 1.
         EXPECT_EQ(d.EntText[0].att, (TJwwEntAttr{9, 3, 4, 2, 6, 7, 2}));
       }},
  });
}

TEST(Entities, AttributesAndTheResetAfterEachEntity) {
  TJGdata d;
  Read(d, {u"lg3", u"ly4", u"lc5", u"lt6", u"lw7", u"z2", u"hhp9", u"ci 0 0 1", u"ci 0 0 2"});
  ASSERT_EQ(d.EntCircN, 2);
  EXPECT_EQ(d.EntCirc[0].att, (TJwwEntAttr{9, 3, 4, 5, 6, 7, 2}));
  // Only the point number and the bits go back to 0 after the first circle. Layer, colour, line
  // type and width stay until another line changes them.
  EXPECT_EQ(d.EntCirc[1].att, (TJwwEntAttr{0, 3, 4, 5, 6, 7, 0}));
}

// Every entity line resets the bits and the point number; the coordinate
// line too.
TEST(Entities, EachEntityLineResetsBitsAndPointNumber) {
  // One line for each kind that a single line can make. The corners of the sl lines are all
  // different, so the solids keep two, three and four points and do not shrink into each other. A
  // dimension takes several lines and is tested on its own.
  const Lines entities = {u"ci 0 0 1",           u"ci 0 0 1 0 1 0 0",
                          u"ch 0 0 1 0 \"a",     u"pt 0 0",
                          u"pt 0 0 1 0 1",       u"BL 0 0 b",
                          u"sl 0 0 1 1",         u"sl 0 0 1 1 2 0",
                          u"sl 0 0 1 0 1 1 0 1", u"sc 0 0 1 0 0 0 0 0",
                          u"se 0 0 1 0 0 0 0 0", u"so 0 0 1 0 0 0 0 0",
                          u"sg 0 0 1 0 0 0 0 0", u"0 0 1 0"};
  for (const std::u16string& e : entities) {
    SCOPED_TRACE(testsupport::ToUtf8(e));
    TJGdata d;
    Read(d, {u"z1", u"z5", u"hhp3", e});
    EXPECT_EQ(d.EntN, 1);
    // The running values are cleared by the entity line itself, and the check at the end shows
    // that the entity had them before. Clearing first and copying afterwards would lose them.
    EXPECT_EQ(P::W(d).Attr, 0);
    EXPECT_EQ(P::W(d).IPNo, 0);
    // Each kind has its own array and record type, so the attributes are fetched by kind code.
    // Entry 0 is right in every branch, because the model holds just one entity.
    TJwwEntAttr first;
    const TJwwEntNo& no = d.EntNo[0];
    switch (no.yn) {
      case KIND_LINE:
        first = d.EntLine[0].att;
        break;
      case KIND_CIRC:
        first = d.EntCirc[0].att;
        break;
      case KIND_ARC:
        first = d.EntArc[0].att;
        break;
      case KIND_TEXT:
        first = d.EntText[0].att;
        break;
      case KIND_PNT:
        first = d.EntPnt[0].att;
        break;
      case KIND_MARK:
        first = d.EntMark[0].att;
        break;
      case KIND_BLK:
        first = d.EntBlk[0].att;
        break;
      case KIND_SLD2:
        first = d.EntSld2[0].att;
        break;
      case KIND_SLD3:
        first = d.EntSld3[0].att;
        break;
      case KIND_SLD4:
        first = d.EntSld4[0].att;
        break;
      case KIND_SLDC:
        first = d.EntSldC[0].att;
        break;
      case KIND_SLDE:
        first = d.EntSldE[0].att;
        break;
      case KIND_SLDO:
        first = d.EntSldO[0].att;
        break;
      case KIND_SLDG:
        first = d.EntSldG[0].att;
        break;
      default:
        // Reached when a line gave a kind that the switch does not handle, for example after a new
        // entity line was added to the list without its branch.
        ADD_FAILURE() << no.yn;
    }
    // z1 and z5 are bits 1 and 16, together 17.
    EXPECT_EQ(first.Attr, 17);
    EXPECT_EQ(first.IPNo, 3);
  }
}

// ------------------------------------------------------ polyline groups

struct TCrvCase {
  std::u16string label;
  Lines lines;
  std::vector<int32_t> crv;  // CrvNo of the line entities in order
};

void RunCrvCases(const std::vector<TCrvCase>& cases) {
  for (const TCrvCase& c : cases) {
    SCOPED_TRACE(testsupport::ToUtf8(c.label));
    TJGdata d;
    Read(d, c.lines);
    // Only line entities are listed. Other entities between them leave no trace here, and a
    // coordinate line that went into a dimension is missing from the list.
    std::vector<int32_t> crv;
    for (int32_t i = 0; i < d.EntLineN; ++i) crv.push_back(d.EntLine[i].CrvNo);
    EXPECT_EQ(crv, c.crv);
  }
}

// The coordinate line used wherever its values do not matter.
const std::u16string kL = u"0 0 1 0";

// Each pl takes the next number, and a number is not given back when a group closes: line, "#",
// line, pl, line gives 1, 0, 2. After msg the coordinate lines belong to the dimension, so both
// lines behind it are missing from the list. The other way round pl ends the dimension, and its
// line is an entity again.
TEST(Polylines, GroupsOpenAndClose) {
  RunCrvCases({
      {u"three lines, lc2, one line", {u"pl", kL, kL, kL, u"lc2", kL}, {1, 1, 1, 0}},
      {u"second pl", {u"pl", kL, u"pl", kL, kL}, {1, 2, 2}},
      {u"# closes, next pl counts on", {u"pl", kL, u"#", kL, u"pl", kL}, {1, 0, 2}},
      {u"outside any group", {kL}, {0}},
      {u"msg closes, its line is no entity", {u"pl", kL, u"msg", kL, kL}, {1}},
      {u"pl ends a dimension", {u"msg", u"pl", kL}, {1}},
  });
}

TEST(Polylines, LinesThatCloseTheGroup) {
  std::vector<TCrvCase> cases;
  // Each line is put between two coordinate lines of an open group, and the second of them must
  // have number 0. This covers attribute lines as well as entities: a change of colour or layer
  // ends the group even though it adds nothing to the drawing.
  for (const char16_t* closer : {u"lg1",
                                 u"ly1",
                                 u"lc1",
                                 u"lt1",
                                 u"lw1",
                                 u"cn$X",
                                 u"cn1",
                                 u"cc1",
                                 u"pn1",
                                 u"#",
                                 u"ci 0 0 1",
                                 u"ci 0 0 1 0 1 0 0",
                                 u"ch 0 0 1 0 \"a",
                                 u"cs 0 0 1 0 \"a",
                                 u"pt 0 0",
                                 u"pt 0 0 1 0 1",
                                 u"BL 0 0 b",
                                 u"sl 0 0 1 1",
                                 u"sl 0 0 1 1 2 0",
                                 u"sl 0 0 1 0 1 1 0 1",
                                 u"sc 0 0 1 0 0 0 0 0",
                                 u"se 0 0 1 0 0 0 0 0",
                                 u"so 0 0 1 0 0 0 0 0",
                                 u"sg 0 0 1 0 0 0 0 0"})
    cases.push_back({closer, {u"pl", kL, closer, kL}, {1, 0}});
  RunCrvCases(cases);
}

TEST(Polylines, LinesThatKeepTheGroupOpen) {
  std::vector<TCrvCase> cases;
  // Besides the z, hp and header lines this holds lines without effect, such as "hs 1" with too
  // few values. What a line is taken for decides here, not merely that some line stands in
  // between.
  for (const char16_t* keeper : {u"z1",
                                 u"z2",
                                 u"z3",
                                 u"z4",
                                 u"z5",
                                 u"hp1 0 0",
                                 u"hhp1",
                                 u"hk 1",
                                 u"hs 1",
                                 u"hzs 1 2",
                                 u"hcw 1 2 3 4 5 6 7 8 9 10",
                                 u"bz",
                                 u"hn 1 2 3 4",
                                 u"hrgb 1 2 3 4 5 6 7 8",
                                 u"lgnA",
                                 u"lynB",
                                 u"file=x",
                                 u"foo",
                                 u"1 2 3",
                                 u"",
                                 u"\"",
                                 kL.c_str()})
    cases.push_back({keeper, {u"pl", kL, keeper, kL}, {}});
  // Without a closer every line entity has number 1. There are two of them, or three when the line
  // put in between is itself a coordinate line.
  for (TCrvCase& c : cases) c.crv.assign(c.lines[2] == kL ? 3 : 2, 1);
  RunCrvCases(cases);
}

TEST(Polylines, BitsInsideAGroup) {
  TJGdata d;
  // A z line may stand inside a group to mark a single line of it. It neither closes the group nor
  // reaches back to the lines already read.
  Read(d, {u"pl", kL, kL, u"z1", kL});
  ASSERT_EQ(d.EntLineN, 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(d.EntLine[i].CrvNo, 1);
  EXPECT_EQ(d.EntLine[1].att.Attr, 0);
  EXPECT_EQ(d.EntLine[2].att.Attr, 1);
}

// ------------------------------------------------------------ dimensions

TEST(Dimensions, Building) {
  // msg starts a dimension, a coordinate line is held in EntSunLine, and cs completes it and adds
  // one entity of kind 7. The held line and the text of the dimension do not appear as entities of
  // their own. A text with another word, another entity, "#" or pl ends it without adding a
  // dimension.
  RunEntCases({
      {"msg, line, cs",
       {u"msg", u"0 0 100 0", u"cs 50 5 1 0 \"100"},
       {{7, 0}},
       [](TJGdata& d) {
         EXPECT_EQ(d.EntLineN, 0);
         EXPECT_EQ(d.EntTextN, 0);
         const TJwwEntDim& m = d.EntDim[0];
         ExpectLine(m.lin, 0, 0, 100, 0);
         EXPECT_EQ(m.lin.CrvNo, 0);
         EXPECT_EQ(m.txt.no, 2);
         EXPECT_EQ(m.txt.st, u"100");
         EXPECT_EQ(m.txt.x1, 50.0);
         EXPECT_EQ(m.txt.y1, 5.0);
         EXPECT_EQ(m.txt.x2, 1.0);
         EXPECT_EQ(m.txt.y2, 0.0);
         EXPECT_EQ(m.txt.cn, 1);
         EXPECT_EQ(m.txt.mw, 3.0);
         EXPECT_EQ(m.txt.att.Col, 2);
         // The cs line also ends the dimension. A second cs without a new msg would be an ordinary
         // text.
         EXPECT_FALSE(P::R(d).DimFl);
       }},
      {"the last coordinate line counts",
       {u"msg", u"0 0 1 0", u"0 0 7 0", u"cs 0 0 1 0 \"7"},
       {{7, 0}},
       [](TJGdata& d) { ExpectLine(d.EntDim[0].lin, 0, 0, 7, 0); }},
      {"cs without a coordinate line takes the start values",
       {u"msg", u"cs 0 0 1 0 \"x"},
       {{7, 0}},
       [](TJGdata& d) {
         // The fresh model already holds a line from 0, 0 to 1, 0 in EntSunLine, so a dimension
         // without a coordinate line still gets defined values.
         ExpectLine(d.EntDim[0].lin, 0, 0, 1, 0);
         EXPECT_EQ(d.EntDim[0].lin.att, kDefaultAttr);
       }},
      {"cs without a coordinate line takes the previous dimension's line",
       {u"msg", u"lc4", u"0 0 5 0", u"cs 0 0 1 0 \"5", u"lc6", u"msg", u"cs 0 0 1 0 \"x"},
       {{7, 0}, {7, 1}},
       [](TJGdata& d) {
         ExpectLine(d.EntDim[1].lin, 0, 0, 5, 0);
         // EntSunLine is not cleared when a dimension is completed. The second one gets the old
         // line together with its old colour 4, while its own attributes follow lc6.
         EXPECT_EQ(d.EntDim[1].lin.att.Col, 4);
         EXPECT_EQ(d.EntDim[1].att.Col, 6);
       }},
      {"another text word: a text, and the dimension ends",
       {u"msg", kL, u"ch 0 0 1 0 \"a", u"cs 0 0 1 0 \"b"},
       {{4, 0}, {4, 1}},
       [](TJGdata& d) {
         // The ch line ended the dimension, so the following cs becomes a second text with code 2.
         // The coordinate line read after msg is lost and appears nowhere.
         EXPECT_EQ(d.EntText[0].no, 0);
         EXPECT_EQ(d.EntText[1].no, 2);
       }},
      {"# ends it", {u"msg", kL, u"#", u"cs 0 0 1 0 \"b"}, {{4, 0}}, nullptr},
      {"pl ends it", {u"msg", kL, u"pl", u"cs 0 0 1 0 \"b"}, {{4, 0}}, nullptr},
      {"another entity ends it",
       {u"msg", kL, u"ci 0 0 1", u"cs 0 0 1 0 \"b"},
       {{2, 0}, {4, 0}},
       nullptr},
      {"a further msg and indicated points leave it going",
       {u"msg", kL, u"msg", u"hp1 2 3", u"hhp4", u"cs 0 0 1 0 \"b"},
       {{7, 0}},
       [](TJGdata& d) { EXPECT_EQ(d.EntDim[0].att.IPNo, 4); }},
      {"dimension inside a polyline group",
       {u"pl", kL, u"msg", u"0 0 3 0", u"cs 0 0 1 0 \"3"},
       {{1, 0}, {7, 0}},
       [](TJGdata& d) { EXPECT_EQ(d.EntLine[0].CrvNo, 1); }},
      {"three independent attribute records",
       {u"msg", u"z1", u"lc3", u"0 0 5 0", u"lc4", u"z2", u"hhp6", u"lg2", u"cs 0 0 1 0 \"x"},
       {{7, 0}},
       [](TJGdata& d) {
         // The line takes its attributes when its coordinates are read: colour 3 and bit 1. That
         // also clears the bits, so z2, hhp6, lc4 and lg2 after it reach only the dimension and
         // its text. The text has colour 2 from its text type instead of 4.
         const TJwwEntDim& m = d.EntDim[0];
         EXPECT_EQ(m.lin.att, (TJwwEntAttr{0, 0, 0, 3, 1, 0, 1}));
         EXPECT_EQ(m.att, (TJwwEntAttr{6, 2, 0, 4, 1, 0, 2}));
         EXPECT_EQ(m.txt.att, (TJwwEntAttr{6, 2, 0, 2, 1, 0, 2}));
         EXPECT_EQ(P::W(d).Attr, 0);
         EXPECT_EQ(P::W(d).IPNo, 0);
       }},
      {"the coordinate line fills EntSunLine and resets the bits",
       {u"msg", u"z1", u"hhp2", u"1 2 3 4"},
       {},
       [](TJGdata& d) {
         // The held line has taken bit 1 and point number 2 with it. It resets the running ones
         // like an entity line, although no entity was added.
         EXPECT_EQ(d.EntSunLine.att, (TJwwEntAttr{2, 0, 0, 1, 1, 0, 1}));
         ExpectLine(d.EntSunLine, 1, 2, 3, 4);
         EXPECT_EQ(P::W(d).Attr, 0);
         EXPECT_EQ(P::W(d).IPNo, 0);
         EXPECT_TRUE(P::R(d).DimFl);
       }},
  });
}

// ----------------------------------------------------------- sl solids

struct TSlCase {
  const char* label;
  std::u16string line;
  int32_t kind;                 // 0: nothing appended
  // The corners left after merging, in the order of the record, and not the numbers on the line.
  std::vector<double> corners;  // x1 y1 x2 y2 ...
};

// Reads entry 0 of the array for that kind; any code other than two or three corners is treated as
// four. The caller has to check the kind first, or the entry may not exist.
std::vector<double> CornersOf(const TJGdata& d, int32_t kind) {
  switch (kind) {
    case KIND_SLD2: {
      const TJwwEntSld2& s = d.EntSld2[0];
      return {s.x1, s.y1, s.x2, s.y2};
    }
    case KIND_SLD3: {
      const TJwwEntSld3& s = d.EntSld3[0];
      return {s.x1, s.y1, s.x2, s.y2, s.x3, s.y3};
    }
    default: {
      const TJwwEntSld4& s = d.EntSld4[0];
      return {s.x1, s.y1, s.x2, s.y2, s.x3, s.y3, s.x4, s.y4};
    }
  }
}

int32_t SolidColor(const TJGdata& d, int32_t kind) {
  return kind == KIND_SLD2   ? d.EntSld2[0].Color
         : kind == KIND_SLD3 ? d.EntSld3[0].Color
                             : d.EntSld4[0].Color;
}

int32_t SolidCol(const TJGdata& d, int32_t kind) {
  return kind == KIND_SLD2   ? d.EntSld2[0].att.Col
         : kind == KIND_SLD3 ? d.EntSld3[0].att.Col
                             : d.EntSld4[0].att.Col;
}

void RunSlCases(const std::vector<TSlCase>& cases) {
  for (const TSlCase& c : cases) {
    SCOPED_TRACE(c.label);
    TJGdata d;
    // Colour 10 with the value 255 comes first, so that each solid can be checked for both of its
    // colours, however many corners it keeps.
    Read(d, {u"lc10 255", c.line});
    if (c.kind == 0) {
      EXPECT_EQ(d.EntN, 0);
      continue;
    }
    ASSERT_EQ(d.EntN, 1);
    // This must stop the function: the calls below read entry 0 of the array for this kind. It
    // also skips the remaining rows.
    ASSERT_EQ(d.EntNo[0].yn, c.kind);
    EXPECT_EQ(CornersOf(d, c.kind), c.corners);
    EXPECT_EQ(SolidColor(d, c.kind), 255);
    EXPECT_EQ(SolidCol(d, c.kind), 10);
  }
}

TEST(Solids, CornerTable) {
  // A corner that coincides with an earlier one is dropped, and what is left decides the kind: 9,
  // 10 or 11. The cases that leave two points have to be recognized before the single pairs: in 1
  // 2 1 2 5 6 5 6 two pairs coincide, and looking only at P4 = P3 would leave a triangle with P1 =
  // P2. With three points P1 = P3 is not merged. Two equal points remain a solid of two.
  RunSlCases({
      {"two points", u"sl 1 2 3 4", 9, {1, 2, 3, 4}},
      {"three: P1 = P2", u"sl 1 2 1 2 5 6", 9, {1, 2, 5, 6}},
      {"three: P2 = P3", u"sl 1 2 3 4 3 4", 9, {1, 2, 3, 4}},
      {"three: P1 = P3 is no rule", u"sl 1 2 3 4 1 2", 10, {1, 2, 3, 4, 1, 2}},
      {"three distinct", u"sl 1 2 3 4 5 6", 10, {1, 2, 3, 4, 5, 6}},
      {"four: P1 = P2 = P3", u"sl 1 2 1 2 1 2 7 8", 9, {1, 2, 7, 8}},
      {"four: all equal", u"sl 1 2 1 2 1 2 1 2", 9, {1, 2, 1, 2}},
      {"four: P2 = P3 = P4", u"sl 1 2 3 4 3 4 3 4", 9, {1, 2, 3, 4}},
      {"four: P1 = P2 and P3 = P4", u"sl 1 2 1 2 5 6 5 6", 9, {1, 2, 5, 6}},
      {"four: P4 = P1", u"sl 1 2 3 4 5 6 1 2", 10, {1, 2, 3, 4, 5, 6}},
      {"four: P4 = P2", u"sl 1 2 3 4 5 6 3 4", 10, {1, 2, 3, 4, 5, 6}},
      {"four: P4 = P3", u"sl 1 2 3 4 5 6 5 6", 10, {1, 2, 3, 4, 5, 6}},
      {"four: P3 = P1", u"sl 1 2 3 4 1 2 7 8", 10, {1, 2, 3, 4, 7, 8}},
      {"four: P3 = P2", u"sl 1 2 3 4 3 4 7 8", 10, {1, 2, 3, 4, 7, 8}},
      {"four: P2 = P1 only", u"sl 1 2 1 2 5 6 7 8", 10, {1, 2, 5, 6, 7, 8}},
      {"four distinct", u"sl 1 2 3 4 5 6 7 8", 11, {1, 2, 3, 4, 5, 6, 7, 8}},
      {"four distinct, final blank", u"sl 1 2 3 4 5 6 7 8 ", 11, {1, 2, 3, 4, 5, 6, 7, 8}},
      {"n = 6", u"sl 1 2 3 4 5", 0, {}},
      {"n = 8", u"sl 1 2 3 4 5 6 7", 0, {}},
      {"n = 3", u"sl 1 2", 0, {}},
  });
}

TEST(Solids, CoincidenceWithin1e12) {
  // The limit itself still counts as equal, in either direction, and the number just above it does
  // not. Both x and y have to be within it. Of two merged points the first keeps its exact
  // coordinates: the last row gives 7, 7 and not 7.0000000000001.
  RunSlCases({
      {"x differs by 1e-13", u"sl 0 0 1e-13 0 5 6", 9, {0, 0, 5, 6}},
      {"x differs by 1e-12", u"sl 0 0 1e-12 0 5 6", 9, {0, 0, 5, 6}},
      {"x differs by -1e-12", u"sl 0 0 -1e-12 0 5 6", 9, {0, 0, 5, 6}},
      {"x differs by just over 1e-12",
       u"sl 0 0 1.0000000000000002e-12 0 5 6",
       10,
       {0, 0, 1.0000000000000002e-12, 0, 5, 6}},
      {"x differs by 1e-11", u"sl 0 0 1e-11 0 5 6", 10, {0, 0, 1e-11, 0, 5, 6}},
      {"y differs by 1e-13", u"sl 0 0 0 1e-13 5 6", 9, {0, 0, 5, 6}},
      {"y differs by 1e-11", u"sl 0 0 0 1e-11 5 6", 10, {0, 0, 0, 1e-11, 5, 6}},
      {"both differ by 1e-13", u"sl 7 7 7.0000000000001 6.9999999999999 5 6", 9, {7, 7, 5, 6}},
  });
}

// A value beyond the Double range may read as infinity; the difference of
// two infinities is NaN, and a NaN never coincides.
TEST(Solids, NaNNeverCoincides) {
  // How 1e400 is read is asked first, as the expected kind depends on it. As infinity, x1 - x2 is
  // NaN, each comparison with it is false, and the three points stay. As a finite number the
  // difference is 0 and two points remain.
  const double big = StrToFloatZ(u"1e400");
  TJGdata d;
  P::ReadLine(d, u"sl 1e400 0 1e400 0 5 6");
  ASSERT_EQ(d.EntN, 1);
  EXPECT_EQ(d.EntNo[0].yn, std::isinf(big) ? KIND_SLD3 : KIND_SLD2);
}

// ------------------------------------------------------- indicated points

TEST(IndicatedPoints, HpLines) {
  struct Row {
    const char16_t* line;
    int k;  // 0: ignored
    double x, y;
    // The state comes from the letters after the number: 0 for none, 1 for "-", 2 for ln, 3 for
    // ci, 4 for ch.
    int32_t sta;
  };
  // Numbers 1 to 99 are accepted. The letters are looked for and removed, and the rest must be a
  // number: "hp7-ch" finds ch first and leaves "7-", which is none, so the line is ignored as a
  // whole.
  const Row rows[] = {
      {u"hp3ln 10 20", 3, 10, 20, 2}, {u"hp12 5 5", 12, 5, 5, 0},  {u"hp5ch 1 2", 5, 1, 2, 4},
      {u"hp5ci 1 2", 5, 1, 2, 3},     {u"hp5- 1 2", 5, 1, 2, 1},   {u"hp99 -1 2.5", 99, -1, 2.5, 0},
      {u"hp1 1 2", 1, 1, 2, 0},       {u"hp7ci- 1 2", 7, 1, 2, 3},  // "ci" is looked for before "-"
      {u"hp3 1 2 3", 3, 1, 2, 0},                                   // four tokens: still "hp"
      {u"hp7-ch 1 2", 0, 0, 0, 0},                                  // number text "7-"
      {u"hp0 1 1", 0, 0, 0, 0},       {u"hp100 1 1", 0, 0, 0, 0},  {u"hp 1 1", 0, 0, 0, 0},
      {u"hpx 1 1", 0, 0, 0, 0},       {u"hp3 1", 0, 0, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testsupport::ToUtf8(r.line));
    TJGdata d;
    const TSnapshot before = Snap(d);
    P::ReadLine(d, r.line);
    EXPECT_EQ(d.EntN, 0);
    if (r.k == 0) {
      EXPECT_EQ(Snap(d).nums, before.nums);
      continue;
    }
    EXPECT_EQ(d.IPointN, 1);
    const TJwwIndPoint& p = d.IPoints[r.k];
    EXPECT_TRUE(p.flg);
    EXPECT_EQ(p.x, r.x);
    EXPECT_EQ(p.y, r.y);
    EXPECT_EQ(p.sta, r.sta);
    // Only the entry named on the line may be marked, so a point stored one place off shows twice.
    for (int i = 0; i < 100; ++i) EXPECT_EQ(d.IPoints[i].flg, i == r.k) << i;
  }
}

TEST(IndicatedPoints, RepeatedNumberCountsAgainAndKeepsState) {
  TJGdata d;
  // IPointN counts the hp lines, not the different points: number 3 given twice makes 2, and the
  // later coordinates stay. The bit and the point number set before must pass through the hp lines
  // to the circle.
  Read(d, {u"z1", u"hhp4", u"hp3 1 1", u"hp3 2 2", u"ci 0 0 1"});
  EXPECT_EQ(d.IPointN, 2);
  EXPECT_EQ(d.IPoints[3].x, 2.0);
  ASSERT_EQ(d.EntCircN, 1);
  EXPECT_EQ(d.EntCirc[0].att.Attr, 1);
  EXPECT_EQ(d.EntCirc[0].att.IPNo, 4);
}

TEST(IndicatedPoints, HhpLines) {
  struct Row {
    const char16_t* line;
    int32_t ipno;
  };
  const Row rows[] = {
      {u"hhp7ci", 7}, {u"hhp7", 7},  {u"hhp12ch", 12}, {u"hhp5ln", 5},     {u"hhp", 0},
      {u"hhpx", 0},   {u"hhp7-", 0}, {u"hhp3 1 2", 3}, {u"hhp3 1 2 3", 3},  // four tokens: still
                                                                            // "hhp"
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testsupport::ToUtf8(r.line));
    TJGdata d;
    // Set to 99 first, so that a 0 in the table means the line wrote 0 and not that it left the
    // value alone.
    P::W(d).IPNo = 99;
    P::ReadLine(d, r.line);
    EXPECT_EQ(P::W(d).IPNo, r.ipno);
    EXPECT_EQ(d.EntN, 0);
  }
}

TEST(IndicatedPoints, NumberGoesToTheNextEntityOnly) {
  TJGdata d;
  // The number goes to the first entity after its hhp line, whatever its kind: 7 to the first
  // circle, 4 to the coordinate line. The circles that follow each of them get 0.
  Read(d, {u"hhp7ci", u"ci 0 0 1", u"ci 0 0 2", u"hhp4", u"1 2 3 4", u"ci 0 0 3"});
  ASSERT_EQ(d.EntCircN, 3);
  EXPECT_EQ(d.EntCirc[0].att.IPNo, 7);
  EXPECT_EQ(d.EntCirc[1].att.IPNo, 0);
  ASSERT_EQ(d.EntLineN, 1);
  EXPECT_EQ(d.EntLine[0].att.IPNo, 4);
  EXPECT_EQ(d.EntCirc[2].att.IPNo, 0);
}

// -------------------------------------------------------------- loading

std::u16string Fixture(const std::string& name) {
  return testsupport::FromUtf8(std::string(FIXTURE_DIR) + "/read/" + name);
}

// The same eight lines in each encoding.
void ExpectSampleModel(TJGdata& d) {
  // The expected values are the same for all encodings, so a decoding mistake shows in the
  // Japanese names and in the half-width text.
  EXPECT_EQ(d.Jikukaku, 2.5);
  EXPECT_EQ(d.LGrpName[1], u"基準 階");
  EXPECT_EQ(d.LayName[1 * 16 + 2], u"ｶﾍﾞ");
  EXPECT_EQ(d.CurLGrp, 1);
  EXPECT_EQ(d.CurLay, 2);
  EXPECT_EQ(d.CurCol, 3);
  ASSERT_EQ(IndexOf(d), (Kinds{{4, 0}, {1, 0}}));
  EXPECT_EQ(d.EntText[0].st, u"壁 ｱ");
  EXPECT_EQ(d.EntText[0].x2, 10.0);
  // The text has colour 2 from its text type, while the line below has 3 from the lc line of the
  // same file.
  EXPECT_EQ(d.EntText[0].att.Col, 2);
  ExpectLine(d.EntLine[0], 1, 2, 3, 4);
  EXPECT_EQ(d.EntLine[0].att, (TJwwEntAttr{0, 1, 2, 3, 1, 0, 0}));
}

TEST(Loading, Encodings) {
  struct Row {
    const char* file;
    bool moji_code;
  };
  const Row rows[] = {
      {"cp932.txt", false},
      {"utf8_mark.txt", true},
      {"utf16le.txt", false},
      {"utf16be.txt", false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.file);
    TJGdata d;
    // Set to the opposite of what is expected, so that the load has to write the flag in each row
    // and cannot pass by leaving it alone.
    d.MojiCode = !r.moji_code;
    EXPECT_TRUE(d.OpenTempFile(Fixture(r.file)));
    EXPECT_EQ(d.MojiCode, r.moji_code);
    ExpectSampleModel(d);
  }
}

TEST(Loading, LineBreaksAndNul) {
  struct Row {
    const char* file;
    bool moji_code;
    std::function<void(TJGdata&)> expect;
  };
  // MojiCode is true exactly for the files that start with the UTF-8 mark, even if nothing follows
  // it. An empty file is read successfully and simply adds nothing.
  const std::vector<Row> rows = {
      {"mixed_eol.txt", false,
       [](TJGdata& d) {
         EXPECT_EQ(d.Jikukaku, 2.5);
         ASSERT_EQ(IndexOf(d), (Kinds{{1, 0}, {2, 0}, {1, 1}}));
         ExpectLine(d.EntLine[0], 1, 2, 3, 4);
         EXPECT_EQ(d.EntCirc[0].cr, 5.0);
         ExpectLine(d.EntLine[1], 5, 6, 7, 8);  // last line, no break after it
         EXPECT_EQ(d.EntLine[1].att.Col, 3);
       }},
      {"nul_char.txt", false,
       [](TJGdata& d) {
         EXPECT_EQ(d.Jikukaku, 2.5);
         ASSERT_EQ(IndexOf(d), (Kinds{{2, 0}}));
         EXPECT_EQ(P::W(d).Col, 0);  // "lc" cut before its value
       }},
      {"utf16le_nul.txt", false,
       [](TJGdata& d) {
         EXPECT_EQ(IndexOf(d), (Kinds{{2, 0}}));
       }},
      {"mark_only.txt", true, [](TJGdata& d) { EXPECT_EQ(d.EntN, 0); }},
      {"empty.txt", false, [](TJGdata& d) { EXPECT_EQ(d.EntN, 0); }},
      {"bad_utf8.txt", true,
       [](TJGdata& d) {
         ASSERT_EQ(IndexOf(d), (Kinds{{4, 0}, {1, 0}}));
         // The invalid byte becomes the replacement character. The text around it is kept and the
         // line after it is still read.
         EXPECT_EQ(d.EntText[0].st, u"a\uFFFDb");
       }},
      {"bad_cp932.txt", false,
       [](TJGdata& d) {
         EXPECT_EQ(d.Jikukaku, 2.5);
         ASSERT_EQ(IndexOf(d), (Kinds{{4, 0}, {1, 0}}));
         // Only the two ends of the string are checked. What the invalid bytes turn into between
         // them is left open.
         EXPECT_EQ(d.EntText[0].st.front(), u'a');
         EXPECT_EQ(d.EntText[0].st.back(), u'b');
       }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.file);
    TJGdata d;
    EXPECT_TRUE(d.OpenTempFile(Fixture(r.file)));
    EXPECT_EQ(d.MojiCode, r.moji_code);
    r.expect(d);
  }
}

TEST(Loading, MissingFileOrDirectoryReadsNothing) {
  testsupport::TempDir dir;
  // A name that does not exist, a directory, and an empty name: none of them can be read as a
  // file.
  for (const std::u16string& fn :
       {dir.file16("JWC_TEMP.TXT"), testsupport::FromUtf8(dir.path()), std::u16string()}) {
    TJGdata d;
    d.MojiCode = true;
    const TSnapshot before = Snap(d);
    EXPECT_FALSE(d.OpenTempFile(fn));
    EXPECT_FALSE(d.MojiCode);
    // The failed read has set the flag to false, as checked above. It is put back because the
    // snapshot includes it, and all the rest must be equal.
    d.MojiCode = true;
    EXPECT_TRUE(Snap(d) == before);
  }
}

// Reading is all or nothing also for a file of several pieces: a large
// block that cannot be had (the bytes, the room for the records, a piece
// of decoded text, the second one included) leaves the model and MojiCode
// as they were, not with the lines read before the failure.
TEST(Loading, LargeBlocksThatCannotBeHadReadNothing) {
  testsupport::TempDir dir;
  std::string lines = "lc5\r\nhk 2.5\r\n";
  while (lines.size() < 2 * kTextPieceBytes) lines += "ci 0 0 5\r\n";
  const std::u16string fn = dir.file16("JWC_TEMP.TXT");
  for (const bool utf8 : {false, true}) {
    SCOPED_TRACE(utf8 ? "UTF-8" : "ANSI");
    testsupport::WriteBytes(dir.file("JWC_TEMP.TXT"), (utf8 ? "\xEF\xBB\xBF" : "") + lines);
    long failures = 0;
    for (long n = 1;; ++n) {
      TJGdata d;
      // The model already holds a line, so a failed read that cleared the entities would show as
      // well as one that added some.
      d.A_Line(0, 0, 1, 1);
      d.MojiCode = true;
      TJGdata same;
      same.A_Line(0, 0, 1, 1);
      // Taken from a second model that keeps the default MojiCode, since a failed read is expected
      // to turn the flag of d from true to false.
      const TSnapshot before = Snap(same);
      testsupport::FailAllocation(n, kTextPieceBytes / 2);
      const bool read = d.OpenTempFile(fn);
      // The result is picked up and the failure switched off before the checks, because the
      // snapshots and the test messages need memory as well.
      const bool failed = testsupport::AllocationFailed();
      testsupport::FailAllocation(0);
      // When no allocation failed, n has passed the last large block of the read. That read must
      // be complete, and the loop ends here.
      if (!failed) {
        EXPECT_TRUE(read);
        EXPECT_EQ(d.MojiCode, utf8);
        EXPECT_GT(d.EntCircN, 10000);
        break;
      }
      ++failures;
      EXPECT_FALSE(read);
      EXPECT_TRUE(Snap(d) == before);  // MojiCode false, as after any failed read
      EXPECT_EQ(d.EntCircN, 0);
      EXPECT_EQ(d.EntLineN, 1);
    }
    EXPECT_GE(failures, 4);  // the bytes, the room, two pieces at least
  }
}

// Memory may run out at any allocation while a file is read and its lines
// interpreted: OpenTempFile then answers false and the model is as before
// the call, entities, settings and running state alike; or it read the
// whole file. Every allocation of the read is made to fail in turn.
TEST(Loading, MemoryThatRunsOutAnywhereReadsNothing) {
  testsupport::TempDir dir;
  const std::string file = dir.file("JWC_TEMP.TXT");
  const std::u16string fn = dir.file16("JWC_TEMP.TXT");
  // The font name and the text of 300 characters are too long for the buffer inside a string
  // object. Storing them needs the heap, which adds allocations that can fail while the lines are
  // interpreted.
  testsupport::WriteBytes(
      file, testsupport::ReadBytes(std::string(FIXTURE_DIR) + "/e2e/selection.cp932.in") + "cn$" +
                std::string(300, 'F') + "\r\nch 0 0 1 0 \"" + std::string(300, 'x') + "\r\n");
  // The model is not empty and lc5 has already used up the first colour line, so a wrong undo of
  // entities, settings or flags can be seen. Each call builds the same state again for comparison.
  const auto prepared = [] {
    auto d = std::make_unique<TJGdata>();
    d->A_Line(0, 0, 1, 1);
    P::ReadLine(*d, u"lc5");
    return d;
  };
  // The snapshot holds only the total number of entities. These counts for each kind would show an
  // array that kept a record although EntN was set back.
  const auto entities = [](const TJGdata& d) {
    std::vector<int32_t> v = {d.EntN};
    kinds::ForEachKind([&](auto k) { v.push_back(decltype(k)::Count(d)); });
    return v;
  };
  auto whole = prepared();
  ASSERT_TRUE(whole->OpenTempFile(fn));
  long failures = 0;
  for (long n = 1;; ++n) {
    auto d = prepared();
    auto untouched = prepared();
    // Armed only after both models are built, so that the count starts with the read itself and n
    // = 1 is its first allocation.
    testsupport::FailAllocation(n);
    const bool read = d->OpenTempFile(fn);
    const bool failed = testsupport::AllocationFailed();
    testsupport::FailAllocation(0);
    if (!failed) {
      // Past the last allocation of the read: the whole file.
      EXPECT_TRUE(read);
      EXPECT_TRUE(Snap(*d) == Snap(*whole));
      EXPECT_EQ(entities(*d), entities(*whole));
      break;
    }
    SCOPED_TRACE("allocation " + std::to_string(n));
    ++failures;
    ASSERT_FALSE(read);
    // The false result alone does not tell why the read failed; LastRead has to name the lack of
    // memory.
    EXPECT_EQ(d->LastRead(), TJGdata::TTempRead::NoMemory);
    EXPECT_TRUE(Snap(*d) == Snap(*untouched));
    // Stops the test on a difference, because the next line reads EntLine[0] and needs the
    // prepared line to be there.
    ASSERT_EQ(entities(*d), entities(*untouched));
    // The counts say nothing about contents, so one coordinate of the line added before the read
    // is checked too.
    EXPECT_EQ(d->EntLine[0].x2, 1.0);
  }
  // Makes sure that failures really happened. Without it the test would pass at n = 1 if the
  // injected failure never took effect.
  EXPECT_GT(failures, 10);
}

TEST(Loading, ComesOnTopOfWhatTheModelHolds) {
  TJGdata d;
  P::ReadLine(d, u"lc5");
  ASSERT_TRUE(d.OpenTempFile(Fixture("cp932.txt")));
  // The colour line before the load has used up the first one, so the lc3 in the file changes only
  // the running colour.
  EXPECT_EQ(d.CurCol, 5);  // the file's lc3 is no longer the first
  ASSERT_TRUE(d.OpenTempFile(Fixture("cp932.txt")));
  // The file holds two entities, a text and a line. Loading it twice gives four, so a load adds to
  // the model and does not clear it first.
  EXPECT_EQ(d.EntN, 4);
}

}  // namespace
