#include "world/DownCircle.h"

#include <algorithm>

#include "platform/core/Transform.h"
#include "run/Data.h"

namespace zv {

namespace {
/// Distance in metres beyond which the distance markers show.
constexpr float kShowDistance = 10.0f;
/// Height above the ground, against flicker with the ground's surface.
constexpr float kLift = 0.05f;
}  // namespace

void DownCircle::Update() {
  // The published rider position is the pelvis.
  const glm::vec3 pelvis = Data::s_playerPosition;
  const float t = m_maxScaleHeight > 0.0f ? std::clamp(pelvis.y / m_maxScaleHeight, 0.0f, 1.0f)
                                          : (pelvis.y > 0.0f ? 1.0f : 0.0f);
  if (Data::s_distanceInAir > kShowDistance) {
    const float s = m_minScale + (m_maxScale - m_minScale) * t;
    transform().SetLocalScale({s, s, 0.0f});
    transform().SetPosition({0.0f, kLift, pelvis.z});
  } else {
    transform().SetLocalScale(glm::vec3(0.0f));
  }
}

}  // namespace zv
