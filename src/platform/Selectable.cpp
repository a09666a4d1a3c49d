/*
 * A plain pointer target needs only to be active and enabled; a Selectable adds its own flag and
 * the CanvasGroup check.
 */
#include "platform/Selectable.h"

#include "platform/CanvasGroup.h"
#include "platform/Object.h"

namespace zv {

bool PointerTarget::IsInteractable() const { return isActiveAndEnabled(); }

bool Selectable::IsInteractable() const {
  return interactable && isActiveAndEnabled() && CanvasGroup::InteractableAbove(object());
}

}  // namespace zv
