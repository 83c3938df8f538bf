// POSIX side of the code page: CP932 stands for the ANSI code page, its
// tables asked of glibc iconv one unit at a time. What glibc maps one way
// only (U+301C to the bytes of U+FF5E, U+00A5 to a backslash) is dropped by
// the tables (platform/DbcsCodec.h).
#include <iconv.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/CodePage.h"
#include "platform/DbcsCodec.h"

namespace platform {

namespace {

// One iconv conversion descriptor, asked one character at a time.
class Converter {
 public:
  // Throws when iconv cannot open it: glibc then has no module for the code
  // page, or no memory to load one.
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) {
      throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    }
  }
  ~Converter() { iconv_close(cd_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts the whole input; the number of output bytes, or -1 when iconv
  // refuses it (also when the input is incomplete).
  int Convert(const char* input, std::size_t inputSize, char* output, std::size_t outputSize) {
    char* in = const_cast<char*>(input);
    char* out = output;
    std::size_t inLeft = inputSize;
    std::size_t outLeft = outputSize;
    const std::size_t r = iconv(cd_, &in, &inLeft, &out, &outLeft);
    const bool flushed =
        iconv(cd_, nullptr, nullptr, &out, &outLeft) != static_cast<std::size_t>(-1);
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // fresh state for the next call
    if (r == static_cast<std::size_t>(-1) || !flushed || inLeft != 0) return -1;
    return static_cast<int>(out - output);
  }

 private:
  iconv_t cd_;
};

}  // namespace

std::unique_ptr<DbcsTables> AnsiTables() {
  Converter decoder("UTF-16LE", "CP932");
  Converter encoder("CP932", "UTF-16LE");
  const auto decodeUnit = [&decoder](std::string_view unit) -> std::optional<char16_t> {
    char out[8];
    if (decoder.Convert(unit.data(), unit.size(), out, sizeof out) != 2) return std::nullopt;
    return static_cast<char16_t>(static_cast<uint8_t>(out[0]) |
                                 (static_cast<uint8_t>(out[1]) << 8));
  };
  const auto encodeUnit = [&encoder](char16_t c) -> std::optional<std::string> {
    const char unit[2] = {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
    char out[8];
    const int n = encoder.Convert(unit, 2, out, sizeof out);
    if (n <= 0) return std::nullopt;
    return std::string(out, static_cast<std::size_t>(n));
  };
  return std::make_unique<DbcsTables>(DbcsLayout::Cp932(), decodeUnit, encodeUnit);
}

bool AnsiIsUtf8() { return false; }

}  // namespace platform
