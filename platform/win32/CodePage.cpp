// Windows side of the code page: the ANSI code page (CP_ACP) asked of
// MultiByteToWideChar and WideCharToMultiByte one unit at a time, into the
// shared tables, so that invalid bytes and unmappable characters come out
// as on POSIX.
#include <windows.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/CodePage.h"
#include "platform/DbcsCodec.h"

namespace platform {

namespace {

std::optional<char16_t> DecodeUnit(std::string_view unit) {
  wchar_t out[2];
  const int n = ::MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, unit.data(),
                                      static_cast<int>(unit.size()), out, 2);
  if (n != 1) return std::nullopt;
  return static_cast<char16_t>(out[0]);
}

std::optional<std::string> EncodeUnit(char16_t c) {
  const wchar_t in = static_cast<wchar_t>(c);
  char out[8];
  BOOL usedDefault = FALSE;
  const int n = ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, &in, 1, out, sizeof out,
                                      nullptr, &usedDefault);
  if (n <= 0 || usedDefault) return std::nullopt;
  return std::string(out, static_cast<size_t>(n));
}

// 932 takes the layout that POSIX uses too; another DBCS code page takes its
// lead bytes from the system, a single-byte one has none.
DbcsLayout AnsiLayout() {
  if (::GetACP() == 932) return DbcsLayout::Cp932();
  CPINFO info{};
  if (!::GetCPInfo(CP_ACP, &info)) return DbcsLayout::FromLeadRanges(nullptr, 0);
  return DbcsLayout::FromLeadRanges(info.LeadByte, MAX_LEADBYTES / 2);
}

}  // namespace

std::unique_ptr<DbcsTables> AnsiTables() {
  return std::make_unique<DbcsTables>(AnsiLayout(), DecodeUnit, EncodeUnit);
}

bool AnsiIsUtf8() { return ::GetACP() == CP_UTF8; }

}  // namespace platform
