/*
 * Keeps one process-wide pair of bend settings and turns a world depth into a height change. The
 * setters let only finite values in, so one bad input cannot turn later heights into NaN.
 */
#include "platform/render/WorldBend.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace zv {

WorldBend& WorldBend::Current() {
  static WorldBend bend;
  return bend;
}

void WorldBend::Reset() { *this = WorldBend(); }

void WorldBend::SetVerticalOffset(float z) {
  if (!std::isfinite(z)) {
    Log::Warn("world bend offset {} is not a number: keeping {}", z, m_verticalOffset);
    return;
  }
  m_verticalOffset = z;
}

void WorldBend::SetVerticalSize(float size) {
  if (!std::isfinite(size)) {
    Log::Warn("world bend size {} is not a number: keeping {}", size, m_verticalSize);
    return;
  }
  m_verticalSize = size;
}

float WorldBend::HeightChange(float z) const {
  // Without the clamp at 0, squaring would bend points before the offset as well.
  const float beyond = std::max(z - m_verticalOffset, 0.0f);
  return m_verticalSize * beyond * beyond * kStrength;
}

glm::vec3 WorldBend::Apply(const glm::vec3& world) const {
  return {world.x, world.y + HeightChange(world.z), world.z};
}

}  // namespace zv
