/*
 * Sorts an exception by rethrowing it and letting the catch clauses match its type.
 */
#include "fields/Failure.h"

#include <new>
#include <stdexcept>

TFailure FailureOf(std::exception_ptr error) {
  // Rethrowing a null exception_ptr is undefined, so null is answered first.
  if (!error) return TFailure::Unexpected;
  try {
    std::rethrow_exception(error);
  } catch (const std::bad_alloc&) {
    return TFailure::NoMemory;
  } catch (const std::length_error&) {  // more than an array can hold
    return TFailure::NoMemory;
  } catch (...) {
  }
  return TFailure::Unexpected;
}
