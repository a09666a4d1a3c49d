/*
 * Registers a joint component with its scene's physics world while it is enabled, and takes it out
 * on disable or destruction. Changes to the connected body or to collision between the two bodies
 * are passed on, so that the constraint can follow. Break limits are just stored, because
 * CheckBreaks reads them directly.
 */
#include "platform/physics/PhysicsJoint.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace zv {

PhysicsJoint::PhysicsJoint() = default;

PhysicsJoint::~PhysicsJoint() {
  // Both pointers start null, so a joint that was never enabled skips this.
  if (m_world && m_state) m_world->RemoveJoint(*this);
}

PhysicsWorld& PhysicsJoint::world() const { return *m_world; }

void PhysicsJoint::OnEnable() {
  m_world = &scene().physics();
  m_world->AddJoint(*this);
}

void PhysicsJoint::OnDisable() {
  if (m_world) m_world->RemoveJoint(*this);
}

void PhysicsJoint::SettingsChanged(bool reframe) {
  if (m_world && m_state) m_world->JointChanged(*this, reframe);
}

void PhysicsJoint::SetConnectedBody(Rigidbody* body) {
  // A destroyed connected body also reads as null; comparing m_connectedSet too lets a call with
  // null turn such a joint into one tied to the world.
  if (m_connectedBody.get() == body && m_connectedSet == (body != nullptr)) return;
  m_connectedBody = body;
  m_connectedSet = body != nullptr;
  SettingsChanged(true);
}

void PhysicsJoint::SetBreakForce(float force) {
  if (std::isnan(force) || force < 0.0f) {
    Log::Warn("physics: break force {} on '{}' refused", force, object().path());
    return;
  }
  m_breakForce = force;
}

void PhysicsJoint::SetBreakTorque(float torque) {
  if (std::isnan(torque) || torque < 0.0f) {
    Log::Warn("physics: break torque {} on '{}' refused", torque, object().path());
    return;
  }
  m_breakTorque = torque;
}

void PhysicsJoint::SetEnableCollision(bool enable) {
  if (m_enableCollision == enable) return;
  m_enableCollision = enable;
  SettingsChanged();
}

}  // namespace zv
