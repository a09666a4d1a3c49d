/*
 * Blends between two fixed scales by the base class's coefficient and overwrites the target's
 * local scale with the result; without a target the update does nothing.
 */
#include "fx/FxScale.h"

#include "platform/core/Object.h"

namespace zv {

// One number is spread over the three axes, so 1 to 2 at coefficient 0.5 gives (1.5, 1.5, 1.5).
FxScale::FxScale(float fromScale, float toScale, float fxTime, bool nextFlag)
    : FxScale(glm::vec3(fromScale), glm::vec3(toScale), fxTime, nextFlag) {}

FxScale::FxScale(const glm::vec3& fromScale, const glm::vec3& toScale, float fxTime, bool nextFlag)
    : Effect(fxTime, nextFlag), m_from(fromScale), m_to(toScale) {}

void FxScale::Update() {
  if (Object* obj = GetTargetObj()) {
    obj->transform().SetLocalScale(m_from + (m_to - m_from) * GetCoeff());
  }
}

}  // namespace zv
