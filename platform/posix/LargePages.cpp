// POSIX side of the advice on large pages: the system gives them on
// request.
#include <sys/mman.h>

#include <cstddef>
#include <cstdint>

#include "platform/LargePages.h"

namespace platform {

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
