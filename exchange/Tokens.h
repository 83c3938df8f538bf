// The token slots of the lines being read.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One set serves every line of a file. A token is a view into the line
// itself; only a token that the scan had to piece together (a control
// character dropped inside it) is copied, into joined. So reading neither
// copies the line into its tokens nor allocates for each line. The views
// are valid while the line and the set are.
struct TJwwTokens {
  static constexpr int32_t kSlots = 400;
  std::array<std::u16string_view, kSlots> slot;
  int32_t n = 0;  // only the first n slots hold anything

  // The pieced-together tokens, one after another, and where each starts.
  struct TJoin {
    int32_t slot;
    size_t from;
  };
  std::u16string joined;
  std::vector<TJoin> joins;
};
