// POSIX side of the page calls: anonymous mappings, given back with
// MADV_DONTNEED, and large pages on request.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>

#include "platform/LargePages.h"
#include "platform/Pages.h"

namespace platform {

std::size_t PageSize() {
  static const auto size = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  return size;
}

char* TakePages(std::size_t size) {
  void* p = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return p == MAP_FAILED ? nullptr : static_cast<char*>(p);
}

void FreePages(char* data, std::size_t size) { ::munmap(data, size); }

void ReleasePages(char* data, std::size_t size) { ::madvise(data, size, MADV_DONTNEED); }

// Only the whole large pages inside the block are advised; a page fault per
// 4 KB is much of the time of filling a big block on a virtual machine.
void AdviseLargePages(void* data, std::size_t size) {
  constexpr std::size_t kLarge = std::size_t{2} << 20;
  if (data == nullptr || size < 2 * kLarge) return;
  const auto first = (reinterpret_cast<std::uintptr_t>(data) + kLarge - 1) & ~(kLarge - 1);
  const auto last = (reinterpret_cast<std::uintptr_t>(data) + size) & ~(kLarge - 1);
  if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

}  // namespace platform
