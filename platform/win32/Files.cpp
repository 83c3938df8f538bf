// Windows files: what stands at a path, reading a file, deleting one, with
// the wide Win32 calls. A file is read with other readers allowed and
// writers refused.
#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "platform/FileCalls.h"
#include "platform/Files.h"
#include "platform/win32/Handles.h"
#include "platform/win32/Native.h"

namespace platform {

namespace {

// Whether the file behind a reparse point (a link) is a regular file.
bool LinkTargetIsFile(const std::u16string& path) {
  const UniqueFile h(::CreateFileW(Wide(path), 0,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  BY_HANDLE_FILE_INFORMATION info{};
  return OnDisk(h) && ::GetFileInformationByHandle(h.get(), &info) != 0 &&
         (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

class TWin32Reader final : public TFileReader {
 public:
  explicit TWin32Reader(UniqueFile h) : h_(std::move(h)) {}
  std::ptrdiff_t Read(char* to, size_t size) override {
    size_t have = 0;
    while (have < size) {
      const DWORD step = static_cast<DWORD>(std::min<size_t>(size - have, 0x40000000u));
      DWORD got = 0;
      if (!::ReadFile(h_.get(), to + have, step, &got, nullptr)) return -1;
      if (got == 0) break;
      have += got;
    }
    return static_cast<std::ptrdiff_t>(have);
  }
  bool Rewind() override {
    LARGE_INTEGER zero{};
    return ::SetFilePointerEx(h_.get(), zero, nullptr, FILE_BEGIN) != 0;
  }

 private:
  UniqueFile h_;
};

// Others may read the file meanwhile, but not change it.
UniqueFile OpenToRead(const std::u16string& path) {
  return UniqueFile(::CreateFileW(Wide(path), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
}

}  // namespace

PathState StatPath(const std::u16string& path) {
  if (!UsablePath(path)) return PathState::Missing;
  const DWORD attr = ::GetFileAttributesW(Wide(path));
  if (attr == INVALID_FILE_ATTRIBUTES) {
    return NotFound(::GetLastError()) ? PathState::Missing : PathState::Unknown;
  }
  const bool file = (attr & FILE_ATTRIBUTE_REPARSE_POINT)
                        ? LinkTargetIsFile(path)
                        : (attr & FILE_ATTRIBUTE_DIRECTORY) == 0 && !NamesADevice(path);
  return file ? PathState::File : PathState::NotAFile;
}

std::unique_ptr<TFileReader> OpenFileReader(const std::u16string& path) {
  if (!UsablePath(path)) return nullptr;
  UniqueFile h = OpenToRead(path);
  if (!OnDisk(h)) return nullptr;
  return std::make_unique<TWin32Reader>(std::move(h));
}

bool RemoveFile(const std::u16string& path) {
  return UsablePath(path) && ::DeleteFileW(Wide(path)) != 0;
}

}  // namespace platform
