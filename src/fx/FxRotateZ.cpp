/*
 * Blends the roll between two fixed angles by the eased coefficient and writes it back with the
 * pitch and yaw just read.
 */
#include "fx/FxRotateZ.h"

#include "platform/core/Object.h"

namespace zv {

FxRotateZ::FxRotateZ(float from, float to, float fxTime, bool nextFlag)
    : Effect(fxTime, nextFlag), m_from(from), m_to(to) {}

void FxRotateZ::Update() {
  Object* obj = GetTargetObj();
  if (!obj) return;
  Transform& t = obj->transform();
  glm::vec3 euler = t.localEulerAngles();
  // The end value is written directly, so rounding in the blend cannot leave the roll slightly
  // off.
  euler.z = IsEnd() ? m_to : m_from + (m_to - m_from) * GetCoeff();
  t.SetLocalEulerAngles(euler);
}

}  // namespace zv
