// Memory running out, told apart from every other error once for the
// library: a read or an answer that runs out of memory ends with a result
// that says so, never half done.
#pragma once

#include <new>
#include <stdexcept>

// Runs f; true when memory ran out in it (std::bad_alloc, or
// std::length_error when more was asked than an array can hold), which is
// then swallowed. Any other error goes on.
template <class F>
bool RanOutOfMemory(F&& f) {
  try {
    f();
    return false;
  } catch (const std::bad_alloc&) {
    return true;
  } catch (const std::length_error&) {
    return true;
  }
}
