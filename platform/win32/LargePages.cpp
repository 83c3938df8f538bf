// Windows side of the advice on large pages: they need a privilege that
// users lack, so no advice is taken.
#include <cstddef>

#include "platform/LargePages.h"

namespace platform {

void AdviseLargePages(void*, size_t) {}

}  // namespace platform
