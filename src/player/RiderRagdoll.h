#pragma once

#include <glm/glm.hpp>

namespace zv {

class PlayerController;

/// The rider's rig as bodies: which of them simulate, which colliders touch, how far the head may
/// turn, the limbs' drag and velocity, and the rider body that carries the bike until the rider
/// leaves it. A view of the parts the rider's controller holds; it keeps nothing of its own.
class RiderRagdoll {
 public:
  explicit RiderRagdoll(PlayerController& rider) : m_rider(rider) {}

  /// The ragdoll, jetpack and bicycle become kinematic (no gravity) or dynamic; the rider body,
  /// while it exists, the opposite. The parachute keeps its own state until it opens.
  void SetKinematic(bool isKinematic);
  /// Every box, sphere and capsule collider below the pelvis.
  void EnableColliders(bool isEnable);
  /// The head joint's angular motions: locked (true) or limited (false).
  void LockHead(bool isLocked);
  /// Drag and angular drag of every limb.
  void SetDrag(float drag, float angularDrag);
  /// The pelvis and every limb get this velocity.
  void SetVelocity(const glm::vec3& velocity);
  /// The flying character's box collider off, then the ragdoll becomes dynamic.
  void Release();
  /// The landing damping: the pelvis keeps `speedFactor` of its velocity, and each limb is first
  /// pulled toward the pelvis's velocity, the more the larger `factor` (0 to 1).
  void DampLanding(float factor, float speedFactor);
  /// The rider body's Rigidbody goes; its colliders, which only carried the bike, go off.
  void DestroyRiderBody();

 private:
  PlayerController& m_rider;
};

}  // namespace zv
