// An allocator that fails once when asked: the tests' way to run out of
// memory at a chosen allocation. Every test program allocates through it;
// unarmed it is plain malloc and free.
#pragma once

#include <cstddef>

namespace testsupport {

// The n-th allocation (operator new) from now of at least minSize bytes
// throws std::bad_alloc, once; n = 0 disarms. Counts on any thread.
void FailAllocation(long n, std::size_t minSize = 0);
// Whether the armed failure has happened since FailAllocation armed it.
bool AllocationFailed();

}  // namespace testsupport
