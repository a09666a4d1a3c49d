/*
 * The first touch by a rider part becomes a one-time crash: the flag is set before the lists are
 * walked, and empty slots in them are skipped.
 */
#include "player/StaticObjectController.h"

#include "platform/core/Object.h"

namespace zv {

void StaticObjectController::Crash() {
  if (m_isCrashed) return;
  m_isCrashed = true;
  for (const Ref<Animator>& animator : m_animators) {
    if (animator) animator->SetBool("isCrash", true);
  }
  for (const Ref<BoxCollider>& box : m_boxColliders) {
    if (box) box->SetEnabled(false);
  }
}

void StaticObjectController::OnTriggerEnter(Collider& other) {
  if (!m_isCrashed && other.object().CompareTag("Player")) Crash();
}

}  // namespace zv
