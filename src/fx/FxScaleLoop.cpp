/*
 * Drives the target's scale from the effect's life time through a folded sine.
 */
#include "fx/FxScaleLoop.h"

#include <cmath>

#include "platform/core/Object.h"

namespace zv {

FxScaleLoop::FxScaleLoop(float from, float to, float speed)
    : Effect(kEndless, true), m_from(from), m_to(to), m_speed(speed) {}

void FxScaleLoop::Update() {
  Object* obj = GetTargetObj();
  if (!obj) return;
  // The absolute value turns the negative half of the sine into another pulse, so one pulse lasts
  // pi / speed seconds, about 1.57 at speed 2.
  const float wave = std::abs(std::sin(GetLifeTime() * m_speed));
  obj->transform().SetLocalScale(glm::vec3(m_from + (m_to - m_from) * wave));
}

}  // namespace zv
