#include "fx/PopIn.h"

#include <algorithm>

#include "platform/core/Object.h"

namespace zv {

void PopIn::OnEnable() {
  m_age = 0.0f;
  transform().SetLocalScale(glm::vec3(0.0f));
}

void PopIn::Update() {
  if (m_age >= duration) return;
  m_age = std::min(duration, m_age + time().deltaTime());
  // Up to the overshoot in the first 60 %, then back to 1.
  const float r = duration > 0.0f ? m_age / duration : 1.0f;
  const float s =
      r < 0.6f ? overshoot * (r / 0.6f) : overshoot + (1.0f - overshoot) * ((r - 0.6f) / 0.4f);
  transform().SetLocalScale(glm::vec3(s));
}

}  // namespace zv
