/*
 * Checks and stores a capsule's dimensions; an accepted value is reported through ShapeChanged, a
 * refused one leaves the old value in place.
 */
#include "platform/physics/CapsuleCollider.h"

#include "platform/core/Log.h"
#include "platform/core/Object.h"

namespace zv {

void CapsuleCollider::SetRadius(float radius) {
  // The negated test also catches NaN; zero passes.
  if (!(radius >= 0.0f)) {
    Log::Warn("physics: capsule radius {} on '{}' refused", radius, object().path());
    return;
  }
  m_radius = radius;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  // Not compared with the radius, so the two can be set in either order.
  if (!(height >= 0.0f)) {
    Log::Warn("physics: capsule height {} on '{}' refused", height, object().path());
    return;
  }
  m_height = height;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
  if (axis < 0 || axis > 2) {
    Log::Warn("physics: capsule axis {} on '{}' refused (0, 1 or 2)", axis, object().path());
    return;
  }
  m_direction = axis;
  ShapeChanged();
}

}  // namespace zv
