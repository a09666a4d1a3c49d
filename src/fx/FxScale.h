#pragma once

#include <glm/glm.hpp>

#include "fx/Effect.h"

namespace zv {

/// Scales the target's local scale from one value to another, eased, per axis.
class FxScale : public Effect {
 public:
  /// The same scale on every axis.
  FxScale(float fromScale, float toScale, float fxTime, bool next);
  FxScale(const glm::vec3& fromScale, const glm::vec3& toScale, float fxTime, bool next);
  void Update() override;

 private:
  glm::vec3 m_from;
  glm::vec3 m_to;
};

}  // namespace zv
