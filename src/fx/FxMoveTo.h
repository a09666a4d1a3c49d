#pragma once

#include <glm/glm.hpp>

#include "fx/Effect.h"

namespace zv {

/// Moves the target from where it stands at its first update to `pos` (local or world
/// position), eased.
class FxMoveTo : public Effect {
 public:
  FxMoveTo(const glm::vec3& pos, bool localPos, float fxTime, bool next);
  void Update() override;

 private:
  glm::vec3 m_pos;
  bool m_localPos;
  glm::vec3 m_from{0.0f};
  bool m_hasFrom = false;
};

}  // namespace zv
