// The text of a file read a piece at a time gives exactly the lines of
// decoding it whole, however the reads fall: a piece ends in a CR LF,
// beside a double-byte character, an invalid byte or a NUL, or inside a
// long line; and a read that fails ends the text as failed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "fields/TextPieces.h"

using namespace std::string_literals;

namespace {

constexpr size_t kPiece = kTextPieceBytes;

// The lines of bytes read through TTextPieces; failAt: the read that
// fails, 0 for none.
struct TRun {
  std::vector<std::u16string> lines;
  TextEncoding encoding;
  bool failed;
};
TRun Pieces(std::string_view bytes, int failAt = 0) {
  size_t at = 0;
  int reads = 0;
  TTextPieces text([&](char* to, size_t n) -> std::ptrdiff_t {
    if (++reads == failAt) return -1;
    const size_t k = std::min(n, bytes.size() - at);
    bytes.copy(to, k, at);
    at += k;
    return static_cast<std::ptrdiff_t>(k);
  });
  TRun run{{}, TextEncoding::Ansi, false};
  std::u16string_view piece;
  while (text.Next(piece)) {
    ForEachLine(piece, [&](std::u16string_view l) { run.lines.emplace_back(l); });
  }
  run.encoding = text.Encoding();
  run.failed = text.Failed();
  return run;
}

// UTF-16 BE bytes of text, after the mark.
std::string Utf16BE(std::u16string_view text) {
  std::string s = "\xFE\xFF";
  for (const char16_t c : text) {
    s += static_cast<char>(c >> 8);
    s += static_cast<char>(c & 0xFF);
  }
  return s;
}

// Filler lines of ASCII so that what follows starts at byte `at` of the
// body.
std::string PadTo(size_t at) {
  std::string s;
  while (s.size() + 12 <= at) s += "1 2 3 45678\n";  // 12 bytes a line
  s += std::string(at - s.size(), 'x');
  return s;
}

TEST(TextPieces, SameLinesAsDecodingWhole) {
  const std::string ascii = "1 2 3 4\r\n";
  const struct {
    const char* name;
    std::string bytes;
  } rows[] = {
      {"CR LF across the piece end", PadTo(kPiece - 1) + "\r\nhk 1\r\n"},
      {"lone CR at the piece end", PadTo(kPiece - 1) + "\rhk 1\n"},
      {"CP932 pair across the piece end", PadTo(kPiece - 1) + "\x90\xFC\x90\x46\r\nz1"},
      {"lead byte before the break", PadTo(kPiece - 2) + "\x90\r\n\x90\xFC"},
      {"trail-like ASCII after a lead", PadTo(kPiece) + "\x90"
                                                        "A\n"},
      {"NUL in the second piece", PadTo(kPiece + 10) + "ab\0cd\r\nlc1\r\n"s},
      {"NUL in the first piece", "lc1\r\nab\0cd\r\n"s + PadTo(2 * kPiece)},
      {"lead byte before a NUL", "lc1\r\nab\x90\0cd\r\n"s},
      {"UTF-8 cut before a NUL",
       "\xEF\xBB\xBF"
       "ab\xE7\xB7\0cd\r\n"s},
      {"a line longer than a piece", "hk 1\r\n" + std::string(3 * kPiece, 'y') + "\r\nlc2"},
      {"UTF-8 across the piece end",
       "\xEF\xBB\xBF" + PadTo(kPiece - 2) + "\xE7\xB7\x9A\xE8\x89\xB2\r\nlc1"},
      {"UTF-8 cut before a break", "\xEF\xBB\xBF" + PadTo(kPiece - 3) + "\xE7\xB7\r\n\xE8"},
      {"UTF-16 LE",
       "\xFF\xFE"
       "a\0\r\0\n\0b\0"s},
      {"UTF-16 BE, a pair across the piece end",
       Utf16BE(std::u16string(kPiece / 2 - 3, u'a') + u"\r\n\U0001F600\r\nb")},
      {"UTF-16 with a NUL unit",
       "\xFF\xFE"
       "a\0b\0\0\0c\0"s},
      {"UTF-16, an odd last byte",
       "\xFF\xFE"
       "a\0\n\0b"s},
      {"only the mark", "\xEF\xBB\xBF"},
      {"a mark cut short", "\xEF\xBB"},
      {"empty", ""},
      {"break at the very end", ascii + ascii},
      {"many pieces",
       [&] {
         std::string s;
         while (s.size() < 5 * kPiece) s += ascii + "ch 1 2 3 4 \"\x90\xFC\r" + "lc3\n";
         return s;
       }()},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    const DecodedText whole = DecodeText(r.bytes);
    const TRun run = Pieces(r.bytes);
    EXPECT_EQ(run.lines, SplitLines(whole.text));
    EXPECT_EQ(run.encoding, whole.encoding);
    EXPECT_FALSE(run.failed);
  }
}

TEST(TextPieces, ReadThatFailsEndsTheText) {
  const std::string bytes = PadTo(3 * kPiece) + "\r\n";
  for (const int failAt : {1, 2, 4}) {
    SCOPED_TRACE("read " + std::to_string(failAt));
    EXPECT_TRUE(Pieces(bytes, failAt).failed);
  }
}

}  // namespace
