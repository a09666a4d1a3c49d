/*
 * Decides whether a target takes touches: active and enabled, and for controls also their switch
 * and canvas groups.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/Object.h"
#include "platform/ui/CanvasGroup.h"

namespace zv {

bool PointerTarget::IsInteractable() const { return isActiveAndEnabled(); }

bool Selectable::IsInteractable() const {
  return interactable && isActiveAndEnabled() && CanvasGroup::InteractableAbove(object());
}

}  // namespace zv
