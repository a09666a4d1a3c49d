#include "run/Score.h"

#include <cmath>
#include <limits>

#include "platform/ui/Localizer.h"

namespace zv {

namespace {
/// `distance` as a whole number of metres picked by `whole`, kept within 0 and the int range.
template <typename Whole>
int WholeMetres(float distance, Whole whole) {
  if (!std::isfinite(distance) || distance <= 0.0f) return 0;
  const double metres = whole(static_cast<double>(distance));
  if (metres >= static_cast<double>(std::numeric_limits<int>::max())) {
    return std::numeric_limits<int>::max();
  }
  return static_cast<int>(metres);
}
}  // namespace

int ScoreOf(float distance) {
  return WholeMetres(distance, [](double d) { return std::trunc(d); });
}

// std::round takes halves away from zero.
int ShownMetres(float distance) {
  return WholeMetres(distance, [](double d) { return std::round(d); });
}

std::string MetresText(const std::string& mask, float distance) {
  return Localizer::TrFormat(mask, {std::to_string(ShownMetres(distance))});
}

}  // namespace zv
