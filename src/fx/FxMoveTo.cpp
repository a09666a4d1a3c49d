/*
 * Moves an object along a straight line, recomputing its position from the eased coefficient each
 * frame.
 */
#include "fx/FxMoveTo.h"

#include "platform/core/Object.h"

namespace zv {

FxMoveTo::FxMoveTo(const glm::vec3& pos, bool localPos, float fxTime, bool nextFlag)
    : Effect(fxTime, nextFlag), m_pos(pos), m_localPos(localPos) {}

void FxMoveTo::Update() {
  Object* obj = GetTargetObj();
  if (!obj) return;
  Transform& t = obj->transform();
  // Captured once, so later frames don't ease from an already moved position: 0 to 10 at 0.5 gives
  // 5.
  if (!m_hasFrom) {
    m_hasFrom = true;
    m_from = m_localPos ? t.localPosition() : t.position();
  }
  const glm::vec3 p = m_from + (m_pos - m_from) * GetCoeff();
  if (m_localPos) {
    t.SetLocalPosition(p);
  } else {
    t.SetPosition(p);
  }
}

}  // namespace zv
