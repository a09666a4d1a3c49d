/*
 * Blends the target's scale towards a fixed end from a start captured on the first update that
 * finds a target.
 */
#include "fx/FxScaleTo.h"

#include "platform/core/Object.h"

namespace zv {

FxScaleTo::FxScaleTo(const glm::vec3& toScale, float fxTime, bool nextFlag)
    : Effect(fxTime, nextFlag), m_to(toScale) {}

void FxScaleTo::Update() {
  Object* obj = GetTargetObj();
  if (!obj) return;
  Transform& t = obj->transform();
  // The start is read once; reading it on each update would blend from a scale this effect had
  // already moved.
  if (!m_hasFrom) {
    m_hasFrom = true;
    m_from = t.localScale();
  }
  t.SetLocalScale(m_from + (m_to - m_from) * GetCoeff());
}

}  // namespace zv
