/*
 * Converts a flown distance to a score, so 12.9 gives 12.
 */
#include "run/Score.h"

#include <cmath>
#include <limits>

namespace zv {

int ScoreOf(float distance) {
  if (!std::isfinite(distance) || distance <= 0.0f) return 0;
  // As a float the int maximum rounds up to 2147483648; casting that or more is undefined.
  if (distance >= static_cast<float>(std::numeric_limits<int>::max())) {
    return std::numeric_limits<int>::max();
  }
  return static_cast<int>(distance);
}

}  // namespace zv
