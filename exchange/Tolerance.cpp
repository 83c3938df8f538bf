/*
 * Rounds a measured length to the tolerance grid: 2.6e-10 becomes 3e-10.
 */
#include "exchange/Tolerance.h"

#include <cmath>

namespace tol {

double RoundDimLength(double d) {
  const long double q = std::trunc(static_cast<long double>(d) / kTol + 0.5L);
  return static_cast<double>(q * kTol);
}

}  // namespace tol
