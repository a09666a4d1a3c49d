#pragma once

#include <glm/glm.hpp>

#include "platform/Animator.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Rigidbody.h"

namespace zv {

/// The rider of the current run.
class PlayerController : public Component {
 public:
  /// Always the current rider; a new rider registers itself when it is created.
  static PlayerController* Instance;

  /// Pelvis of the ragdoll: its position and velocity are the rider's.
  Ref<Rigidbody> m_ragdollPelvis;
  /// The character animation's state on layer 0, taken at the start of every physics step.
  AnimatorStateInfo m_animatorState;
  /// 3 waiting at the top, 2 riding down, 1 in the ready zone, -1 crashed.
  int m_jumpState = 3;
  /// Set by the ramp triggers.
  int m_roadState = 0;
  /// Still at the top of the ramp, waiting for the first tap.
  bool m_isWaiting = true;
  /// Still on the bicycle.
  bool m_isOnBike = true;
  /// The run is lost.
  bool m_isCrashed = false;
  /// The jetpack's velocity while the launch boost is not running, in m/s.
  glm::vec3 m_moveVelocity{0.0f};

  PlayerController();
  ~PlayerController() override;

  /// Called by the ramp's trigger volumes.
  void SetRoadState(int state) { m_roadState = state; }
};

}  // namespace zv
