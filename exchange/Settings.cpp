/*
 * Maps colour and line type numbers to the drawing's own, and looks up RGB values in two fixed
 * tables. MapCol's shift lands on the range that the second table covers.
 */
#include "exchange/Settings.h"

#include <array>
#include <cstddef>

#include <linecolor/fields/MyFunc.h>

namespace settings {

namespace {

struct Rgb {
  int32_t r, g, b;
};

// Colours 0..9 (0 has no colour of its own).
constexpr std::array<Rgb, 10> kBasicRgb{{
    {0, 0, 0},
    {0, 192, 192},
    {0, 0, 0},
    {0, 192, 0},
    {192, 192, 0},
    {192, 0, 192},
    {0, 0, 255},
    {0, 128, 128},
    {255, 0, 128},
    {255, 128, 255},
}};

// Colours 100..116 (100 has no colour of its own).
constexpr std::array<Rgb, 17> kExtRgb{{
    {0, 0, 0},
    {0, 0, 0},
    {255, 0, 0},
    {0, 255, 0},
    {0, 0, 255},
    {255, 255, 0},
    {255, 0, 255},
    {0, 255, 255},
    {0, 0, 0},
    {192, 0, 128},
    {192, 128, 64},
    {255, 128, 0},
    {128, 192, 128},
    {0, 128, 255},
    {128, 64, 255},
    {192, 192, 192},
    {128, 128, 128},
}};

}  // namespace

int32_t MapCol(const TJGdata& d, int32_t col) {
  if (col <= 0) return d.CurCol;
  if (col <= 9) return col;
  // 10 becomes 101 and 25 becomes 116, the last with an RGB entry; from 26 up, ColToRGB gives 0.
  return AddWrap(col, 91);
}

int32_t MapLtp(const TJGdata& d, int32_t ltp) {
  if (ltp <= 0) return d.CurLtp;
  if (ltp <= 9) return ltp;
  if (ltp <= 18) return ltp + 1;
  // 19 becomes 31, so the shifts leave 20 to 30 unused.
  return AddWrap(ltp, 12);
}

int32_t ColToRGB(int32_t col) {
  const auto pack = [](const Rgb& c) { return MakeRGB(c.r, c.g, c.b); };
  if (col >= 1 && col <= 9) return pack(kBasicRgb[static_cast<size_t>(col)]);
  // The table starts at 100, so 101 reads entry 1.
  if (col >= 101 && col <= 116) return pack(kExtRgb[static_cast<size_t>(col - 100)]);
  return 0;
}

}  // namespace settings
