#include "platform/DbcsCodec.h"

#include <cstddef>

// Header-only and standard-library-only: the platform layer shares the one
// definition of a surrogate without depending on the rest of fields/.
#include "platform/Utf.h"

namespace platform {

namespace {

using utf::kReplacement;

void MarkRange(std::array<bool, 256>& bytes, int first, int last) {
  for (int b = first; b <= last; ++b) bytes[static_cast<size_t>(b)] = true;
}

// The converter's answer for one unit, or U+FFFD; an answer of U+FFFD itself
// is as good as none.
char16_t AskDecoder(const DecodeUnitFn& decodeUnit, std::string_view unit) {
  const std::optional<char16_t> c = decodeUnit(unit);
  return c ? *c : kReplacement;
}

}  // namespace

DbcsLayout DbcsLayout::Cp932() {
  DbcsLayout l;
  MarkRange(l.single, 0x00, 0x7F);
  MarkRange(l.single, 0xA1, 0xDF);  // half-width katakana
  MarkRange(l.lead, 0x81, 0x9F);
  MarkRange(l.lead, 0xE0, 0xFC);
  MarkRange(l.trail, 0x40, 0x7E);
  MarkRange(l.trail, 0x80, 0xFC);
  return l;
}

DbcsLayout DbcsLayout::FromLeadRanges(const uint8_t* ranges, int count) {
  DbcsLayout l;
  for (int k = 0; k < count; ++k) {
    const int first = ranges[2 * k];
    const int last = ranges[2 * k + 1];
    if (first == 0 && last == 0) break;
    MarkRange(l.lead, first, last);
  }
  l.lead[0xFF] = false;
  for (int b = 0; b < 256; ++b) {
    l.single[static_cast<size_t>(b)] = !l.lead[static_cast<size_t>(b)];
  }
  MarkRange(l.trail, 0x40, 0xFE);
  return l;
}

DbcsDecoder::DbcsDecoder(const DbcsLayout& layout, const DecodeUnitFn& decodeUnit)
    : layout_(layout) {
  single_.fill(kReplacement);
  pair_.fill(kReplacement);
  for (int b = 0; b < 256; ++b) {
    if (!layout_.single[static_cast<size_t>(b)]) continue;
    const char byte = static_cast<char>(b);
    single_[static_cast<size_t>(b)] = AskDecoder(decodeUnit, std::string_view(&byte, 1));
  }
  for (int lead = 0; lead < 256; ++lead) {
    if (!layout_.lead[static_cast<size_t>(lead)]) continue;
    for (int trail = 0; trail < 256; ++trail) {
      if (!layout_.trail[static_cast<size_t>(trail)]) continue;
      const char unit[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      pair_[static_cast<size_t>(lead * 256 + trail)] =
          AskDecoder(decodeUnit, std::string_view(unit, 2));
    }
  }
}

char16_t DbcsDecoder::DecodeCode(uint16_t code) const {
  if (code < 0x100) return single_[code];  // U+FFFD for a byte that cannot stand alone
  const auto lead = static_cast<uint8_t>(code >> 8);
  const auto trail = static_cast<uint8_t>(code & 0xFF);
  if (!layout_.lead[lead] || !layout_.trail[trail]) return kReplacement;
  return pair_[code];
}

std::u16string DbcsDecoder::Decode(std::string_view bytes) const {
  std::u16string out(bytes.size(), u'\0');  // at most one unit per byte
  out.resize(static_cast<size_t>(DecodeInto(bytes, out.data()) - out.data()));
  return out;
}

char16_t* DbcsDecoder::DecodeInto(std::string_view bytes, char16_t* o) const {
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
  const size_t n = bytes.size();
  size_t i = 0;
  while (i < n) {
    const uint8_t b = p[i];
    if (!layout_.lead[b]) {
      *o++ = single_[b];
      ++i;
    } else if (i + 1 < n && layout_.trail[p[i + 1]]) {
      *o++ = pair_[static_cast<size_t>(b) * 256 + p[i + 1]];
      i += 2;
    } else {
      *o++ = kReplacement;  // the lead byte alone; its neighbour stays
      ++i;
    }
  }
  return o;
}

DbcsEncoder::DbcsEncoder(const DbcsDecoder& decoder, const EncodeUnitFn& encodeUnit) {
  code_.fill(kNone);
  for (int c = 0; c < 65536; ++c) {
    const auto unit = static_cast<char16_t>(c);
    if (utf::IsSurrogate(unit)) continue;
    const std::optional<std::string> bytes = encodeUnit(unit);
    if (!bytes || bytes->empty() || bytes->size() > 2) continue;
    const auto first = static_cast<uint8_t>((*bytes)[0]);
    const uint16_t code =
        bytes->size() == 1 ? first
                           : static_cast<uint16_t>(first << 8 | static_cast<uint8_t>((*bytes)[1]));
    // Kept only when the bytes read back as the same character.
    if (code != kNone && decoder.DecodeCode(code) == unit) code_[static_cast<size_t>(c)] = code;
  }
}

// Calls emit with the code of each character of text (one byte below
// 0x100, else lead and trail); '?' for what the code page cannot hold.
template <class Emit>
void DbcsEncoder::EachCode(std::u16string_view text, Emit&& emit) const {
  for (size_t i = 0; i < text.size();) {
    // A character beyond the BMP has no code, nor has a lone surrogate (the
    // table leaves them out).
    const char32_t c = utf::NextCodePoint(text, i);
    const uint16_t code = c > 0xFFFF ? kNone : code_[c];
    emit(code == kNone ? uint16_t{'?'} : code);
  }
}

std::string DbcsEncoder::Encode(std::u16string_view text) const {
  // The exact size first: touching only the pages that are written saves
  // more than the second pass costs on large files.
  size_t size = 0;
  EachCode(text, [&size](uint16_t code) { size += code < 0x100 ? 1 : 2; });
  std::string out(size, '\0');
  char* o = out.data();
  EachCode(text, [&o](uint16_t code) {
    if (code >= 0x100) *o++ = static_cast<char>(code >> 8);
    *o++ = static_cast<char>(code & 0xFF);
  });
  return out;
}

char* DbcsEncoder::EncodeExactInto(std::u16string_view text, char* o) const {
  for (size_t i = 0; i < text.size();) {
    const char32_t c = utf::NextCodePoint(text, i);
    const uint16_t code = c > 0xFFFF ? kNone : code_[c];
    if (code == kNone) return nullptr;
    if (code >= 0x100) *o++ = static_cast<char>(code >> 8);
    *o++ = static_cast<char>(code & 0xFF);
  }
  return o;
}

}  // namespace platform
