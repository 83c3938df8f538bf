#include "exchange/SolidCorners.h"

#include <cmath>

namespace {

// Corners of "sl" solids coincide within 1e-12 on both axes (not the 1e-10
// of the output side); a NaN never coincides, which the comparisons give by
// themselves.
bool SlCoincide(TPt a, TPt b) {
  return std::fabs(a.x - b.x) <= 1e-12 && std::fabs(a.y - b.y) <= 1e-12;
}

}  // namespace

TSlCorners PickSlCorners(const std::array<TPt, 4>& p, int32_t given) {
  const auto co = [&p](int a, int b) { return SlCoincide(p[a], p[b]); };
  if (given == 2) return {2, {0, 1}};
  if (given == 3) {
    if (co(0, 1)) return {2, {0, 2}};
    if (co(1, 2)) return {2, {0, 1}};
    return {3, {0, 1, 2}};
  }
  if (co(0, 1) && co(0, 2)) return {2, {0, 3}};
  if (co(1, 2) && co(1, 3)) return {2, {0, 1}};
  if (co(0, 1) && co(2, 3)) return {2, {0, 2}};
  if (co(3, 0) || co(3, 1) || co(3, 2)) return {3, {0, 1, 2}};
  if (co(2, 0) || co(2, 1)) return {3, {0, 1, 3}};
  if (co(1, 0)) return {3, {0, 2, 3}};
  return {4, {0, 1, 2, 3}};
}
