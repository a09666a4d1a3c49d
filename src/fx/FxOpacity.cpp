/*
 * Blends between two alphas each frame and writes the result to the object's graphic or canvas
 * group.
 */
#include "fx/FxOpacity.h"

#include <algorithm>

#include "platform/core/Object.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace zv {

FxOpacity::FxOpacity(float a, float b, float fxTime, bool nextFlag)
    : Effect(fxTime, nextFlag), m_a(a), m_b(b) {}

void FxOpacity::SetOpacity(Object& obj, float alpha) {
  // A graphic wins: with both components present, the group's alpha stays untouched.
  if (auto* graphic = obj.GetComponent<Graphic>()) {
    graphic->color.a = alpha;
  } else if (auto* group = obj.GetComponent<CanvasGroup>()) {
    group->alpha = alpha;
  }
}

void FxOpacity::onStart() {
  if (Object* obj = GetTargetObj()) SetOpacity(*obj, m_a);
}

void FxOpacity::Update() {
  Object* obj = GetTargetObj();
  if (!obj) return;
  const float c = std::clamp(GetCoeff(), 0.0f, 1.0f);
  // Fading 1 to 0.2, a coefficient of 0.5 gives 0.6.
  SetOpacity(*obj, m_a + (m_b - m_a) * c);
}

}  // namespace zv
