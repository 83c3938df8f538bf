/*
 * Replaces the global operator new and delete with malloc and free, and lets a countdown shared by
 * all threads make one allocation throw.
 */
#include "tests/support/FailingAlloc.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long> countdown{0};
std::atomic<std::size_t> smallest{0};
std::atomic<bool> failed{false};

void* Allocate(std::size_t size) {
  // Size is tested before the decrement, so smaller requests don't count. With n = 2 the first
  // match leaves 1, the second throws and leaves 0, disarmed.
  if (countdown.load(std::memory_order_relaxed) > 0 && size >= smallest &&
      countdown.fetch_sub(1) == 1) {
    failed = true;
    throw std::bad_alloc();
  }
  // malloc(0) may return null, which would pass for exhausted memory.
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

}  // namespace

namespace testsupport {

void FailAllocation(long n, std::size_t minSize) {
  failed = false;
  smallest = minSize;
  countdown = n;
}

bool AllocationFailed() { return failed; }

}  // namespace testsupport

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
