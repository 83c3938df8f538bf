// The corners that an "sl" line of two, three or four points keeps: corners
// that coincide make a solid of fewer points.
#pragma once

#include <array>
#include <cstdint>

struct TPt {
  double x = 0, y = 0;
};

// The corners an "sl" line keeps: how many and which of P1..P4 (0-based).
struct TSlCorners {
  int32_t count;
  std::array<int32_t, 4> pick;
};

// given is the number of points on the line: 2 (n = 5), 3 (n = 7) or 4.
TSlCorners PickSlCorners(const std::array<TPt, 4>& p, int32_t given);
