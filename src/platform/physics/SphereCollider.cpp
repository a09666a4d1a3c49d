/*
 * Changes a sphere's radius and then reports the new shape.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/core/Log.h"
#include "platform/core/Object.h"

namespace zv {

void SphereCollider::SetRadius(float radius) {
  // Negated so that NaN is refused too; zero passes.
  if (!(radius >= 0.0f)) {
    Log::Warn("physics: sphere radius {} on '{}' refused", radius, object().path());
    return;
  }
  m_radius = radius;
  ShapeChanged();
}

}  // namespace zv
