// Code points, surrogates and the UTF-8 byte form: the one place that knows
// them. Every conversion between UTF-16 text and UTF-8 bytes, and every test
// for a surrogate, is built from what is here. It needs nothing but the
// standard library: the ground that every other floor stands on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace utf {

constexpr char16_t kReplacement = 0xFFFD;
constexpr std::string_view kMark = "\xEF\xBB\xBF";  // UTF-8 byte-order mark

constexpr bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
constexpr bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
constexpr bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// The character at text[i], i moved past it: a high surrogate followed by a
// low one gives their code point, any other unit (a lone surrogate too)
// gives itself. i < text.size().
constexpr char32_t NextCodePoint(std::u16string_view text, std::size_t& i) {
  const char32_t c = text[i++];
  if (IsHighSurrogate(c) && i < text.size() && IsLowSurrogate(text[i])) {
    return 0x10000 + ((c - 0xD800) << 10) + (text[i++] - 0xDC00u);
  }
  return c;
}

// Writes cp as one unit, or as a surrogate pair above U+FFFF.
constexpr char16_t* PutUtf16(char16_t* o, char32_t cp) {
  if (cp < 0x10000) {
    *o++ = static_cast<char16_t>(cp);
  } else {
    cp -= 0x10000;
    *o++ = static_cast<char16_t>(0xD800 + (cp >> 10));
    *o++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
  }
  return o;
}

// Writes cp (at most U+10FFFF) as one to four UTF-8 bytes; a surrogate code
// takes the three-byte form of its value.
constexpr char* PutUtf8(char* o, char32_t cp) {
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
  return o;
}

// What becomes of a lone surrogate in UTF-8. Replace: U+FFFD, so the bytes
// are well-formed UTF-8 (what a file gets). Keep: the three-byte form of
// its own code, which DecodeUtf8<Keep> reads back as that unit, so that any
// text round-trips (what a buffer that must give its text back needs).
// Escape: for names of the file system, which are bytes and need not be
// UTF-8: DecodeUtf8<Escape> reads each byte of an ill-formed sequence as
// the unit U+DC00 + byte, which valid UTF-8 never gives, and
// EncodeUtf8<Escape> writes such a unit back as its byte, so any name
// round-trips.
enum class Lone { Replace, Keep, Escape };

constexpr bool IsEscapedByte(char32_t c) { return c >= 0xDC80 && c <= 0xDCFF; }

// Writes the UTF-8 form of text and returns the end; Utf8Length(text)
// bytes, whichever way lone surrogates go. *metLone is set when one was met.
template <Lone lone>
constexpr char* EncodeUtf8(char* o, std::u16string_view text, bool* metLone = nullptr) {
  for (std::size_t i = 0; i < text.size();) {
    char32_t cp = NextCodePoint(text, i);
    if (IsSurrogate(cp)) {
      if (metLone != nullptr) *metLone = true;
      if constexpr (lone == Lone::Replace) cp = kReplacement;
      if constexpr (lone == Lone::Escape) {
        if (IsEscapedByte(cp)) {
          *o++ = static_cast<char>(cp - 0xDC00);
          continue;
        }
      }
    }
    o = PutUtf8(o, cp);
  }
  return o;
}

// Exact size of the UTF-8 form, so that an output block is allocated once.
// A lone surrogate takes three bytes, as U+FFFD does (Escape: at most).
constexpr std::size_t Utf8Length(std::u16string_view text) {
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
      length += 3;
    }
  }
  return length;
}

namespace detail {

// Number of bytes of a well-formed sequence that starts with lead; 0 when
// lead starts none (80..C1, F5..FF).
constexpr int SequenceLength(uint8_t lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// Range allowed for the second byte of a sequence led by lead; the third and
// fourth bytes are always 80..BF. ED A0..BF would be a surrogate code: only
// Keep reads it.
struct SecondRange {
  uint8_t low;
  uint8_t high;
};

template <Lone lone>
constexpr SecondRange SecondByteRange(uint8_t lead) {
  switch (lead) {
    case 0xE0:
      return {0xA0, 0xBF};
    case 0xED:
      return lone == Lone::Keep ? SecondRange{0x80, 0xBF} : SecondRange{0x80, 0x9F};
    case 0xF0:
      return {0x90, 0xBF};
    case 0xF4:
      return {0x80, 0x8F};
    default:
      return {0x80, 0xBF};
  }
}

}  // namespace detail

// Decodes UTF-8 and returns the end; at most one unit per byte. Each maximal
// subpart of an ill-formed sequence becomes one U+FFFD and decoding resumes
// at the byte that broke it. Keep also reads the three-byte form of a
// surrogate code as that unit, the inverse of EncodeUtf8<Keep>.
template <Lone lone>
constexpr char16_t* DecodeUtf8(char16_t* o, std::string_view bytes) {
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n) {
    const auto lead = static_cast<uint8_t>(bytes[i]);
    if (lead < 0x80) {
      *o++ = lead;
      ++i;
      continue;
    }
    const int length = detail::SequenceLength(lead);
    if (length == 0) {
      *o++ = lone == Lone::Escape ? static_cast<char16_t>(0xDC00 + lead) : kReplacement;
      ++i;
      continue;
    }
    char32_t cp = lead & (0x7F >> length);
    std::size_t k = 1;
    for (; k < static_cast<std::size_t>(length); ++k) {
      if (i + k >= n) break;
      const auto b = static_cast<uint8_t>(bytes[i + k]);
      const detail::SecondRange range =
          k == 1 ? detail::SecondByteRange<lone>(lead) : detail::SecondRange{0x80, 0xBF};
      if (b < range.low || b > range.high) break;
      cp = (cp << 6) | (b & 0x3F);
    }
    if (k == static_cast<std::size_t>(length)) {
      o = PutUtf16(o, cp);
    } else if constexpr (lone == Lone::Escape) {
      for (std::size_t b = 0; b < k; ++b) {
        *o++ = static_cast<char16_t>(0xDC00 + static_cast<uint8_t>(bytes[i + b]));
      }
    } else {
      *o++ = kReplacement;
    }
    i += k;
  }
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

// Appends the units that DecodeUtf8<lone> gives for bytes to text.
template <Lone lone>
void AppendUtf8Decoded(std::u16string& text, std::string_view bytes) {
  AppendWritten(text, bytes.size(), [&](char16_t* o) { return DecodeUtf8<lone>(o, bytes); });
}

// A name of the file system as text and back, whatever bytes it holds.
inline std::u16string NameToText(std::string_view bytes) {
  std::u16string text;
  AppendUtf8Decoded<Lone::Escape>(text, bytes);
  return text;
}

inline std::string TextToName(std::u16string_view text) {
  std::string bytes(Utf8Length(text), '\0');
  bytes.resize(
      static_cast<std::size_t>(EncodeUtf8<Lone::Escape>(bytes.data(), text) - bytes.data()));
  return bytes;
}

}  // namespace utf

// Text to and from well-formed UTF-8: an ill-formed sequence reads as
// U+FFFD, a lone surrogate is written as U+FFFD.
inline std::u16string Utf8ToUtf16(std::string_view bytes) {
  std::u16string out;
  utf::AppendUtf8Decoded<utf::Lone::Replace>(out, bytes);
  return out;
}

inline std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out(utf::Utf8Length(text), '\0');
  utf::EncodeUtf8<utf::Lone::Replace>(out.data(), text);
  return out;
}
