/*
 * Changes a sphere's radius and reports the new shape.
 */
#include "platform/SphereCollider.h"

#include "platform/Log.h"
#include "platform/Object.h"

namespace zv {

void SphereCollider::SetRadius(float radius) {
  // Written as a negation so that NaN is refused too.
  if (!(radius >= 0.0f)) {
    Log::Warn("physics: sphere radius {} on '{}' refused", radius, object().path());
    return;
  }
  m_radius = radius;
  ShapeChanged();
}

}  // namespace zv
