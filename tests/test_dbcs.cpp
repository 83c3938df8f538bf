// The shared code page tables (platform/DbcsCodec): what is invalid and what
// is written is settled there, not by the converter a platform brings. First
// with a converter made up here that answers as Windows' and glibc's do in
// the cases where they differ; then the system's own ANSI code page (glibc
// on POSIX, wine or Windows in code page 932), which must give the same.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/CodePage.h"
#include "platform/DbcsCodec.h"
#include "tests/support/Support.h"

namespace {

using namespace std::string_view_literals;
using platform::DbcsDecoder;
using platform::DbcsEncoder;
using platform::DbcsLayout;

using testsupport::Hex;
using testsupport::Units;

// A few codes of CP932, answered the way a platform converter answers:
// Windows maps 0x80, 0xA0 and 0xFD to U+0080 and private-use characters and
// writes é as "e" (best fit); glibc writes U+301C as the bytes of U+FF5E.
struct FakeCp932 {
  std::map<std::string, char16_t, std::less<>> decode = {
      {"\x82\xA0", u'\u3042'}, {"\x81\x60", u'\uFF5E'}, {"\x81\x45", u'\u30FB'},
      {"\xB1", u'\uFF71'},     {"\x80", u'\u0080'},     {"\xA0", u'\uF8F0'},
      {"\xFD", u'\uF8F1'},
  };
  std::map<char16_t, std::string> encode = {
      {u'\u3042', "\x82\xA0"}, {u'\uFF5E', "\x81\x60"}, {u'\u301C', "\x81\x60"},
      {u'\u30FB', "\x81\x45"}, {u'\uFF71', "\xB1"},     {u'\u00E9', "e"},
      {u'\u00A5', "\\"},       {u'\u0080', "\x80"},     {u'\uF8F0', "\xA0"},
  };

  std::optional<char16_t> DecodeUnit(std::string_view unit) const {
    if (unit.size() == 1 && static_cast<unsigned char>(unit[0]) < 0x80) return char16_t(unit[0]);
    const auto it = decode.find(unit);
    if (it == decode.end()) return std::nullopt;
    return it->second;
  }
  std::optional<std::string> EncodeUnit(char16_t c) const {
    if (c < 0x80) return std::string(1, static_cast<char>(c));
    const auto it = encode.find(c);
    if (it == encode.end()) return std::nullopt;
    return it->second;
  }
};

class Tables : public ::testing::Test {
 protected:
  FakeCp932 fake_;
  DbcsDecoder decoder_{DbcsLayout::Cp932(),
                       [this](std::string_view u) { return fake_.DecodeUnit(u); }};
  DbcsEncoder encoder_{decoder_, [this](char16_t c) { return fake_.EncodeUnit(c); }};
};

struct DecodeRow {
  std::string_view bytes;
  std::u16string_view text;
};

TEST_F(Tables, Decoding) {
  const DecodeRow rows[] = {
      {"A\xB1\x82\xA0"sv, u"A\uFF71\u3042"},
      // Bytes that stand for nothing, whatever the converter says.
      {"\x80"sv, u"\uFFFD"},
      {"\xA0"sv, u"\uFFFD"},
      {"\xFD\xFE\xFF"sv, u"\uFFFD\uFFFD\uFFFD"},
      // A lead byte without its trail: one U+FFFD, the next byte read anew.
      {"\x82"sv, u"\uFFFD"},
      {"\x82\r\n"sv, u"\uFFFD\r\n"},
      {"\x82\x7F"sv, u"\uFFFD\u007F"},
      {"\x82 A"sv, u"\uFFFD A"},
      // A pair the code page leaves unassigned: one U+FFFD for the pair.
      {"\x85\x40"sv, u"\uFFFD"},
      {"\x85\x40"
       "A"sv,
       u"\uFFFDA"},
      {"\x82\x82\xA0"sv, u"\uFFFD\uFFFD"},
      {"\x81\x45"sv, u"\u30FB"},  // the character Windows also gives for what it cannot read
  };
  for (const DecodeRow& r : rows) {
    SCOPED_TRACE(Hex(r.bytes));
    const std::u16string text = decoder_.Decode(r.bytes);
    EXPECT_EQ(text, r.text) << Units(text);
  }
}

struct EncodeRow {
  std::u16string_view text;
  std::string_view bytes;
};

constexpr char16_t kLoneHigh[] = {u'a', 0xD83D, u'b', 0};
constexpr char16_t kLoneLow[] = {u'a', 0xDE00, u'b', 0};
constexpr char16_t kHighAtEnd[] = {u'a', 0xD83D, 0};
constexpr char16_t kHighThenPair[] = {0xD83D, 0xD83D, 0xDE00, 0};

TEST_F(Tables, EncodingOnlyWhatRoundTrips) {
  const EncodeRow rows[] = {
      {u"A\u3042\uFF5E\uFF71\u30FB", "A\x82\xA0\x81\x60\xB1\x81\x45"sv},
      {u"\u00E9", "?"sv},  // best fit
      {u"\u00A5", "?"sv},  // one way to a backslash
      {u"\u301C", "?"sv},  // one way to the bytes of U+FF5E
      {u"\u0080", "?"sv},  // bytes that read back as nothing
      {u"\uF8F0", "?"sv},
      {u"\u4E00", "?"sv},  // no mapping at all
      {u"?", "?"sv},
      {u"\U0001F600", "?"sv},
      {u"a\U0001F600\U0001F600b", "a??b"sv},
      {kLoneHigh, "a?b"sv},
      {kLoneLow, "a?b"sv},
      {kHighAtEnd, "a?"sv},
      {kHighThenPair, "??"sv},
  };
  for (const EncodeRow& r : rows) {
    SCOPED_TRACE(Units(r.text));
    const std::string bytes = encoder_.Encode(r.text);
    EXPECT_EQ(bytes, r.bytes) << Hex(bytes);
  }
}

TEST(DbcsLayout, FromLeadRanges) {
  // Pairs of first and last lead byte, ended by 0, 0 (as in CPINFO.LeadByte).
  const uint8_t ranges[] = {0x81, 0x9F, 0xE0, 0xE1, 0, 0, 0xF0, 0xF0};
  const DbcsLayout l = DbcsLayout::FromLeadRanges(ranges, 4);
  for (int b : {0x81, 0x90, 0x9F, 0xE0, 0xE1}) {
    EXPECT_TRUE(l.lead[b]) << b;
    EXPECT_FALSE(l.single[b]) << b;
  }
  for (int b : {0x00, 0x41, 0x80, 0xA0, 0xDF, 0xE2, 0xF0, 0xFF}) {
    EXPECT_FALSE(l.lead[b]) << b;
    EXPECT_TRUE(l.single[b]) << b;
  }
  EXPECT_FALSE(l.trail[0x0D]);
  EXPECT_FALSE(l.trail[0x3F]);
  EXPECT_TRUE(l.trail[0x40]);
  EXPECT_TRUE(l.trail[0xFE]);
  EXPECT_FALSE(l.trail[0xFF]);
}

// ------------------------------------------- the system's ANSI code page

// Both builds make the same choices in code page 932: a character is
// written only if it reads back as itself, otherwise as one '?'.
TEST(AnsiCodePage, WritesOnlyWhatReadsBack) {
  const EncodeRow rows[] = {
      {u"\u00E9\u00A5", "??"sv},  // Windows would write "e\" by best fit
      // glibc writes these five one way, as the bytes of the characters
      // on the next line.
      {u"\u301C\u2016\u2212\u2014\u203E", "?????"sv},
      {u"\uFF5E\u2225\uFF0D\u2015\uFFE3", "\x81\x60\x81\x61\x81\x7C\x81\x5C\x81\x50"sv},
      {u"\u0080\uF8F0\uF8F1", "???"sv},  // Windows' own one-byte extras
      {u"\U0001F600", "?"sv},
      {kLoneHigh, "a?b"sv},
      {u"\\~", "\\~"sv},
      {u"\u7DDA\u8272 \uFF71", "\x90\xFC\x90\x46 \xB1"sv},
  };
  for (const EncodeRow& r : rows) {
    SCOPED_TRACE(Units(r.text));
    const std::string bytes = platform::EncodeAnsi(r.text);
    EXPECT_EQ(bytes, r.bytes) << Hex(bytes);
    // The exact form: the same bytes when they read back as the text, none
    // otherwise, so the answer's writer need not read them back.
    std::string exact(3 * r.text.size(), '\0');
    const char* end = platform::EncodeAnsiExactInto(r.text, exact.data());
    if (platform::DecodeAnsi(bytes) == r.text) {
      ASSERT_NE(end, nullptr);
      EXPECT_EQ(std::string_view(exact.data(), static_cast<size_t>(end - exact.data())), bytes);
    } else {
      EXPECT_EQ(end, nullptr);
    }
  }
}

TEST(AnsiCodePage, ReadsInvalidBytesAlike) {
  const DecodeRow rows[] = {
      {"\x80\xA0\xFD\xFE\xFF"sv, u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"\x85\x40"
       "A"sv,
       u"\uFFFDA"},
      {"\x81\r\n"sv, u"\uFFFD\r\n"},
      {"a\x81"sv, u"a\uFFFD"},
      {"\x87\x54\xFA\x4A"sv, u"\u2160\u2160"},  // both codes of Roman numeral one
  };
  for (const DecodeRow& r : rows) {
    SCOPED_TRACE(Hex(r.bytes));
    const std::u16string text = platform::DecodeAnsi(r.bytes);
    EXPECT_EQ(text, r.text) << Units(text);
  }
}

}  // namespace
