// A code page of single bytes and lead/trail byte pairs, held as tables that
// are filled once from the platform's own converter (glibc iconv, or
// MultiByteToWideChar/WideCharToMultiByte). The tables, not the converter,
// settle what is invalid and what is written, so that both builds read and
// write the same way:
// - a lead byte without a trail byte after it, or a byte that starts
//   nothing, gives one U+FFFD and decoding goes on at the next byte, so no
//   valid neighbour is lost; a lead and trail pair that the code page leaves
//   unassigned gives one U+FFFD for the pair;
// - a character is written only if its bytes decode back to it, otherwise as
//   one '?' (no best-fit and no one-way mappings); a surrogate pair is one
//   character, a lone surrogate too.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// What each byte may be. 0xFF never leads a pair.
struct DbcsLayout {
  std::array<bool, 256> single{};  // a character by itself
  std::array<bool, 256> lead{};    // first byte of a pair
  std::array<bool, 256> trail{};   // second byte of a pair

  // Code page 932 (Shift_JIS with the Windows extensions). 0x80, 0xA0 and
  // 0xFD..0xFF stand for nothing: Windows maps them to U+0080 and private-use
  // characters, glibc refuses them.
  static DbcsLayout Cp932();
  // Lead bytes from ranges such as CPINFO.LeadByte (pairs of first and last,
  // at most count pairs); every other byte may stand alone, and 0x40..0xFE
  // may trail. The converter decides which of them are mapped.
  static DbcsLayout FromLeadRanges(const uint8_t* ranges, int count);
};

// One unit (one byte, or a lead and a trail byte) to its UTF-16 unit, or
// nothing when the converter does not map it.
using DecodeUnitFn = std::function<std::optional<char16_t>(std::string_view unit)>;
// One BMP unit to its bytes, or nothing when the converter has no mapping
// (best-fit answers count as none where the converter tells them apart).
using EncodeUnitFn = std::function<std::optional<std::string>(char16_t c)>;

class DbcsDecoder {
 public:
  DbcsDecoder(const DbcsLayout& layout, const DecodeUnitFn& decodeUnit);
  std::u16string Decode(std::string_view bytes) const;
  // The same into out, with room for bytes.size() units; returns the end.
  char16_t* DecodeInto(std::string_view bytes, char16_t* out) const;
  // The unit that bytes (one, or a lead and a trail) decode to; U+FFFD when
  // they are not one mapped unit.
  char16_t DecodeCode(uint16_t code) const;

 private:
  DbcsLayout layout_;
  std::array<char16_t, 256> single_{};
  std::array<char16_t, 65536> pair_{};  // lead * 256 + trail
};

class DbcsEncoder {
 public:
  DbcsEncoder(const DbcsDecoder& decoder, const EncodeUnitFn& encodeUnit);
  std::string Encode(std::u16string_view text) const;
  // The bytes of text into out, which has room for 2 * text.size(); returns
  // the end, or nullptr as soon as a character has no form both ways (where
  // Encode writes '?').
  char* EncodeExactInto(std::u16string_view text, char* out) const;

 private:
  template <class Emit>
  void EachCode(std::u16string_view text, Emit&& emit) const;

  static constexpr uint16_t kNone = 0xFFFF;  // no pair starts with 0xFF
  std::array<uint16_t, 65536> code_{};       // one byte below 0x100, else a pair
};

// Both directions of a code page, filled together.
struct DbcsTables {
  DbcsTables(const DbcsLayout& layout, const DecodeUnitFn& decodeUnit,
             const EncodeUnitFn& encodeUnit)
      : decoder(layout, decodeUnit), encoder(decoder, encodeUnit) {}
  DbcsDecoder decoder;
  DbcsEncoder encoder;
};

// The system's ANSI code page as tables, from the platform's converter
// (platform/<os>/CodePage.cpp); asked only where that code page is not
// UTF-8. Throws when they cannot be built: std::bad_alloc when memory runs
// out, std::runtime_error when the converter cannot be opened.
std::unique_ptr<DbcsTables> AnsiTables();

}  // namespace platform
