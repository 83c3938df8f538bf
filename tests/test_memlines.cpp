// The output buffer kept as the bytes of the answer: every text comes back
// from t_Mem as it was sent, and the saved file is the same whichever form
// the buffer chose, also when MojiCode changes between sending and saving or
// when t_MemN is set by hand.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include <linecolor/exchange/JwwGaibu.h>
#include "exchange/MemLinesInternal.h"
#include "tests/support/Support.h"

using namespace std::string_view_literals;

namespace {

const std::string kBom = "\xEF\xBB\xBF";
const std::u16string kLoneHigh(1, char16_t{0xD83D});
const std::u16string kLoneLow(1, char16_t{0xDE00});

std::string SaveAndRead(TJGdata& d) {
  testsupport::TempDir dir;
  EXPECT_TRUE(d.SaveTempFile(dir.file16("JWC_TEMP.TXT")));
  return testsupport::ReadBytes(dir.file("JWC_TEMP.TXT"));
}

std::vector<std::u16string> Visible(const TJGdata& d) {
  std::vector<std::u16string> v;
  for (int32_t i = 0; i < d.t_MemN; ++i) v.push_back(d.t_Mem[static_cast<size_t>(i)]);
  return v;
}

struct SaveCase {
  const char* name;
  std::vector<std::u16string> lines;
  bool sentUtf8;   // MojiCode while the lines are sent
  bool savedUtf8;  // MojiCode when saving
  std::string_view bytes;
};

// CP932: 線 90 FC, 色 90 46, ア 83 41, half-width ｱ B1. What the code page
// has no code for is one '?'; UTF-8 writes a lone surrogate as U+FFFD.
const SaveCase kSaveCases[] = {
    {"ASCII, ANSI", {u"hd", u"lc5", u"1 2 3 4"}, false, false, "hd\r\nlc5\r\n1 2 3 4\r\n"sv},
    {"ASCII, UTF-8", {u"hd", u"1 2 3 4"}, true, true, "\xEF\xBB\xBFhd\r\n1 2 3 4\r\n"sv},
    {"Japanese, ANSI",
     {u"hd", u"ch 0 0 1 0 \"\u7DDA\u8272 \uFF71\u30A2"},
     false,
     false,
     "hd\r\nch 0 0 1 0 \"\x90\xFC\x90\x46 \xB1\x83\x41\r\n"sv},
    {"Japanese, UTF-8",
     {u"ch 0 0 1 0 \"\u7DDA\u8272"},
     true,
     true,
     "\xEF\xBB\xBF"
     "ch 0 0 1 0 \"\xE7\xB7\x9A\xE8\x89\xB2\r\n"sv},
    {"no CP932 code, ANSI",
     {u"hd", u"caf\u00E9 \U0001F600", u"x"},
     false,
     false,
     "hd\r\ncaf? ?\r\nx\r\n"sv},
    {"no CP932 code, UTF-8",
     {u"caf\u00E9 \U0001F600"},
     true,
     true,
     "\xEF\xBB\xBF"
     "caf\xC3\xA9 \xF0\x9F\x98\x80\r\n"sv},
    // The buffer form follows MojiCode at sending; the file follows it at
    // saving.
    {"sent ANSI, saved UTF-8",
     {u"hd", u"\u7DDA", u"\U0001F600"},
     false,
     true,
     "\xEF\xBB\xBFhd\r\n\xE7\xB7\x9A\r\n\xF0\x9F\x98\x80\r\n"sv},
    {"sent UTF-8, saved ANSI",
     {u"hd", u"\u7DDA", u"\U0001F600"},
     true,
     false,
     "hd\r\n\x90\xFC\r\n?\r\n"sv},
    {"lone surrogates, UTF-8",
     {kLoneHigh, u"a" + kLoneLow + u"b"},
     true,
     true,
     "\xEF\xBB\xBF\xEF\xBF\xBD\r\na\xEF\xBF\xBD"
     "b\r\n"sv},
    {"lone surrogates, ANSI", {kLoneHigh, u"a" + kLoneLow}, false, false, "?\r\na?\r\n"sv},
    {"lone surrogate sent ANSI, saved UTF-8",
     {u"\u7DDA", kLoneHigh},
     false,
     true,
     "\xEF\xBB\xBF\xE7\xB7\x9A\r\n\xEF\xBF\xBD\r\n"sv},
    {"empty lines", {u"", u"hd", u""}, false, false, "\r\nhd\r\n\r\n"sv},
};

TEST(MemLines, SavedBytesFollowTheEncodingAtSaving) {
  for (const SaveCase& c : kSaveCases) {
    SCOPED_TRACE(c.name);
    TJGdata d;
    d.MojiCode = c.sentUtf8;
    for (const std::u16string& l : c.lines) d.SendMem(l);
    d.MojiCode = c.savedUtf8;
    EXPECT_EQ(SaveAndRead(d), c.bytes);
    // Saving changes nothing in the buffer.
    EXPECT_EQ(Visible(d), c.lines);
    EXPECT_EQ(SaveAndRead(d), c.bytes);
  }
}

TEST(MemLines, EveryTextComesBackAsSent) {
  const std::vector<std::u16string> texts = {
      u"hd",           u"",           u"lc10 255", u"cn\"$<\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF>",
      u"\uFF71\uFF72", u"\U0001F600", kLoneHigh,   kLoneLow + kLoneHigh,
      u"caf\u00E9",    u"\uFFFD",     u"a\r\nb",   std::u16string(1, char16_t{0}) + u"x",
      u"\u7DDA\u8272"};
  for (const bool utf8 : {false, true}) {
    SCOPED_TRACE(utf8 ? "UTF-8" : "ANSI");
    TJGdata d;
    d.MojiCode = utf8;
    for (const std::u16string& t : texts) d.SendMem(t);
    EXPECT_EQ(Visible(d), texts);
    // Iteration walks the visible length, entries past t_MemN empty.
    std::vector<std::u16string> all(d.t_Mem.begin(), d.t_Mem.end());
    ASSERT_EQ(all.size(), 1000u);
    EXPECT_TRUE(std::equal(texts.begin(), texts.end(), all.begin()));
    EXPECT_TRUE(all.back().empty());
  }
}

// A text line keeps its numbers as their bytes and encodes only the text:
// the same entries and the same file as the whole line sent as one text,
// also when the text is the first the code page cannot keep, and when a
// line was lowered by hand below t_MemN.
TEST(MemLines, TextLinesAsTheWholeLineSent) {
  const std::u16string texts[] = {u"abc",        u"\u7DDA\u8272 \uFF71", u"caf\u00E9",
                                  u"\U0001F600", kLoneHigh + u"x",       u"a\u7DDA\U0001F600b"};
  for (const bool utf8 : {false, true}) {
    for (const bool rewrite : {false, true}) {
      for (const std::u16string& t : texts) {
        SCOPED_TRACE(testsupport::Units(t) + (utf8 ? ", UTF-8" : ", ANSI") +
                     (rewrite ? ", rewritten" : ""));
        TJGdata text, whole;
        for (TJGdata* d : {&text, &whole}) {
          d->MojiCode = utf8;
          d->SendMem(u"hd");
          d->SendMem(u"\u7DDA");
          if (rewrite) d->t_MemN = 1;
        }
        text.S_Text(0, 1.5, 2, 3, 4, t);
        whole.SendMem(u"ch 1.5 2 3 4 \"" + t);
        text.SendMem(u"lc1");
        whole.SendMem(u"lc1");
        EXPECT_EQ(Visible(text), Visible(whole));
        for (const bool saved : {false, true}) {
          text.MojiCode = whole.MojiCode = saved;
          EXPECT_EQ(SaveAndRead(text), SaveAndRead(whole));
        }
      }
    }
  }
}

TEST(MemLines, MojiCodeChangingBetweenLinesKeepsEveryLine) {
  TJGdata d;
  const std::vector<std::u16string> lines = {u"hd", u"\u7DDA", u"\U0001F600", u"caf\u00E9", u"lc1"};
  for (size_t i = 0; i < lines.size(); ++i) {
    d.MojiCode = i % 2 == 1;
    d.SendMem(lines[i]);
  }
  EXPECT_EQ(Visible(d), lines);
  d.MojiCode = true;
  EXPECT_EQ(SaveAndRead(d),
            kBom + "hd\r\n\xE7\xB7\x9A\r\n\xF0\x9F\x98\x80\r\ncaf\xC3\xA9\r\nlc1\r\n");
  d.MojiCode = false;
  EXPECT_EQ(SaveAndRead(d), "hd\r\n\x90\xFC\r\n?\r\ncaf?\r\nlc1\r\n");
}

// SendMem counts t_MemN up and writes entry t_MemN - 1, whatever t_MemN held.
TEST(MemLines, TMemNSetByHand) {
  struct Row {
    const char* name;
    int32_t setTo;                        // t_MemN after "a", "線", "c"
    std::vector<std::u16string> entries;  // entries 0..4 after sending "d"
    std::string_view ansi, utf8;          // the saved file
  };
  const Row rows[] = {
      {"lowered: overwrites, later entries stay",
       1,
       {u"a", u"d", u"c", u"", u""},
       "a\r\nd\r\n"sv,
       "\xEF\xBB\xBF"
       "a\r\nd\r\n"sv},
      {"to the last: overwrites it",
       2,
       {u"a", u"\u7DDA", u"d", u"", u""},
       "a\r\n\x90\xFC\r\nd\r\n"sv,
       "\xEF\xBB\xBF"
       "a\r\n\xE7\xB7\x9A\r\nd\r\n"sv},
      {"raised: skipped entries are empty",
       4,
       {u"a", u"\u7DDA", u"c", u"", u"d"},
       "a\r\n\x90\xFC\r\nc\r\n\r\nd\r\n"sv,
       "\xEF\xBB\xBF"
       "a\r\n\xE7\xB7\x9A\r\nc\r\n\r\nd\r\n"sv},
  };
  for (const Row& r : rows) {
    for (const bool utf8 : {false, true}) {
      SCOPED_TRACE(testing::Message() << r.name << (utf8 ? ", UTF-8" : ", ANSI"));
      TJGdata d;
      d.MojiCode = utf8;
      d.SendMem(u"a");
      d.SendMem(u"\u7DDA");
      d.SendMem(u"c");
      d.t_MemN = r.setTo;
      d.SendMem(u"d");
      EXPECT_EQ(d.t_MemN, r.setTo + 1);
      EXPECT_EQ(d.t_Mem.size(), 1000u);
      for (size_t i = 0; i < r.entries.size(); ++i) EXPECT_EQ(d.t_Mem[i], r.entries[i]) << i;
      EXPECT_EQ(SaveAndRead(d), utf8 ? r.utf8 : r.ansi);
    }
  }
}

// The block rule sets the visible length, also downwards: t_MemN lowered to
// 0 makes the next line the first of a block of 1000.
TEST(MemLines, BlockRuleAfterTMemNLowered) {
  TJGdata d;
  for (int i = 0; i < 1500; ++i) d.SendMem(u"x");
  EXPECT_EQ(d.t_Mem.size(), 2000u);
  d.t_MemN = 0;
  d.SendMem(u"y");
  EXPECT_EQ(d.t_Mem.size(), 1000u);
  EXPECT_EQ(d.t_Mem[0], u"y");
  EXPECT_EQ(d.t_Mem[999], u"x");
  EXPECT_EQ(SaveAndRead(d), "y\r\n");
}

TEST(MemLines, StopThenSendStartsAFreshBuffer) {
  TJGdata d;
  d.MojiCode = false;
  d.SendMem(u"\U0001F600");  // not kept in CP932: the buffer takes UTF-8
  d.StopJwwGaibu();
  EXPECT_EQ(d.t_Mem.size(), 0u);
  EXPECT_EQ(d.t_Mem[0], u"");
  d.SendMem(u"\u7DDA");
  EXPECT_EQ(Visible(d), (std::vector<std::u16string>{u"\u7DDA"}));
  EXPECT_EQ(SaveAndRead(d), "\x90\xFC\r\n");
}

TEST(MemLines, AssignAndClear) {
  TMemLines m;
  m.assign(3, u"\u7DDA");
  EXPECT_EQ(m.size(), 3u);
  EXPECT_EQ(m[2], u"\u7DDA");
  EXPECT_EQ(m[3], u"");
  std::string scratch;
  EXPECT_EQ(TMemLines::TInternal::Saved(m, 2, false, scratch), "\x90\xFC\r\n\x90\xFC\r\n"sv);
  m.clear();
  EXPECT_TRUE(m.empty());
  EXPECT_EQ(m[0], u"");
}

// No line stored means no block to point into: the saved form of nothing is
// the mark alone or no byte at all, never a view of a block that is gone.
TEST(MemLines, SavedWithNoLineStored) {
  struct Row {
    const char* name;
    void (*prepare)(TMemLines&, bool utf8);
  };
  const Row rows[] = {
      {"never used", [](TMemLines&, bool) {}},
      {"cleared",
       [](TMemLines& m, bool utf8) {
         TMemLines::TInternal::Set(m, 0, u"lc1", utf8);
         m.clear();
       }},
      {"cut to nothing",
       [](TMemLines& m, bool utf8) {
         TMemLines::TInternal::Set(m, 1, u"lc1", utf8);
         m.resize(0);
       }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    for (const bool utf8 : {false, true}) {
      TMemLines m;
      r.prepare(m, utf8);
      std::string scratch;
      EXPECT_EQ(TMemLines::TInternal::Saved(m, 0, utf8, scratch), utf8 ? kBom : "");
    }
  }
}

}  // namespace
