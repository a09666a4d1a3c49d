/*
 * Hides the sign's text, mesh and image when no best distance is stored, and keeps its glow lit
 * until the distance in the air exceeds the best, which is read once at start.
 */
#include "world/MaxFlyDistance.h"

#include "platform/core/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/Stats.h"
#include "run/Data.h"

namespace zv {

void MaxFlyDistance::Start() {
  m_maxDistance = Stats::Instance().MaxFlyDistance();
  if (Object* glow = m_glow.get()) glow->SetActive(true);
  if (m_maxDistance <= 0.0f) {
    if (Text* text = m_distance.get()) text->object().SetActive(false);
    if (Object* mesh = m_meshText.get()) mesh->SetActive(false);
    if (Image* image = m_image.get()) image->object().SetActive(false);
  }
}

void MaxFlyDistance::Update() {
  if (Object* glow = m_glow.get()) glow->SetActive(Data::s_distanceInAir <= m_maxDistance);
}

}  // namespace zv
