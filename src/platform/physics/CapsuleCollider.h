#pragma once

#include "platform/physics/Collider.h"

namespace zv {

/// A capsule along one local axis (`direction` 0 = x, 1 = y, 2 = z). `height` is the full length
/// including both caps; a height below twice the radius makes a sphere.
class CapsuleCollider : public Collider {
 public:
  float radius() const { return m_radius; }
  void SetRadius(float radius);
  float height() const { return m_height; }
  void SetHeight(float height);
  int direction() const { return m_direction; }
  /// An axis other than 0, 1 or 2 is refused with a log message.
  void SetDirection(int axis);

 private:
  float m_radius = 0.5f;
  float m_height = 2.0f;
  int m_direction = 1;
};

}  // namespace zv
