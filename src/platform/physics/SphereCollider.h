#pragma once

#include "platform/physics/Collider.h"

namespace zv {

/// A sphere of `radius` centred on `center`; the object's largest scale axis scales it.
class SphereCollider : public Collider {
 public:
  float radius() const { return m_radius; }
  /// A negative radius is refused with a log message.
  void SetRadius(float radius);

 private:
  float m_radius = 0.5f;
};

}  // namespace zv
