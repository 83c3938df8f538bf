// Byte-order marks, UTF-8/UTF-16 conversion and line splitting for the text
// files of the program (the exchange file and the position file).
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Utf.h"  // Utf8ToUtf16, Utf16ToUtf8

enum class TextEncoding { Ansi, Utf8, Utf16LE, Utf16BE };

struct DecodedText {
  TextEncoding encoding = TextEncoding::Ansi;
  std::u16string text;  // mark removed, cut at the first NUL
};

// Detects EF BB BF, FF FE, FE FF (in this order), else the ANSI code page,
// and decodes. Invalid sequences become U+FFFD; nothing fails.
DecodedText DecodeText(std::string_view bytes);

// Calls f(line) for each line of text, as a view of the same kind; lines
// end at CR LF, lone CR or lone LF, and a final break does not start an
// empty line. The byte form serves counting before decoding.
// The position of the first CR or LF of text at or after i, or its size.
// Eight bytes (four UTF-16 units) at a time where the machine stores the
// lowest address lowest: a lane equal to CR or LF shows as its high bit in
// (x - ones) & ~x, and the first lane so marked is always a true one.
template <class Char>
size_t NextBreak(std::basic_string_view<Char> text, size_t i) {
  const size_t n = text.size();
  if constexpr (std::endian::native == std::endian::little &&
                (sizeof(Char) == 1 || sizeof(Char) == 2)) {
    constexpr size_t kLanes = sizeof(uint64_t) / sizeof(Char);
    constexpr uint64_t kOnes = sizeof(Char) == 1 ? 0x0101010101010101u : 0x0001000100010001u;
    constexpr uint64_t kHighs = kOnes << (8 * sizeof(Char) - 1);
    for (; i + kLanes <= n; i += kLanes) {
      uint64_t w = 0;
      std::memcpy(&w, text.data() + i, sizeof w);
      const uint64_t cr = w ^ (kOnes * '\r');
      const uint64_t lf = w ^ (kOnes * '\n');
      const uint64_t hit = (((cr - kOnes) & ~cr) | ((lf - kOnes) & ~lf)) & kHighs;
      if (hit != 0) return i + static_cast<size_t>(std::countr_zero(hit)) / (8 * sizeof(Char));
    }
  }
  while (i < n && text[i] != Char('\r') && text[i] != Char('\n')) ++i;
  return i;
}

template <class Char, class F>
void ForEachLineOf(std::basic_string_view<Char> text, F&& f) {
  const size_t n = text.size();
  size_t start = 0;
  while (start < n) {
    const size_t i = NextBreak(text, start);
    if (i == n) break;
    f(text.substr(start, i - start));
    start = i + ((text[i] == Char('\r') && i + 1 < n && text[i + 1] == Char('\n')) ? 2 : 1);
  }
  if (start < n) f(text.substr(start));
}

template <class F>
void ForEachLine(std::u16string_view text, F&& f) {
  ForEachLineOf(text, f);
}

template <class F>
void ForEachLine(std::string_view bytes, F&& f) {
  ForEachLineOf(bytes, f);
}

std::vector<std::u16string> SplitLines(std::u16string_view text);

// The encoding that DecodeText detects; markLength receives the size of the
// byte-order mark (0 for the ANSI code page).
TextEncoding DetectEncoding(std::string_view bytes, std::size_t& markLength);

// Decodes bytes that carry no mark into out, replacing what it held; the same
// units DecodeText gives for them, before the cut at a NUL.
void DecodeBody(TextEncoding encoding, std::string_view body, std::u16string& out);

// Room that DecodeInto needs for body: one unit per byte in ANSI and UTF-8,
// one per two bytes (and one for an odd last byte) in UTF-16.
std::size_t DecodedRoom(TextEncoding encoding, std::string_view body);
// Decodes body (no mark) into out, which has DecodedRoom units; returns the
// end of what was written. The same units DecodeBody gives.
char16_t* DecodeInto(TextEncoding encoding, std::string_view body, char16_t* out);

// Every line followed by CR LF; UTF-8 with mark when utf8, else the ANSI
// code page (with a mark too if that code page is UTF-8). Throws
// std::bad_alloc when memory runs out, rather than answer a short text.
std::string EncodeLines(std::span<const std::u16string> lines, bool utf8);
