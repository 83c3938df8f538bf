// Which failure an error is, in the terms the user is told: the one place
// that sorts the errors that stop the reader, the form and its windows.
#pragma once

#include <cstdint>
#include <exception>

// Why a step stopped without its result.
enum class TFailure : uint8_t {
  NoMemory,    // memory ran out, or more was asked than an array can hold
  Unexpected,  // any other error
};

// The failure of error: std::bad_alloc and std::length_error are NoMemory,
// anything else (a null error too) is Unexpected.
TFailure FailureOf(std::exception_ptr error);
