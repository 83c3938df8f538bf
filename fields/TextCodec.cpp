#include "fields/TextCodec.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>

#include "platform/Platform.h"

namespace {

constexpr char16_t kReplacement = 0xFFFD;
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

constexpr bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
constexpr bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

char16_t* WriteCodePoint(char16_t* o, char32_t cp) {
  if (cp < 0x10000) {
    *o++ = static_cast<char16_t>(cp);
  } else {
    cp -= 0x10000;
    *o++ = static_cast<char16_t>(0xD800 + (cp >> 10));
    *o++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
  }
  return o;
}

// Range allowed for the second byte of a sequence led by lead; the third and
// fourth bytes are always 80..BF.
struct SecondRange {
  uint8_t low;
  uint8_t high;
};

constexpr SecondRange SecondByteRange(uint8_t lead) {
  switch (lead) {
    case 0xE0: return {0xA0, 0xBF};
    case 0xED: return {0x80, 0x9F};
    case 0xF0: return {0x90, 0xBF};
    case 0xF4: return {0x80, 0x8F};
    default: return {0x80, 0xBF};
  }
}

// Number of bytes of a well-formed sequence starting with lead; 0 when lead
// can start none (80..C1, F5..FF).
constexpr int SequenceLength(uint8_t lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// Decodes UTF-8; each maximal subpart of an ill-formed sequence becomes one
// U+FFFD and decoding resumes at the byte that broke it. Writes at most one
// unit per byte.
char16_t* WriteUtf8Decoded(char16_t* o, std::string_view bytes) {
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n) {
    const uint8_t lead = p[i];
    if (lead < 0x80) {
      *o++ = lead;
      ++i;
      continue;
    }
    const int length = SequenceLength(lead);
    if (length == 0) {
      *o++ = kReplacement;
      ++i;
      continue;
    }
    char32_t cp = lead & (0x7F >> length);
    std::size_t k = 1;
    for (; k < static_cast<std::size_t>(length); ++k) {
      if (i + k >= n) break;
      const uint8_t b = p[i + k];
      const SecondRange range = k == 1 ? SecondByteRange(lead) : SecondRange{0x80, 0xBF};
      if (b < range.low || b > range.high) break;
      cp = (cp << 6) | (b & 0x3F);
    }
    if (k == static_cast<std::size_t>(length)) {
      o = WriteCodePoint(o, cp);
    } else {
      *o++ = kReplacement;
    }
    i += k;
  }
  return o;
}

// UTF-16 with the given byte order; lone surrogates and an odd final byte
// become U+FFFD. Writes at most (size + 1) / 2 units.
char16_t* WriteUtf16Decoded(char16_t* o, std::string_view bytes, bool bigEndian) {
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
  const std::size_t units = bytes.size() / 2;
  const auto unitAt = [&](std::size_t k) -> char16_t {
    const uint8_t a = p[2 * k];
    const uint8_t b = p[2 * k + 1];
    return static_cast<char16_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
  };
  std::size_t k = 0;
  while (k < units) {
    const char16_t c = unitAt(k);
    if (IsHighSurrogate(c) && k + 1 < units && IsLowSurrogate(unitAt(k + 1))) {
      *o++ = c;
      *o++ = unitAt(k + 1);
      k += 2;
      continue;
    }
    *o++ = IsHighSurrogate(c) || IsLowSurrogate(c) ? kReplacement : c;
    ++k;
  }
  if (bytes.size() % 2 != 0) *o++ = kReplacement;
  return o;
}

// Runs write(pointer) into text grown by capacity units, then cuts text to
// what was written.
template <class Write>
void AppendWritten(std::u16string& text, std::size_t capacity, Write write) {
  const std::size_t old = text.size();
  text.resize(old + capacity);
  char16_t* const end = write(text.data() + old);
  text.resize(static_cast<std::size_t>(end - text.data()));
}

// Writes the UTF-8 form (Utf8Length bytes); a lone surrogate as U+FFFD.
char* WriteUtf8Encoded(char* o, std::u16string_view text) {
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    char32_t cp = text[i];
    if (IsHighSurrogate(cp) && i + 1 < n && IsLowSurrogate(text[i + 1])) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (IsHighSurrogate(cp) || IsLowSurrogate(cp)) {
      cp = kReplacement;
    }
    if (cp < 0x80) {
      *o++ = static_cast<char>(cp);
    } else if (cp < 0x800) {
      *o++ = static_cast<char>(0xC0 | (cp >> 6));
      *o++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      *o++ = static_cast<char>(0xE0 | (cp >> 12));
      *o++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      *o++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      *o++ = static_cast<char>(0xF0 | (cp >> 18));
      *o++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      *o++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      *o++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return o;
}

// Exact size of the UTF-8 form, so the output buffer is allocated once.
std::size_t Utf8Length(std::u16string_view text) {
  std::size_t length = 0;
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t c = text[i];
    if (c < 0x80) {
      length += 1;
    } else if (c < 0x800) {
      length += 2;
    } else if (IsHighSurrogate(c) && i + 1 < n && IsLowSurrogate(text[i + 1])) {
      length += 4;
      ++i;
    } else {
      length += 3;  // other units, lone surrogates as U+FFFD
    }
  }
  return length;
}

bool StartsWith(std::string_view bytes, std::string_view mark) {
  return bytes.substr(0, mark.size()) == mark;
}

// Length of the text with CR LF after every line, in UTF-16 units or in
// UTF-8 bytes.
std::size_t TotalLength(std::span<const std::u16string> lines, bool utf8) {
  std::size_t total = 0;
  for (const std::u16string& line : lines) total += (utf8 ? Utf8Length(line) : line.size()) + 2;
  return total;
}

}  // namespace

TextEncoding DetectEncoding(std::string_view bytes, std::size_t& markLength) {
  if (StartsWith(bytes, kUtf8Mark)) {
    markLength = kUtf8Mark.size();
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

void DecodeBody(TextEncoding encoding, std::string_view body, std::u16string& out) {
  out.clear();
  switch (encoding) {
    case TextEncoding::Utf8:
      AppendWritten(out, body.size(), [&](char16_t* o) { return WriteUtf8Decoded(o, body); });
      return;
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE: {
      const bool bigEndian = encoding == TextEncoding::Utf16BE;
      AppendWritten(out, (body.size() + 1) / 2,
                    [&](char16_t* o) { return WriteUtf16Decoded(o, body, bigEndian); });
      return;
    }
    case TextEncoding::Ansi:
      out = platform::DecodeAnsi(body);
      return;
  }
}

std::size_t PieceEnd(std::string_view body, std::size_t from, std::size_t want) {
  const auto isBreak = [](char c) { return c == '\r' || c == '\n'; };
  const std::size_t n = body.size();
  if (want >= n - from) return n;
  std::size_t k = from + want;
  while (k > from && !isBreak(body[k - 1])) --k;
  if (k == from) {  // one line longer than want: up to its break
    k = from + want;
    while (k < n && !isBreak(body[k])) ++k;
    if (k == n) return n;
    ++k;
  }
  // k is just after a break; a CR keeps the LF that pairs with it.
  if (body[k - 1] == '\r' && k < n && body[k] == '\n') ++k;
  return k;
}

DecodedText DecodeText(std::string_view bytes) {
  DecodedText result;
  std::size_t mark = 0;
  result.encoding = DetectEncoding(bytes, mark);
  DecodeBody(result.encoding, bytes.substr(mark), result.text);
  // A NUL ends the text.
  if (const std::size_t nul = result.text.find(char16_t{0}); nul != std::u16string::npos) {
    result.text.resize(nul);
  }
  return result;
}

std::u16string Utf8ToUtf16(std::string_view bytes) {
  std::u16string out;
  AppendWritten(out, bytes.size(), [&](char16_t* o) { return WriteUtf8Decoded(o, bytes); });
  return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out(Utf8Length(text), '\0');
  WriteUtf8Encoded(out.data(), text);
  return out;
}

std::vector<std::u16string> SplitLines(std::u16string_view text) {
  std::vector<std::u16string> lines;
  ForEachLine(text, [&lines](std::u16string_view line) { lines.emplace_back(line); });
  return lines;
}

std::string EncodeLines(std::span<const std::u16string> lines, bool utf8) {
  if (utf8) {
    std::string out(kUtf8Mark.size() + TotalLength(lines, true), '\0');
    char* o = std::copy(kUtf8Mark.begin(), kUtf8Mark.end(), out.data());
    for (const std::u16string& line : lines) {
      o = WriteUtf8Encoded(o, line);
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
  // The platform layer answers an empty text when it ran out of memory.
  if (encoded.empty() && !text.empty()) throw std::bad_alloc();
  if (platform::AnsiIsUtf8()) encoded.insert(0, kUtf8Mark);
  return encoded;
}
