// The ANSI code page calls, decided once for both platforms: UTF-8 where
// that is the code page, otherwise the tables the platform builds, never
// anything else.
#include "platform/CodePage.h"

#include <exception>
#include <memory>
#include <new>

#include "platform/DbcsCodec.h"
#include "platform/Utf.h"

namespace platform {

namespace {

// Built by the first call that needs them. A build that throws leaves
// nothing behind, and the next call tries again.
const DbcsTables& Tables() {
  static const std::unique_ptr<const DbcsTables> tables = AnsiTables();
  return *tables;
}

}  // namespace

bool AnsiReady() {
  if (AnsiIsUtf8()) return true;
  try {
    Tables();
    return true;
  } catch (const std::bad_alloc&) {
    throw;  // told as memory that ran out
  } catch (const std::exception&) {
    return false;
  }
}

std::u16string DecodeAnsi(std::string_view bytes) {
  std::u16string out(bytes.size(), u'\0');  // at most one unit per byte
  out.resize(static_cast<std::size_t>(DecodeAnsiInto(bytes, out.data()) - out.data()));
  return out;
}

char16_t* DecodeAnsiInto(std::string_view bytes, char16_t* out) {
  if (AnsiIsUtf8()) return utf::DecodeUtf8<utf::Lone::Replace>(out, bytes);
  return Tables().decoder.DecodeInto(bytes, out);
}

std::string EncodeAnsi(std::u16string_view text) {
  if (AnsiIsUtf8()) return Utf16ToUtf8(text);
  return Tables().encoder.Encode(text);
}

char* EncodeAnsiExactInto(std::u16string_view text, char* out) {
  if (!AnsiIsUtf8()) return Tables().encoder.EncodeExactInto(text, out);
  bool lone = false;  // a lone surrogate would come back as U+FFFD
  char* end = utf::EncodeUtf8<utf::Lone::Replace>(out, text, &lone);
  return lone ? nullptr : end;
}

}  // namespace platform
