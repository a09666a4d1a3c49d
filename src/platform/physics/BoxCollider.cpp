/*
 * Stores a box's edge lengths and passes accepted changes on through ShapeChanged.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/core/Log.h"
#include "platform/core/Object.h"

namespace zv {

void BoxCollider::SetSize(const glm::vec3& size) {
  // Negated so that NaN, which fails every comparison, is refused too.
  if (!(size.x >= 0.0f && size.y >= 0.0f && size.z >= 0.0f)) {
    Log::Warn("physics: box size ({}, {}, {}) on '{}' refused", size.x, size.y, size.z,
              object().path());
    return;
  }
  m_size = size;
  ShapeChanged();
}

}  // namespace zv
