// Reading the exchange file a piece of lines at a time gives exactly the
// lines of decoding it whole, wherever a piece ends: in a CR LF, beside a
// double-byte character, an invalid byte or a NUL, or inside a long line.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "fields/TextCodec.h"

using namespace std::string_literals;
using namespace std::string_view_literals;

namespace {

constexpr size_t kPiece = kDecodePieceBytes;

std::vector<std::u16string> Pieces(std::string_view bytes, TextEncoding& enc) {
  std::vector<std::u16string> lines;
  const FileText text = FindText(bytes);
  enc = text.encoding;
  ForEachTextPiece(text, [&lines](std::u16string_view piece) {
    ForEachLine(piece, [&lines](std::u16string_view l) { lines.emplace_back(l); });
  });
  return lines;
}

// Filler lines of ASCII so that `tail` starts at byte `at` of the body.
std::string PadTo(size_t at) {
  std::string s;
  while (s.size() + 12 <= at) s += "1 2 3 45678\n";  // 12 bytes a line
  s += std::string(at - s.size(), 'x');
  return s;
}

TEST(TextPieces, PieceEnd) {
  const struct {
    std::string_view body;
    size_t from, want, end;
  } rows[] = {
      {"ab\ncd\nef"sv, 0, 4, 3},  // just after the last break within want
      {"ab\ncd\nef"sv, 3, 4, 6}, {"ab\ncd\nef"sv, 6, 4, 8},  // the rest fits
      {"ab\r\ncd"sv, 0, 3, 4},                               // a CR keeps its LF
      {"ab\rcd"sv, 0, 3, 3},                                 // a lone CR
      {"abcdef\nxy"sv, 0, 3, 7},                             // no break within want: up to the next
      {"abcdef"sv, 0, 3, 6},                                 // no break at all
      {"\n\n\n"sv, 0, 2, 2},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << r.from << " " << r.want);
    EXPECT_EQ(PieceEnd(r.body, r.from, r.want), r.end);
  }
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
      {"UTF-16 decoded whole",
       "\xFF\xFE"
       "a\0\r\0\n\0b\0"s},
      {"only the mark", "\xEF\xBB\xBF"},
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
    TextEncoding enc = TextEncoding::Utf16BE;
    EXPECT_EQ(Pieces(r.bytes, enc), SplitLines(whole.text));
    EXPECT_EQ(enc, whole.encoding);
  }
}

}  // namespace
