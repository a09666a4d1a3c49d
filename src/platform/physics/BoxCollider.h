#pragma once

#include <glm/glm.hpp>

#include "platform/physics/Collider.h"

namespace zv {

/// A box of `size` (full edge lengths, object-local), centred on `center`.
class BoxCollider : public Collider {
 public:
  glm::vec3 size() const { return m_size; }
  /// Negative edges are refused with a log message.
  void SetSize(const glm::vec3& size);

 private:
  glm::vec3 m_size{1.0f};
};

}  // namespace zv
