/*
 * Keeps the sign at the rider's z and picks one of three states each frame: run over, far enough
 * to show, or hidden. The end of the run is tested first, so the last distance stays readable
 * until Hide clears it.
 */
#include "world/CurrentFlyDistance.h"

#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "run/Data.h"
#include "run/Score.h"

namespace zv {

namespace {
// Metres that must be exceeded: at exactly 10 the sign is still hidden.
constexpr float kShowDistance = 10.0f;
/// Delay after the end of the run before the sign empties, in seconds.
constexpr double kHideDelay = 0.2;

void Show(Component* c, bool on) {
  if (c) c->object().SetActive(on);
}
}  // namespace

std::string CurrentFlyDistance::Format(float distance) { return MetresText("{0} m", distance); }

void CurrentFlyDistance::Update() {
  transform().SetPosition({0.0f, 0.0f, Data::s_playerPosition.z});
  const float d = Data::s_distanceInAir;
  if (Data::s_isGameOver) {
    // Requested on every frame after the end, so Hide has to bear being run repeatedly.
    Invoke(&CurrentFlyDistance::Hide, kHideDelay);
  } else if (d > kShowDistance) {
    Show(m_distance.get(), true);
    Show(m_image.get(), true);
    if (Text* text = m_distance.get()) text->text = Format(d);
  } else {
    Show(m_distance.get(), false);
    Show(m_image.get(), false);
  }
}

void CurrentFlyDistance::Hide() {
  Show(m_image.get(), false);
  if (Text* text = m_distance.get()) text->text.clear();
}

}  // namespace zv
