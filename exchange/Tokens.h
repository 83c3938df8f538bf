// The token slots of the lines being read.
#pragma once

#include <array>
#include <cstdint>
#include <string>

// One set serves every line of a file: the slots a line used are emptied
// before the next line is cut into them, and their storage stays, so reading
// does not allocate for each line.
struct TJwwTokens {
  static constexpr int32_t kSlots = 400;
  std::array<std::u16string, kSlots> slot;
  int32_t n = 0;  // only the first n slots hold anything
};
