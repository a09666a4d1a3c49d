#pragma once

#include <glm/glm.hpp>

#include "fx/Effect.h"

namespace zv {

/// Scales the target from its local scale at the first update to `toScale`, eased.
class FxScaleTo : public Effect {
 public:
  FxScaleTo(const glm::vec3& toScale, float fxTime, bool next);
  void Update() override;

 private:
  glm::vec3 m_to;
  glm::vec3 m_from{1.0f};
  bool m_hasFrom = false;
};

}  // namespace zv
