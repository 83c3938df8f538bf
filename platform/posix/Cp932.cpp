#include "platform/posix/Cp932.h"

#include <iconv.h>

#include <array>
#include <cstddef>
#include <cstdint>

namespace platform {

namespace {

constexpr char16_t kReplacement = 0xFFFD;
constexpr uint16_t kNoBytes = 0xFFFF;  // no lead byte is FF, so no pair is FFFF

constexpr bool IsLeadByte(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
constexpr bool IsTrailByte(uint8_t b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }
constexpr bool IsSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDFFF; }
constexpr bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
constexpr bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// One iconv conversion descriptor, asked one character at a time.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (ok()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts the whole input; the number of output bytes, or -1 when iconv
  // refuses it (also when the input is incomplete).
  int Convert(const char* input, std::size_t inputSize, char* output, std::size_t outputSize) {
    char* in = const_cast<char*>(input);
    char* out = output;
    std::size_t inLeft = inputSize;
    std::size_t outLeft = outputSize;
    const std::size_t r = iconv(cd_, &in, &inLeft, &out, &outLeft);
    const bool flushed = iconv(cd_, nullptr, nullptr, &out, &outLeft) != static_cast<std::size_t>(-1);
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // fresh state for the next call
    if (r == static_cast<std::size_t>(-1) || !flushed || inLeft != 0) return -1;
    return static_cast<int>(out - output);
  }

 private:
  iconv_t cd_;
};

// CP932 bytes to one UTF-16 unit, or U+FFFD when iconv maps them to
// anything else.
char16_t DecodeOne(Converter& decoder, const char* bytes, std::size_t size) {
  char out[8];
  if (decoder.Convert(bytes, size, out, sizeof out) != 2) return kReplacement;
  return static_cast<char16_t>(static_cast<uint8_t>(out[0]) | (static_cast<uint8_t>(out[1]) << 8));
}

struct DecodeTables {
  std::array<char16_t, 256> single{};  // bytes that are no lead byte
  std::array<char16_t, 65536> pair{};  // index lead * 256 + trail

  DecodeTables() {
    single.fill(kReplacement);
    pair.fill(kReplacement);
    Converter decoder("UTF-16LE", "CP932");
    if (!decoder.ok()) {
      for (int b = 0; b < 0x80; ++b) single[b] = static_cast<char16_t>(b);
      return;
    }
    for (int b = 0; b < 256; ++b) {
      if (IsLeadByte(static_cast<uint8_t>(b))) continue;
      const char byte = static_cast<char>(b);
      single[b] = DecodeOne(decoder, &byte, 1);
    }
    for (int lead = 0; lead < 256; ++lead) {
      if (!IsLeadByte(static_cast<uint8_t>(lead))) continue;
      for (int trail = 0; trail < 256; ++trail) {
        if (!IsTrailByte(static_cast<uint8_t>(trail))) continue;
        const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        pair[lead * 256 + trail] = DecodeOne(decoder, bytes, 2);
      }
    }
  }

  // What the bytes of code (one byte below 0x100, else lead and trail) read
  // back as.
  char16_t Decode(uint16_t code) const {
    if (code < 0x100) return IsLeadByte(static_cast<uint8_t>(code)) ? kReplacement : single[code];
    const auto lead = static_cast<uint8_t>(code >> 8);
    const auto trail = static_cast<uint8_t>(code & 0xFF);
    return IsLeadByte(lead) && IsTrailByte(trail) ? pair[code] : kReplacement;
  }
};

const DecodeTables& Decoding() {
  static const DecodeTables tables;
  return tables;
}

// Every BMP unit to its CP932 bytes, kept only when they decode back to the
// same unit: glibc maps a few characters one way (U+301C to the bytes of
// U+FF5E, U+00A5 to "\"), which Windows writes as '?'.
struct EncodeTable {
  std::array<uint16_t, 65536> code{};

  EncodeTable() {
    code.fill(kNoBytes);
    const DecodeTables& decoding = Decoding();
    Converter encoder("CP932", "UTF-16LE");
    if (!encoder.ok()) {
      for (int c = 0; c < 0x80; ++c) code[c] = static_cast<uint16_t>(c);
      return;
    }
    for (int c = 0; c < 65536; ++c) {
      if (IsSurrogate(static_cast<char16_t>(c))) continue;
      const char unit[2] = {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
      char out[8];
      const int n = encoder.Convert(unit, 2, out, sizeof out);
      if (n != 1 && n != 2) continue;
      const auto first = static_cast<uint8_t>(out[0]);
      const uint16_t bytes = n == 1 ? first : static_cast<uint16_t>((first << 8) | static_cast<uint8_t>(out[1]));
      if (decoding.Decode(bytes) == c) code[c] = bytes;
    }
  }
};

const EncodeTable& Encoding() {
  static const EncodeTable table;
  return table;
}

// Calls emit with the bytes of each character of text (one byte below
// 0x100, else lead and trail); '?' for what CP932 cannot hold.
template <class Emit>
void EncodeCodes(std::u16string_view text, const EncodeTable& table, Emit emit) {
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t c = text[i];
    if (IsSurrogate(c)) {
      if (IsHighSurrogate(c) && i + 1 < n && IsLowSurrogate(text[i + 1])) ++i;
      emit(uint16_t{'?'});
      continue;
    }
    const uint16_t code = table.code[c];
    emit(code == kNoBytes ? uint16_t{'?'} : code);
  }
}

}  // namespace

std::u16string Cp932Decode(std::string_view bytes) {
  const DecodeTables& tables = Decoding();
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
  const std::size_t n = bytes.size();
  std::u16string out(n, u'\0');  // at most one unit per byte
  char16_t* o = out.data();
  std::size_t i = 0;
  while (i < n) {
    const uint8_t b = p[i];
    if (!IsLeadByte(b)) {
      *o++ = tables.single[b];
      ++i;
    } else if (i + 1 < n && IsTrailByte(p[i + 1])) {
      *o++ = tables.pair[b * 256 + p[i + 1]];
      i += 2;
    } else {
      *o++ = kReplacement;  // the lead byte alone; its neighbour stays
      ++i;
    }
  }
  out.resize(static_cast<std::size_t>(o - out.data()));
  return out;
}

std::string Cp932Encode(std::u16string_view text) {
  const EncodeTable& table = Encoding();
  // The exact size first: touching only the pages that are written saves
  // more than the second pass costs on large files.
  std::size_t size = 0;
  EncodeCodes(text, table, [&size](uint16_t code) { size += code < 0x100 ? 1 : 2; });
  std::string out(size, '\0');
  char* o = out.data();
  EncodeCodes(text, table, [&o](uint16_t code) {
    if (code >= 0x100) *o++ = static_cast<char>(code >> 8);
    *o++ = static_cast<char>(code & 0xFF);
  });
  return out;
}

}  // namespace platform
