// Windows side of the platform layer: wide Win32 calls, the ANSI code page
// through MultiByteToWideChar/WideCharToMultiByte with CP_ACP, read into the
// shared tables so that invalid bytes and unmappable characters come out as
// on POSIX.
#include "platform/Platform.h"

#include <windows.h>
#include <shellapi.h>

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "fields/TextCodec.h"
#include "platform/DbcsCodec.h"
#include "platform/FileCalls.h"
#include "platform/win32/Handles.h"

namespace platform {

namespace {

const wchar_t* Wide(const std::u16string& s) { return reinterpret_cast<const wchar_t*>(s.c_str()); }

std::u16string FromWide(const wchar_t* s, size_t n) {
  return std::u16string(reinterpret_cast<const char16_t*>(s), n);
}

// A path Win32 can be given; a NUL inside would silently name another file.
bool UsablePath(const std::u16string& path) {
  return !path.empty() && path.find(char16_t{0}) == std::u16string::npos;
}

// Names such as NUL or CON.TXT stand for devices in every directory; the
// full path of such a name is \\.\NUL.
bool NamesADevice(const std::u16string& path) {
  wchar_t full[16];
  const DWORD n = ::GetFullPathNameW(Wide(path), 16, full, nullptr);
  return n > 4 && n < 16 && std::wstring_view(full, 4) == L"\\\\.\\" &&
         path.compare(0, 4, u"\\\\.\\") != 0;
}

// Only a file on disk holds what was written to it; a device (NUL, CON)
// would swallow the bytes or wait for input.
bool OnDisk(const UniqueFile& h) { return h.valid() && ::GetFileType(h.get()) == FILE_TYPE_DISK; }

// Whether the file behind a reparse point (a link) is a regular file.
bool LinkTargetIsFile(const std::u16string& path) {
  const UniqueFile h(::CreateFileW(Wide(path), 0,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                   nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  BY_HANDLE_FILE_INFORMATION info{};
  return OnDisk(h) && ::GetFileInformationByHandle(h.get(), &info) != 0 &&
         (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool ReadAll(HANDLE h, std::string& out) {
  LARGE_INTEGER size{};
  if (::GetFileSizeEx(h, &size) && size.QuadPart > 0) {
    out.reserve(static_cast<size_t>(size.QuadPart));
  }
  std::string chunk(65536, '\0');
  for (;;) {
    DWORD got = 0;
    if (!::ReadFile(h, chunk.data(), static_cast<DWORD>(chunk.size()), &got, nullptr)) return false;
    if (got == 0) return true;
    out.append(chunk.data(), got);
  }
}

bool WriteAll(HANDLE h, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD step = bytes.size() > 0x40000000u ? 0x40000000u : static_cast<DWORD>(bytes.size());
    DWORD put = 0;
    if (!::WriteFile(h, bytes.data(), step, &put, nullptr) || put == 0) return false;
    bytes.remove_prefix(put);
  }
  return true;
}

// --- the ANSI code page ---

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

const DbcsDecoder& AnsiDecoder() {
  static const auto decoder = std::make_unique<DbcsDecoder>(AnsiLayout(), DecodeUnit);
  return *decoder;
}

const DbcsEncoder& AnsiEncoder() {
  static const auto encoder = std::make_unique<DbcsEncoder>(AnsiDecoder(), EncodeUnit);
  return *encoder;
}

}  // namespace

std::u16string_view PathDelimiters() {
  // GetModuleFileNameW gives '\\'; '/' and a drive's ':' end a part too.
  return u"\\/:";
}

std::optional<std::u16string> ExecutablePath() {
  try {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
      const DWORD n = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
      if (n == 0) return std::nullopt;
      if (n < buffer.size()) return FromWide(buffer.data(), n);
      buffer.resize(buffer.size() * 2);  // cut short: try a larger buffer
    }
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

void SetCommandLine(int, char**) {}

std::u16string ParamStr(int n) {
  try {
    int argc = 0;
    const UniqueLocal<LPWSTR*> argv(::CommandLineToArgvW(::GetCommandLineW(), &argc));
    if (!argv || n < 0 || n >= argc) return {};
    const wchar_t* arg = argv.get()[n];
    return FromWide(arg, wcslen(arg));
  } catch (const std::exception&) {
    return {};
  }
}

bool FileExists(const std::u16string& path) {
  try {
    if (!UsablePath(path)) return false;
    const DWORD attr = ::GetFileAttributesW(Wide(path));
    if (attr == INVALID_FILE_ATTRIBUTES) return false;
    if (attr & FILE_ATTRIBUTE_REPARSE_POINT) return LinkTargetIsFile(path);
    return (attr & FILE_ATTRIBUTE_DIRECTORY) == 0 && !NamesADevice(path);
  } catch (const std::exception&) {
    return false;
  }
}

bool ReadFileBytes(const std::u16string& path, std::string& out) {
  return ReadWhole(out, [&](std::string& into) {
    if (!UsablePath(path)) return false;
    // Others may read the file meanwhile, but not change it.
    const UniqueFile h(::CreateFileW(Wide(path), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                     OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    return OnDisk(h) && ReadAll(h.get(), into);
  });
}

WriteResult WriteFileBytes(const std::u16string& path, std::string_view bytes) {
  try {
    if (!UsablePath(path)) return WriteResult::Untouched;
    // No second writer meanwhile; a reader that shares writing (an indexer,
    // a virus scanner) does not make the save fail. A file that cannot be
    // opened so (read-only, held by a writer) is not cut; one that can is
    // cut or created by the opening itself.
    UniqueFile h(::CreateFileW(Wide(path), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!OnDisk(h)) return WriteResult::Untouched;
    return WriteAndClose(h, bytes, WriteAll);
  } catch (const std::exception&) {
    return WriteResult::Untouched;
  }
}

bool RemoveFile(const std::u16string& path) {
  try {
    return UsablePath(path) && ::DeleteFileW(Wide(path)) != 0;
  } catch (const std::exception&) {
    return false;
  }
}

std::u16string DecodeAnsi(std::string_view bytes) {
  if (AnsiIsUtf8()) return Utf8ToUtf16(bytes);
  return AnsiDecoder().Decode(bytes);
}

std::string EncodeAnsi(std::u16string_view text) {
  if (AnsiIsUtf8()) return Utf16ToUtf8(text);
  return AnsiEncoder().Encode(text);
}

bool AnsiIsUtf8() { return ::GetACP() == CP_UTF8; }

void AdviseLargePages(void*, size_t) {}

bool EscapeDown() { return (::GetAsyncKeyState(VK_ESCAPE) & 0x8000) != 0; }

}  // namespace platform
