/*
 * Keeps the check mark's active state in step with the switch: setting the state or the mark ends
 * in ShowCheckmark.
 */
#include "platform/ui/Toggle.h"

#include "platform/core/Object.h"

namespace zv {

void Toggle::SetIsOn(bool on) {
  if (on == m_isOn) return;
  // State and mark change first, so listeners see the new value.
  SetIsOnWithoutNotify(on);
  onValueChanged.Invoke(m_isOn);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  m_isOn = on;
  ShowCheckmark();
}

void Toggle::Awake() { ShowCheckmark(); }

void Toggle::SetCheckmark(Object* mark) {
  m_checkmark = Ref<Object>(mark);
  ShowCheckmark();
}

void Toggle::OnPointerClick() {
  if (IsInteractable()) SetIsOn(!m_isOn);
}

void Toggle::ShowCheckmark() {
  if (Object* mark = m_checkmark.get()) mark->SetActive(m_isOn);
}

}  // namespace zv
