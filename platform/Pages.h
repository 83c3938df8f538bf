// Memory taken from the system by whole pages, so that parts of it can be
// given back while the rest is in use. One implementation per platform.
#pragma once

#include <cstddef>

namespace platform {

std::size_t PageSize();
// size bytes, committed; null when the system has none.
char* TakePages(std::size_t size);
void FreePages(char* data, std::size_t size);
// The pages of [data, data + size), whole pages only, given back; what they
// held is lost, the range stays the program's.
void ReleasePages(char* data, std::size_t size);

}  // namespace platform
