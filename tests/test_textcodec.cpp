// Byte-order marks, UTF-8 and UTF-16 decoding with replacement, UTF-8
// encoding, line splitting and the encoding of whole files of lines.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "fields/TextCodec.h"
#include "platform/CodePage.h"
#include "platform/Utf.h"
#include "tests/support/Support.h"

namespace {

using namespace std::string_view_literals;

constexpr char16_t R = 0xFFFD;  // replacement character

using testsupport::Hex;
using testsupport::Units;

// --------------------------------------------------------------- DecodeText

struct DecodeCase {
  std::string_view bytes;
  TextEncoding encoding;
  std::u16string_view text;
};

const DecodeCase kDecodeCases[] = {
    {""sv, TextEncoding::Ansi, u""},
    {"hk 2.5\r\n"sv, TextEncoding::Ansi, u"hk 2.5\r\n"},
    // UTF-8 mark.
    {"\xEF\xBB\xBF"sv, TextEncoding::Utf8, u""},
    {"\xEF\xBB\xBFhk 2.5\r\n"sv, TextEncoding::Utf8, u"hk 2.5\r\n"},
    {"\xEF\xBB\xBF\xE7\xB7\x9A\xE8\x89\xB2"sv, TextEncoding::Utf8, u"\u7DDA\u8272"},
    {"\xEF\xBB\xBF\xEF\xBB\xBF"
     "a"sv,
     TextEncoding::Utf8, u"\uFEFFa"},  // only the first is the mark
    {"\xEF\xBB\xBF\xFF\xFE"sv, TextEncoding::Utf8, u"\uFFFD\uFFFD"},
    {"\xEF\xBB\xBF"
     "ab\0cd"sv,
     TextEncoding::Utf8, u"ab"},
    // UTF-16 little-endian mark.
    {"\xFF\xFE"sv, TextEncoding::Utf16LE, u""},
    {"\xFF\xFEh\0k\0"sv, TextEncoding::Utf16LE, u"hk"},
    {"\xFF\xFE\xDA\x7D\x72\x82"sv, TextEncoding::Utf16LE, u"\u7DDA\u8272"},
    {"\xFF\xFE\x3D\xD8\x00\xDE"sv, TextEncoding::Utf16LE, u"\U0001F600"},
    {"\xFF\xFE\x3D\xD8"sv, TextEncoding::Utf16LE, u"\uFFFD"},  // lone high at the end
    {"\xFF\xFE\x3D\xD8"
     "a\0"sv,
     TextEncoding::Utf16LE, u"\uFFFDa"},  // high, then no low
    {"\xFF\xFE\x00\xDE"
     "a\0"sv,
     TextEncoding::Utf16LE, u"\uFFFDa"},                                     // lone low
    {"\xFF\xFE\x00\xDE\x3D\xD8"sv, TextEncoding::Utf16LE, u"\uFFFD\uFFFD"},  // low before high
    {"\xFF\xFE"
     "a\0b"sv,
     TextEncoding::Utf16LE, u"a\uFFFD"},  // odd final byte
    {"\xFF\xFE"
     "a\0\0\0b\0"sv,
     TextEncoding::Utf16LE, u"a"},  // NUL ends the text
    {"\xFF\xFE\xFE\xFF"sv, TextEncoding::Utf16LE, u"\uFFFE"},
    // UTF-16 big-endian mark.
    {"\xFE\xFF"sv, TextEncoding::Utf16BE, u""},
    {"\xFE\xFF\0h\0k"sv, TextEncoding::Utf16BE, u"hk"},
    {"\xFE\xFF\x7D\xDA"sv, TextEncoding::Utf16BE, u"\u7DDA"},
    {"\xFE\xFF\xD8\x3D\xDE\x00"sv, TextEncoding::Utf16BE, u"\U0001F600"},
    {"\xFE\xFF\xDE\x00"sv, TextEncoding::Utf16BE, u"\uFFFD"},
    {"\xFE\xFF\0a\0"sv, TextEncoding::Utf16BE, u"a\uFFFD"},
    // No mark: the ANSI code page; a NUL ends the text there too.
    {"ab\0cd"sv, TextEncoding::Ansi, u"ab"},
    {"\0ab"sv, TextEncoding::Ansi, u""},
    {"\xEF\xBB"sv, TextEncoding::Ansi, {}},  // not a whole mark: text as the code page reads it
    {"\xFF"sv, TextEncoding::Ansi, {}},
    {"\xFE"sv, TextEncoding::Ansi, {}},
};

TEST(DecodeText, MarksAndReplacement) {
  for (const DecodeCase& c : kDecodeCases) {
    SCOPED_TRACE(Hex(c.bytes));
    const DecodedText d = DecodeText(c.bytes);
    EXPECT_EQ(d.encoding, c.encoding);
    if (c.encoding == TextEncoding::Ansi && c.text.data() == nullptr) {
      EXPECT_EQ(d.text, platform::DecodeAnsi(c.bytes));
    } else {
      EXPECT_EQ(d.text, c.text) << Units(d.text);
    }
  }
}

TEST(DecodeText, AnsiTextIsReadThroughTheCodePage) {
  const DecodedText d = DecodeText("lynWall\r\n\x82\xA0\r\n");
  EXPECT_EQ(d.encoding, TextEncoding::Ansi);
  EXPECT_EQ(d.text, platform::DecodeAnsi("lynWall\r\n\x82\xA0\r\n"));
  EXPECT_EQ(d.text.substr(0, 9), u"lynWall\r\n");
}

// -------------------------------------------------------------- Utf8ToUtf16

struct Utf8Case {
  std::string_view bytes;
  std::u16string_view text;
};

const Utf8Case kUtf8Cases[] = {
    {""sv, u""},
    {"abc"sv, u"abc"},
    {"a\0b"sv, u"a\0b"sv},  // no cut here: only DecodeText ends at NUL
    // Boundaries of each length.
    {"\x7F"sv, u"\u007F"},
    {"\xC2\x80"sv, u"\u0080"},
    {"\xDF\xBF"sv, u"\u07FF"},
    {"\xE0\xA0\x80"sv, u"\u0800"},
    {"\xED\x9F\xBF"sv, u"\uD7FF"},
    {"\xEE\x80\x80"sv, u"\uE000"},
    {"\xEF\xBF\xBF"sv, u"\uFFFF"},
    {"\xEF\xBF\xBD"sv, u"\uFFFD"},
    {"\xEF\xBB\xBF"sv, u"\uFEFF"},  // a mark is only a mark at the start of a file
    {"\xF0\x90\x80\x80"sv, u"\U00010000"},
    {"\xF0\x9F\x98\x80"sv, u"\U0001F600"},
    {"\xF4\x8F\xBF\xBF"sv, u"\U0010FFFF"},
    // One U+FFFD per maximal subpart.
    {"\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64"sv,
     u"a\uFFFD\uFFFD\uFFFDb\uFFFDc\uFFFD\uFFFDd"},
    {"\x80"sv, u"\uFFFD"},
    {"\xBF\xBF"sv, u"\uFFFD\uFFFD"},
    {"\xC0\xAF"sv, u"\uFFFD\uFFFD"},  // overlong, C0 starts nothing
    {"\xC1\xBF"sv, u"\uFFFD\uFFFD"},
    {"\xE0\x80\xAF"sv, u"\uFFFD\uFFFD\uFFFD"},  // overlong three-byte form
    {"\xE0\x9F\xBF"sv, u"\uFFFD\uFFFD\uFFFD"},
    {"\xED\xA0\x80"sv, u"\uFFFD\uFFFD\uFFFD"},  // encoded surrogate
    {"\xED\xBF\xBF"sv, u"\uFFFD\uFFFD\uFFFD"},
    {"\xF0\x8F\xBF\xBF"sv, u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // overlong four-byte form
    {"\xF4\x90\x80\x80"sv, u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
    {"\xF5\x80"sv, u"\uFFFD\uFFFD"},
    {"\xFF"sv, u"\uFFFD"},
    {"\xE7\xB7"sv, u"\uFFFD"},  // cut at the end
    {"\xF0\x9F\x98"sv, u"\uFFFD"},
    {"\xE1\x80"
     "A"sv,
     u"\uFFFDA"},  // the breaking byte is read again
    {"\xC2"
     "\xE7\xB7\x9A"sv,
     u"\uFFFD\u7DDA"},
    {"\xF0\x9F"
     "\xF0\x9F\x98\x80"sv,
     u"\uFFFD\U0001F600"},
};

TEST(Utf8ToUtf16, TableOfBytes) {
  for (const Utf8Case& c : kUtf8Cases) {
    SCOPED_TRACE(Hex(c.bytes));
    const std::u16string text = Utf8ToUtf16(c.bytes);
    EXPECT_EQ(text, c.text) << Units(text);
  }
}

// -------------------------------------------------------------- Utf16ToUtf8

constexpr char16_t kLoneHigh[] = {0xD800, 0};
constexpr char16_t kLoneLowThenA[] = {0xDC00, u'a', 0};
constexpr char16_t kHighHighLow[] = {0xD83D, 0xD83D, 0xDE00, 0};
constexpr char16_t kLowHigh[] = {0xDE00, 0xD83D, 0};

// bytes: a file's form, lone surrogates as U+FFFD. kept: the output
// buffer's form (Lone::Keep), lone surrogates as the bytes of their own code.
struct Utf16Case {
  std::u16string_view text;
  std::string_view bytes;
  std::string_view kept;
};

const Utf16Case kUtf16Cases[] = {
    {u"", ""sv, ""sv},
    {u"hq", "hq"sv, "hq"sv},
    {u"\u0080", "\xC2\x80"sv, "\xC2\x80"sv},
    {u"\u07FF", "\xDF\xBF"sv, "\xDF\xBF"sv},
    {u"\u0800", "\xE0\xA0\x80"sv, "\xE0\xA0\x80"sv},
    {u"\uFFFF", "\xEF\xBF\xBF"sv, "\xEF\xBF\xBF"sv},
    {u"\u7DDA\u8272", "\xE7\xB7\x9A\xE8\x89\xB2"sv, "\xE7\xB7\x9A\xE8\x89\xB2"sv},
    {u"\U0001F600", "\xF0\x9F\x98\x80"sv, "\xF0\x9F\x98\x80"sv},
    {u"\U0010FFFF", "\xF4\x8F\xBF\xBF"sv, "\xF4\x8F\xBF\xBF"sv},
    {kLoneHigh, "\xEF\xBF\xBD"sv, "\xED\xA0\x80"sv},
    {kLoneLowThenA,
     "\xEF\xBF\xBD"
     "a"sv,
     "\xED\xB0\x80"
     "a"sv},
    {kHighHighLow, "\xEF\xBF\xBD\xF0\x9F\x98\x80"sv, "\xED\xA0\xBD\xF0\x9F\x98\x80"sv},
    {kLowHigh, "\xEF\xBF\xBD\xEF\xBF\xBD"sv, "\xED\xB8\x80\xED\xA0\xBD"sv},
};

TEST(Utf16ToUtf8, TableOfTexts) {
  for (const Utf16Case& c : kUtf16Cases) {
    SCOPED_TRACE(Units(c.text));
    const std::string bytes = Utf16ToUtf8(c.text);
    EXPECT_EQ(bytes, c.bytes) << Hex(bytes);
  }
}

// The kept form is as long as the file's form, says when it holds a lone
// surrogate, and reads back as the very text; a file reader still takes
// each of its surrogate bytes as ill-formed.
TEST(Utf16ToUtf8, KeptFormGivesAnyTextBack) {
  for (const Utf16Case& c : kUtf16Cases) {
    SCOPED_TRACE(Units(c.text));
    ASSERT_EQ(utf::Utf8Length(c.text), c.kept.size());
    std::string kept(c.kept.size(), '\0');
    bool metLone = false;
    utf::EncodeUtf8<utf::Lone::Keep>(kept.data(), c.text, &metLone);
    EXPECT_EQ(kept, c.kept) << Hex(kept);
    EXPECT_EQ(metLone, c.kept != c.bytes);
    std::u16string back;
    utf::AppendUtf8Decoded<utf::Lone::Keep>(back, kept);
    EXPECT_EQ(back, c.text) << Units(back);
    if (metLone) {
      EXPECT_NE(Utf8ToUtf16(kept), c.text);
    }
  }
}

TEST(Utf16ToUtf8, WellFormedTextComesBack) {
  // Every unit that is no surrogate, and a few pairs.
  std::u16string text;
  for (char32_t c = 1; c < 0x10000; ++c) {
    if (c < 0xD800 || c > 0xDFFF) text.push_back(static_cast<char16_t>(c));
  }
  text += u"\U00010000\U0001F600\U0010FFFF";
  EXPECT_EQ(Utf8ToUtf16(Utf16ToUtf8(text)), text);
}

// --------------------------------------------------------------- SplitLines

struct SplitCase {
  std::u16string_view text;
  std::vector<std::u16string> lines;
};

const SplitCase kSplitCases[] = {
    {u"", {}},
    {u"a", {u"a"}},
    {u"a\r\n", {u"a"}},
    {u"a\r", {u"a"}},
    {u"a\n", {u"a"}},
    {u"a\r\nb", {u"a", u"b"}},
    {u"a\rb\nc\r\nd", {u"a", u"b", u"c", u"d"}},
    {u"a\rb\nc\r\nd\r\n", {u"a", u"b", u"c", u"d"}},
    {u"\r\n", {u""}},
    {u"\n", {u""}},
    {u"\r\n\r\n", {u"", u""}},
    {u"a\n\nb", {u"a", u"", u"b"}},
    {u"a\r\rb", {u"a", u"", u"b"}},
    {u"a\n\rb", {u"a", u"", u"b"}},  // LF then CR is two breaks
    {u"a\r\n\nb", {u"a", u"", u"b"}},
    {u" hk 2.5 \t\r\n", {u" hk 2.5 \t"}},
};

TEST(SplitLines, BreaksAtCrLfLoneCrAndLoneLf) {
  for (const SplitCase& c : kSplitCases) {
    SCOPED_TRACE(Units(c.text));
    EXPECT_EQ(SplitLines(c.text), c.lines);
  }
}

// -------------------------------------------------------------- EncodeLines

struct EncodeCase {
  std::vector<std::u16string> lines;
  bool utf8;
  std::string_view bytes;
};

const EncodeCase kEncodeCases[] = {
    {{u"hq"}, true, "\xEF\xBB\xBFhq\r\n"sv},
    {{u"hq"}, false, "hq\r\n"sv},
    {{}, true, "\xEF\xBB\xBF"sv},
    {{}, false, ""sv},
    {{u"hd", u"", u"lc1"}, true, "\xEF\xBB\xBFhd\r\n\r\nlc1\r\n"sv},
    {{u"hd", u"", u"lc1"}, false, "hd\r\n\r\nlc1\r\n"sv},
    {{u"ch 0 0 1 0 \"\u7DDA\u8272"},
     true,
     "\xEF\xBB\xBF"
     "ch 0 0 1 0 \"\xE7\xB7\x9A\xE8\x89\xB2\r\n"sv},
    {{u"ch 0 0 1 0 \"\u7DDA\u8272"}, false, "ch 0 0 1 0 \"\x90\xFC\x90\x46\r\n"sv},
    {{u"\U0001F600"}, true, "\xEF\xBB\xBF\xF0\x9F\x98\x80\r\n"sv},
    {{u"\U0001F600"}, false, "?\r\n"sv},
    {{kLoneHigh}, true, "\xEF\xBB\xBF\xEF\xBF\xBD\r\n"sv},
    // A pair split over two lines is two lone surrogates.
    {{std::u16string(1, char16_t{0xD83D}), std::u16string(1, char16_t{0xDE00})},
     true,
     "\xEF\xBB\xBF\xEF\xBF\xBD\r\n\xEF\xBF\xBD\r\n"sv},
    {{std::u16string(1, char16_t{0xD83D}), std::u16string(1, char16_t{0xDE00})},
     false,
     "?\r\n?\r\n"sv},
    {{u"caf\u00E9"}, false, "caf?\r\n"sv},
};

TEST(EncodeLines, EveryLineEndsWithCrLf) {
  for (const EncodeCase& c : kEncodeCases) {
    SCOPED_TRACE(testing::Message() << (c.utf8 ? "utf8 " : "ansi ") << Hex(c.bytes));
    const std::string bytes = EncodeLines(c.lines, c.utf8);
    EXPECT_EQ(bytes, c.bytes) << Hex(bytes);
  }
}

TEST(EncodeLines, ReadsBackAsTheSameLines) {
  const std::vector<std::u16string> lines = {u"hd",
                                             u"lg0",
                                             u"ly1",
                                             u"lc5",
                                             u" 0 0 100 100",
                                             u"",
                                             u"ch 0 0 1 0 \"\u7DDA\u8272 \uFF71",
                                             u"file=C:\\Sorvik\\\u56F3\u9762 1.svd"};
  for (const bool utf8 : {true, false}) {
    SCOPED_TRACE(utf8);
    const DecodedText d = DecodeText(EncodeLines(lines, utf8));
    EXPECT_EQ(d.encoding, utf8 ? TextEncoding::Utf8 : TextEncoding::Ansi);
    EXPECT_EQ(SplitLines(d.text), lines);
  }
}

}  // namespace
