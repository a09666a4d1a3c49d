/*
 * Waits until the effect's time has ended, then sets the target's active state once.
 */
#include "fx/FxTurnActive.h"

#include "platform/core/Object.h"

namespace zv {

FxTurnActive::FxTurnActive(bool activate, float fxTime, bool nextFlag)
    : Effect(fxTime, nextFlag), m_activate(activate) {}

void FxTurnActive::Update() {
  if (m_done || !IsEnd()) return;
  // Set before the target is looked up, so a missing target is not tried again later.
  m_done = true;
  if (Object* obj = GetTargetObj()) obj->SetActive(m_activate);
}

}  // namespace zv
