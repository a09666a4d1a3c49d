/*
 * Switches the two flame objects of a jetpack model on and off, passing over an unset reference
 * and an object already in the wanted state.
 */
#include "player/JetapackFxController.h"

#include "platform/core/Object.h"

namespace zv {

namespace {
void Show(const Ref<Object>& fx, bool on) {
  if (fx && fx->activeSelf() != on) fx->SetActive(on);
}
}  // namespace

void JetapackFxController::Awake() {
  Show(m_throttleFx, false);
  Show(m_ignitionFx, false);
}

void JetapackFxController::SetThrottleFx(bool isEnable) { Show(m_throttleFx, isEnable); }

void JetapackFxController::SetIgnitionFx(bool isEnable) { Show(m_ignitionFx, isEnable); }

}  // namespace zv
