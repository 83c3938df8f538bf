// Windows side of the page calls: VirtualAlloc, given back by decommitting.
// Large pages need a privilege that users lack, so no advice is taken.
#include <windows.h>

#include <cstddef>

#include "platform/LargePages.h"
#include "platform/Pages.h"

namespace platform {

size_t PageSize() {
  static const size_t size = [] {
    SYSTEM_INFO info{};
    ::GetSystemInfo(&info);
    return static_cast<size_t>(info.dwPageSize);
  }();
  return size;
}

char* TakePages(size_t size) {
  return static_cast<char*>(
      ::VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
}

void FreePages(char* data, size_t) { ::VirtualFree(data, 0, MEM_RELEASE); }

void ReleasePages(char* data, size_t size) { ::VirtualFree(data, size, MEM_DECOMMIT); }

void AdviseLargePages(void*, size_t) {}

}  // namespace platform
