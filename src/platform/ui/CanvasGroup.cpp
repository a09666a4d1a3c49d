/*
 * Works out what the groups on an object and its ancestors impose on it, walking the parent chain
 * on each call. Disabled groups are skipped. Alphas multiply, while a single refusing group
 * decides either switch.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/core/Object.h"

namespace zv {

float CanvasGroup::AlphaAbove(const Object& object) {
  float a = 1.0f;
  for (const Object* o = &object; o; o = o->parent()) {
    // Two nested groups of 0.5 give 0.25.
    if (const auto* g = o->GetComponent<CanvasGroup>(); g && g->enabled()) a *= g->alpha;
  }
  return a;
}

bool CanvasGroup::InteractableAbove(const Object& object) {
  for (const Object* o = &object; o; o = o->parent()) {
    if (const auto* g = o->GetComponent<CanvasGroup>(); g && g->enabled() && !g->interactable) {
      return false;
    }
  }
  return true;
}

bool CanvasGroup::BlocksRaycastsAbove(const Object& object) {
  for (const Object* o = &object; o; o = o->parent()) {
    if (const auto* g = o->GetComponent<CanvasGroup>(); g && g->enabled() && !g->blocksRaycasts) {
      return false;
    }
  }
  return true;
}

}  // namespace zv
