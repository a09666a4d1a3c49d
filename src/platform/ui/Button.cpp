/*
 * Raises onClick for a routed click or for Press, testing interactability at that moment.
 */
#include "platform/ui/Button.h"

namespace zv {

void Button::OnPointerClick() {
  if (IsInteractable()) onClick.Invoke();
}

bool Button::Press() {
  if (!IsInteractable()) return false;
  onClick.Invoke();
  return true;
}

}  // namespace zv
