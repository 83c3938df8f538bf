// Byte-order marks, UTF-8/UTF-16 conversion and line splitting for the text
// files of the program (the exchange file and the position file).
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

enum class TextEncoding { Ansi, Utf8, Utf16LE, Utf16BE };

struct DecodedText {
  TextEncoding encoding = TextEncoding::Ansi;
  std::u16string text;  // mark removed, cut at the first NUL
};

// Detects EF BB BF, FF FE, FE FF (in this order), else the ANSI code page,
// and decodes. Invalid sequences become U+FFFD; nothing fails.
DecodedText DecodeText(std::string_view bytes);

std::u16string Utf8ToUtf16(std::string_view bytes);
std::string Utf16ToUtf8(std::u16string_view text);  // lone surrogate -> U+FFFD

// Calls f(std::u16string_view line) for each line; lines end at CR LF, lone
// CR or lone LF, and a final break does not start an empty line.
template <class F>
void ForEachLine(std::u16string_view text, F&& f) {
  size_t start = 0;
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    const char16_t c = text[i];
    if (c == u'\r' || c == u'\n') {
      f(text.substr(start, i - start));
      i += (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') ? 2 : 1;
      start = i;
    } else {
      ++i;
    }
  }
  if (start < n) f(text.substr(start));
}

std::vector<std::u16string> SplitLines(std::u16string_view text);

// Every line followed by CR LF; UTF-8 with mark when utf8, else the ANSI
// code page (with a mark too if that code page is UTF-8). Throws
// std::bad_alloc when memory runs out, rather than answer a short text.
std::string EncodeLines(std::span<const std::u16string> lines, bool utf8);
