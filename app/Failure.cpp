/*
 * Sorts a caught exception or an answer's state into the failure the user is told, with Unexpected
 * for whatever matches no listed case.
 */
#include "app/Failure.h"

#include <new>
#include <stdexcept>

TFailure FailureOf(std::exception_ptr error) {
  // std::rethrow_exception must not be given a null pointer, so null is answered first.
  if (!error) return TFailure::Unexpected;
  try {
    // Rethrowing exposes the held type to the handlers; derived types match too, so
    // std::bad_array_new_length gives NoMemory.
    std::rethrow_exception(error);
  } catch (const std::bad_alloc&) {
    return TFailure::NoMemory;
  } catch (const std::length_error&) {  // more than an array can hold
    return TFailure::NoMemory;
  } catch (...) {
  }
  return TFailure::Unexpected;
}

std::optional<TFailure> FailureOf(linecolor::TAnswerState state) {
  using linecolor::TAnswerState;
  switch (state) {
    case TAnswerState::Ready:
    case TAnswerState::Saved:
    case TAnswerState::Escaped:
      return std::nullopt;
    case TAnswerState::Unreadable:
      return TFailure::Unreadable;
    case TAnswerState::NoMemory:
      return TFailure::NoMemory;
    case TAnswerState::NoCodePage:
      return TFailure::NoCodePage;
    case TAnswerState::NotSaved:
      return TFailure::NotSaved;
  }
  // Reached only by a state not listed above; with no default label, compilers can warn about a
  // missing enumerator.
  return TFailure::Unexpected;
}
