// What the Windows files of the platform layer share: paths as wide text,
// and what a path may name.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/win32/Handles.h"

namespace platform {

inline const wchar_t* Wide(const std::u16string& s) {
  return reinterpret_cast<const wchar_t*>(s.c_str());
}

inline std::u16string FromWide(const wchar_t* s, std::size_t n) {
  return std::u16string(reinterpret_cast<const char16_t*>(s), n);
}

// A path Win32 can be given; a NUL inside would silently name another file.
inline bool UsablePath(const std::u16string& path) {
  return !path.empty() && path.find(char16_t{0}) == std::u16string::npos;
}

// Names such as NUL or CON.TXT stand for devices in every directory; the
// full path of such a name is \\.\NUL.
inline bool NamesADevice(const std::u16string& path) {
  wchar_t full[16];
  const DWORD n = ::GetFullPathNameW(Wide(path), 16, full, nullptr);
  return n > 4 && n < 16 && std::wstring_view(full, 4) == L"\\\\.\\" &&
         path.compare(0, 4, u"\\\\.\\") != 0;
}

// Only a file on disk holds what was written to it; a device (NUL, CON)
// would swallow the bytes or wait for input.
inline bool OnDisk(const UniqueFile& h) {
  return h.valid() && ::GetFileType(h.get()) == FILE_TYPE_DISK;
}

inline bool NotFound(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

}  // namespace platform
