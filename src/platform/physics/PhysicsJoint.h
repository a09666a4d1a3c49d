#pragma once

#include <functional>
#include <limits>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace zv {

class PhysicsWorld;
class Rigidbody;
struct PhysicsJointState;

/// What joints share: the joint ties the body on its own object to `connectedBody` (or to the
/// world where the pose was when the joint was made, when there is none). A joint whose reaction
/// force or torque exceeds its break values breaks after the step: it is marked broken,
/// `onJointBreak` is called with the force, and the joint component is destroyed.
class PhysicsJoint : public Component {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  PhysicsJoint();
  ~PhysicsJoint() override;

  Rigidbody* connectedBody() const { return m_connectedBody.get(); }
  void SetConnectedBody(Rigidbody* body);
  float breakForce() const { return m_breakForce; }
  /// Newtons; 0 breaks the joint at the next step.
  void SetBreakForce(float force);
  float breakTorque() const { return m_breakTorque; }
  /// Newton-metres; 0 breaks the joint at the next step.
  void SetBreakTorque(float torque);
  /// Whether the two jointed bodies collide with each other (off by default).
  bool enableCollision() const { return m_enableCollision; }
  void SetEnableCollision(bool enable);
  bool broken() const { return m_broken; }

  /// Called once when the joint breaks, after the step, with the force that broke it.
  std::function<void(PhysicsJoint&, float breakForce)> onJointBreak;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  /// Subclasses call this when a setting changes; the constraint follows before the next step.
  void SettingsChanged(bool reframe = false);

 private:
  friend class PhysicsWorld;

  PhysicsWorld& world() const;

  Ref<Rigidbody> m_connectedBody;
  bool m_connectedSet = false;  // a connected body was given (it may be gone since)
  float m_breakForce = kInfinity;
  float m_breakTorque = kInfinity;
  bool m_enableCollision = false;
  bool m_broken = false;
  PhysicsWorld* m_world = nullptr;
  PhysicsJointState* m_state = nullptr;  // owned by the world while registered
};

}  // namespace zv
