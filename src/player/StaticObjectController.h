#pragma once

#include <vector>

#include "platform/core/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/physics/BoxCollider.h"

namespace zv {

/// A static obstacle among the jumpers (tag "Jumper"): touched by the rider, it plays its crash
/// once and stops being solid.
class StaticObjectController : public Component {
 public:
  /// Switched off by the crash.
  std::vector<Ref<BoxCollider>> m_boxColliders;
  /// Each receives the bool "isCrash".
  std::vector<Ref<Animator>> m_animators;
  bool m_isCrashed = false;

  /// Plays the crash and switches the colliders off; only the first call acts.
  void Crash();
  /// A rider part tagged "Player" crashes it.
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace zv
