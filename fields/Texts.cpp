/*
 * Slices, searches and classifies UTF-16 text without shared state; the functions that return text
 * return their own copy, which outlives the view passed in.
 */
#include "fields/Texts.h"

#include <algorithm>
#include <string>

#include "platform/Utf.h"

int32_t StrLength(std::u16string_view s) { return static_cast<int32_t>(s.size()); }

std::u16string CharAt(std::u16string_view s, int32_t i) {
  // Outside the contract; an empty text instead of reading past the end.
  if (i < 0 || static_cast<std::size_t>(i) >= s.size()) return {};
  return std::u16string(1, s[static_cast<std::size_t>(i)]);
}

int32_t PosZ(std::u16string_view sub, std::u16string_view s) {
  // Without this test find would report an empty sub at 0.
  if (sub.empty() || s.empty()) return -1;
  const std::size_t p = s.find(sub);
  return p == std::u16string_view::npos ? -1 : static_cast<int32_t>(p);
}

std::u16string MidFrom(std::u16string_view s, int32_t start) {
  // Must precede the cast below, which would turn a negative start into a huge one.
  if (start < 0) return std::u16string(s);
  if (static_cast<std::size_t>(start) >= s.size()) return {};
  return std::u16string(s.substr(static_cast<std::size_t>(start)));
}

std::u16string MidLen(std::u16string_view s, int32_t start, int32_t len) {
  if (len <= 0) return {};
  const std::size_t from = start < 0 ? 0 : static_cast<std::size_t>(start);
  if (from >= s.size()) return {};
  // A negative start does not shorten len: start -2, len 3 on "abcd" gives "abc"; substr stops at
  // the end.
  return std::u16string(s.substr(from, static_cast<std::size_t>(len)));
}

namespace {
// Control characters, the blank and the ideographic blank.
bool IsBlankUnit(char16_t c) { return c <= u' ' || c == u'\u3000'; }
}  // namespace

std::u16string StripBlanks(std::u16string_view s) {
  std::u16string out;
  out.reserve(s.size());
  for (const char16_t c : s) {
    // Inner blanks go too: "a b" becomes "ab".
    if (!IsBlankUnit(c)) out.push_back(c);
  }
  return out;
}

bool IsAllBlank(std::u16string_view s) { return std::all_of(s.begin(), s.end(), IsBlankUnit); }

bool IsHalfWidth(std::u16string_view s) {
  // Whole-text comparison with one-unit texts, as the tokenizer relies on.
  constexpr std::u16string_view kAsciiLow = u" ", kAsciiHigh = u"~";
  constexpr std::u16string_view kKanaLow = u"\uFF61", kKanaHigh = u"\uFF9F";
  // The first differing unit decides: "a" followed by a kanji passes, "~a" fails as longer than
  // "~", and the empty text fails.
  return (s >= kAsciiLow && s <= kAsciiHigh) || (s >= kKanaLow && s <= kKanaHigh);
}

// Judges the first unit alone: 1 high, 2 low, 0 neither.
int32_t SurrogateKind(std::u16string_view s) {
  if (s.empty()) return 0;
  const char16_t c = s[0];
  if (utf::IsHighSurrogate(c)) return 1;
  if (utf::IsLowSurrogate(c)) return 2;
  return 0;
}
