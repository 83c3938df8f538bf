// Which failure ends a run without an answer, in the terms the user is
// told: the one place that sorts what stops the form, its reading and its
// answer, and its windows.
#pragma once

#include <cstdint>
#include <exception>
#include <optional>

#include <linecolor/exchange/JwwStream.h>

// Why a run stopped without its answer; the exchange file is then as the
// host wrote it.
enum class TFailure : uint8_t {
  NoMemory,    // memory ran out, or more was asked than an array can hold
  Unreadable,  // the exchange file is there but could not be read
  NotSaved,    // the answer could not be written or put in the file's place
  NoCodePage,  // the ANSI code page could not be made ready
  Unexpected,  // any other error
};

// The failure of error: std::bad_alloc and std::length_error are NoMemory,
// anything else (a null error too) is Unexpected.
TFailure FailureOf(std::exception_ptr error);
// The failure of an answer's state; none for an answer made or saved, or
// given up with Escape, which the user chose.
std::optional<TFailure> FailureOf(linecolor::TAnswerState state);
