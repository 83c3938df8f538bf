/*
 * Turns file bytes into UTF-16 text, and lines back into bytes. Decoding runs from DetectEncoding,
 * which measures the mark, through DecodedRoom, which bounds the output, to DecodeInto, which
 * writes through a bare pointer into that room. DecodeBody and DecodeText wrap these steps for
 * strings, and the mark must be stripped before a body is decoded. EncodeLines goes the other way
 * and ends every line with CR LF.
 */
#include "fields/TextCodec.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "platform/CodePage.h"
#include "platform/Utf.h"

namespace {

// UTF-16 with the given byte order; lone surrogates and an odd final byte
// become U+FFFD. Writes at most (size + 1) / 2 units.
char16_t* WriteUtf16Decoded(char16_t* o, std::string_view bytes, bool bigEndian) {
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
  const std::size_t units = bytes.size() / 2;
  const auto unitAt = [&](std::size_t k) -> char16_t {
    const uint8_t a = p[2 * k];
    const uint8_t b = p[2 * k + 1];
    // The bytes 41 00 give 0x0041 in little-endian order and 0x4100 in big-endian order.
    return static_cast<char16_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
  };
  std::size_t k = 0;
  while (k < units) {
    const char16_t c = unitAt(k);
    // The bound is tested before the second unitAt, which would otherwise read past the end. A
    // high surrogate without its partner is replaced alone, and the unit after it is examined
    // afresh.
    if (utf::IsHighSurrogate(c) && k + 1 < units && utf::IsLowSurrogate(unitAt(k + 1))) {
      *o++ = c;
      *o++ = unitAt(k + 1);
      k += 2;
      continue;
    }
    *o++ = utf::IsSurrogate(c) ? utf::kReplacement : c;
    ++k;
  }
  if (bytes.size() % 2 != 0) *o++ = utf::kReplacement;
  return o;
}

bool StartsWith(std::string_view bytes, std::string_view mark) {
  // substr clamps to the bytes there are, so input shorter than the mark compares unequal.
  return bytes.substr(0, mark.size()) == mark;
}

// Length of the text with CR LF after every line, in UTF-16 units or in
// UTF-8 bytes.
std::size_t TotalLength(std::span<const std::u16string> lines, bool utf8) {
  std::size_t total = 0;
  for (const std::u16string& line : lines)
    total += (utf8 ? utf::Utf8Length(line) : line.size()) + 2;
  return total;
}

}  // namespace

TextEncoding DetectEncoding(std::string_view bytes, std::size_t& markLength) {
  if (StartsWith(bytes, utf::kMark)) {
    markLength = utf::kMark.size();
    return TextEncoding::Utf8;
  }
  if (StartsWith(bytes, "\xFF\xFE")) {
    markLength = 2;
    return TextEncoding::Utf16LE;
  }
  if (StartsWith(bytes, "\xFE\xFF")) {
    markLength = 2;
    return TextEncoding::Utf16BE;
  }
  markLength = 0;
  return TextEncoding::Ansi;
}

std::size_t DecodedRoom(TextEncoding encoding, std::string_view body) {
  const bool utf16 = encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16BE;
  // Five UTF-16 bytes need (5 + 1) / 2 = 3 units: two whole ones and the replacement for the odd
  // byte.
  return utf16 ? (body.size() + 1) / 2 : body.size();
}

char16_t* DecodeInto(TextEncoding encoding, std::string_view body, char16_t* out) {
  switch (encoding) {
    case TextEncoding::Utf8:
      return utf::DecodeUtf8<utf::Lone::Replace>(out, body);
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE:
      return WriteUtf16Decoded(out, body, encoding == TextEncoding::Utf16BE);
    case TextEncoding::Ansi:
      break;
  }
  return platform::DecodeAnsiInto(body, out);
}

void DecodeBody(TextEncoding encoding, std::string_view body, std::u16string& out) {
  out.clear();
  utf::AppendWritten(out, DecodedRoom(encoding, body),
                     [&](char16_t* o) { return DecodeInto(encoding, body, o); });
}

DecodedText DecodeText(std::string_view bytes) {
  DecodedText result;
  std::size_t mark = 0;
  result.encoding = DetectEncoding(bytes, mark);
  // The NUL is sought after decoding, because UTF-16 bytes such as 41 00 contain zero bytes that
  // end nothing.
  DecodeBody(result.encoding, bytes.substr(mark), result.text);
  // A NUL ends the text.
  if (const std::size_t nul = result.text.find(char16_t{0}); nul != std::u16string::npos) {
    result.text.resize(nul);
  }
  return result;
}

std::vector<std::u16string> SplitLines(std::u16string_view text) {
  std::vector<std::u16string> lines;
  // Each view is copied, so the result outlives text; "a\r\n\nb" gives "a", "" and "b".
  ForEachLine(text, [&lines](std::u16string_view line) { lines.emplace_back(line); });
  return lines;
}

std::string EncodeLines(std::span<const std::u16string> lines, bool utf8) {
  if (utf8) {
    // The length is computed up front because the loop writes through o without bounds checks; it
    // has to agree with what EncodeUtf8 emits.
    std::string out(utf::kMark.size() + TotalLength(lines, true), '\0');
    char* o = std::copy(utf::kMark.begin(), utf::kMark.end(), out.data());
    for (const std::u16string& line : lines) {
      o = utf::EncodeUtf8<utf::Lone::Replace>(o, line);
      *o++ = '\r';
      *o++ = '\n';
    }
    return out;
  }
  std::u16string text;
  text.reserve(TotalLength(lines, false));
  for (const std::u16string& line : lines) {
    text.append(line);
    text.append(u"\r\n");
  }
  std::string encoded = platform::EncodeAnsi(text);
  // The mark lets DetectEncoding recognise the bytes as UTF-8 even where the ANSI code page is
  // another one.
  if (platform::AnsiIsUtf8()) encoded.insert(0, utf::kMark);
  return encoded;
}
