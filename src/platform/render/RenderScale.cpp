/*
 * Holds one shared scale between a fixed floor and a movable ceiling, with a counter that readers
 * can compare to notice changes.
 */
#include "platform/render/RenderScale.h"

#include <algorithm>
#include <cmath>

namespace zv {

RenderScale& RenderScale::Current() {
  static RenderScale scale;
  return scale;
}

void RenderScale::Reset() {
  m_ceiling = 1.0f;
  m_scale = 1.0f;
  ++m_changeCount;
}

void RenderScale::SetDeviceRatio(float ratio) {
  if (!std::isfinite(ratio)) ratio = kMinScale;
  m_ceiling = std::clamp(ratio, kMinScale, kMaxScale);
  m_scale = m_ceiling;
  ++m_changeCount;
}

void RenderScale::SetScale(float scale) {
  if (!std::isfinite(scale)) return;
  // Under a ceiling of 1.5, asking for 1.8 keeps 1.5; asking again leaves the counter alone.
  const float kept = std::clamp(scale, kMinScale, m_ceiling);
  if (kept == m_scale) return;
  m_scale = kept;
  ++m_changeCount;
}

}  // namespace zv
