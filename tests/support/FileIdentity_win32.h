// Which file a path names on Windows, so that a test can tell a file
// replaced by another from one written into.
#pragma once

#include <windows.h>

#include <string>
#include <tuple>

#include "platform/win32/Handles.h"

namespace testsupport {

// The volume and the file's index there; all zero when nothing is there.
inline std::tuple<DWORD, DWORD, DWORD> FileIdentity(const std::u16string& path) {
  const platform::UniqueFile h(::CreateFileW(reinterpret_cast<const wchar_t*>(path.c_str()), 0,
                                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                             nullptr, OPEN_EXISTING, 0, nullptr));
  BY_HANDLE_FILE_INFORMATION info{};
  if (!h.valid() || !::GetFileInformationByHandle(h.get(), &info)) return {};
  return {info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
}

}  // namespace testsupport
