// Byte-order marks, UTF-8/UTF-16 conversion and line splitting for the text
// files of the program (the exchange file and the position file).
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fields/Utf.h"  // Utf8ToUtf16, Utf16ToUtf8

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
template <class Char, class F>
void ForEachLineOf(std::basic_string_view<Char> text, F&& f) {
  size_t start = 0;
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    const Char c = text[i];
    if (c == Char('\r') || c == Char('\n')) {
      f(text.substr(start, i - start));
      i += (c == Char('\r') && i + 1 < n && text[i + 1] == Char('\n')) ? 2 : 1;
      start = i;
    } else {
      ++i;
    }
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

// End of the piece of body that starts at from: just after the last line
// break (CR, LF or CR LF, never split) within want bytes, or after the first
// one further on, or the end of body.
std::size_t PieceEnd(std::string_view body, std::size_t from, std::size_t want);

inline constexpr std::size_t kDecodePieceBytes = std::size_t{1} << 20;

// The text of DecodeText(bytes) in pieces of whole lines, so that a reader
// can let go of each piece once its lines are read: a piece of about
// kDecodePieceBytes bytes is a block of memory of its own, which goes back to
// the system when it is let go. The ANSI code page and
// UTF-8 are decoded a piece of lines at a time: a line break byte (or a NUL)
// is never part of a character there, so the pieces decode to exactly the
// units of the whole. UTF-16 comes as one piece. Throws std::bad_alloc when
// memory runs out.
std::vector<std::u16string> DecodePieces(std::string_view bytes);

// Every line followed by CR LF; UTF-8 with mark when utf8, else the ANSI
// code page (with a mark too if that code page is UTF-8). Throws
// std::bad_alloc when memory runs out, rather than answer a short text.
std::string EncodeLines(std::span<const std::u16string> lines, bool utf8);
