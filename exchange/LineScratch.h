// Where the output commands build a line before it is copied into the output
// buffer.
#pragma once

#include <string>

// One per data object, so a line costs no allocation once the storage has
// grown to the longest line written.
struct TJwwLineScratch {
  std::string line;     // number lines and other ASCII lines
  std::u16string text;  // lines that carry a text of the drawing
};
