// Advice on how the system backs a large block of memory.
#pragma once

#include <cstddef>

namespace platform {

// Advice that a large block about to be filled be backed by large pages:
// filling it then costs a page fault per 2 MB instead of per 4 KB (POSIX,
// where the system gives large pages on request). Only advice, nothing
// depends on it; small blocks and Windows, where large pages need a
// privilege users lack, are left as they are.
void AdviseLargePages(void* data, std::size_t size);

}  // namespace platform
