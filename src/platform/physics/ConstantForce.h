#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace zv {

/// Pushes the object's rigidbody with the same world force on every physics step.
class ConstantForce : public Component {
 public:
  /// Newtons, in world axes.
  glm::vec3 force{0.0f};

  void FixedUpdate() override;
};

}  // namespace zv
