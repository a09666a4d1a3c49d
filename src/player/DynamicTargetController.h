#pragma once

#include <vector>

#include "platform/core/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/physics/BoxCollider.h"

namespace zv {

/// A bike driver on the track (tag "Bike"). Once the rider has left its bicycle it rides straight
/// along +z at height 0, swerves aside inside volumes tagged "ObstacleZone" and back outside them,
/// leaning into the swerve; a crash knocks it over and stops it.
class DynamicTargetController : public Component {
 public:
  /// Forward speed: _bikeSpeed / 60 metres per physics step.
  float _bikeSpeed = 6.0f;
  /// x at the first frame, in metres.
  float m_startPosX = 0.0f;
  /// Current sideways offset from m_startPosX, in metres.
  float m_detourOffset = 0.0f;
  /// Largest sideways offset, in metres.
  float m_maxDetourOfffset = 2.0f;
  /// Offset change per physics step, in metres.
  float m_detourSpeed = 0.075f;
  /// Largest lean, in degrees.
  float m_maxAngle = 25.0f;
  /// Swerve direction: true toward +x, false toward -x.
  bool m_isFrontDetour = false;
  /// Switched off by the crash.
  std::vector<Ref<BoxCollider>> m_boxColliders;
  /// Each receives the bool "isCrash".
  std::vector<Ref<Animator>> m_Amimators;
  /// The rider may knock it over; set at the first frame.
  bool m_isCanJump = false;
  bool m_isInObstacleZone = false;
  /// Crashed: it no longer moves.
  bool m_isTouched = false;

  void Start() override;
  void FixedUpdate() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  /// Knocks it over: only once it can be jumped on (after its first frame).
  void Crash();
  /// Lean profile of the current offset: 0 at no offset and at the largest, 1 halfway.
  float Pos() const;

 private:
  /// One physics step of the ride: move, then swerve and lean.
  void Ride();
};

}  // namespace zv
