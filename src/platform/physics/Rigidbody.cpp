/*
 * Keeps a body's settings, velocities and pending pushes on the component and mirrors them into a
 * Bullet body while the world holds a state for it. Getters read the live Bullet body when there
 * is one and fall back on stored members or the object's transform. OnEnable registers with the
 * scene's world and OnDisable leaves it; between the two, changed settings such as mass or
 * constraints are reported to the world. Forces and torques are only summed here, not handed to
 * Bullet.
 */
#include "platform/physics/Rigidbody.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"

namespace zv {

namespace {
// False if one component is NaN or infinite. Such a value would stay in a running sum like m_force
// and spoil what is added later.
bool Finite(const glm::vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
  // OnDisable does not clear m_world itself, so m_state tells whether the body is still simulated.
  if (m_world && m_state) m_world->RemoveBody(*this);
}

// Needs OnEnable to have run: the pointer is null before that.
PhysicsWorld& Rigidbody::world() const { return *m_world; }

void Rigidbody::OnEnable() {
  m_world = &scene().physics();
  m_world->AddBody(*this);
}

void Rigidbody::OnDisable() {
  if (m_world) m_world->RemoveBody(*this);
}

glm::vec3 Rigidbody::velocity() const {
  if (m_state && m_state->rb) return ToGlm(m_state->rb->getLinearVelocity());
  return m_velocity;
}

void Rigidbody::SetVelocity(const glm::vec3& v) {
  if (!Finite(v)) {
    Log::Warn("physics: velocity of '{}' is not a number; ignored", object().path());
    return;
  }
  m_velocity = v;
  if (m_state && m_state->rb) {
    m_state->rb->setLinearVelocity(ToBt(v));
    // Bullet lets resting bodies sleep, and a sleeping one would not move with its new velocity
    // until woken.
    m_state->rb->activate(true);
  }
}

glm::vec3 Rigidbody::angularVelocity() const {
  if (m_state && m_state->rb) return ToGlm(m_state->rb->getAngularVelocity());
  return m_angularVelocity;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
  if (!Finite(w)) {
    Log::Warn("physics: angular velocity of '{}' is not a number; ignored", object().path());
    return;
  }
  m_angularVelocity = w;
  if (m_state && m_state->rb) {
    m_state->rb->setAngularVelocity(ToBt(w));
    m_state->rb->activate(true);
  }
}

void Rigidbody::SetMass(float mass) {
  // Written as a negation so that NaN, which fails any ordering comparison, is refused too;
  // infinity needs the second test.
  if (!(mass > 0.0f) || !std::isfinite(mass)) {
    Log::Warn("physics: mass {} of '{}' refused; it stays {}", mass, object().path(), m_mass);
    return;
  }
  m_mass = mass;
  PushSettings();
}

void Rigidbody::SetDrag(float drag) {
  // Negated to catch NaN as well; zero is accepted.
  if (!(drag >= 0.0f)) {
    Log::Warn("physics: drag {} of '{}' refused", drag, object().path());
    return;
  }
  m_drag = drag;
}

void Rigidbody::SetAngularDrag(float drag) {
  if (!(drag >= 0.0f)) {
    Log::Warn("physics: angular drag {} of '{}' refused", drag, object().path());
    return;
  }
  m_angularDrag = drag;
}

void Rigidbody::SetUseGravity(bool use) {
  m_useGravity = use;
  PushSettings();
}

void Rigidbody::SetKinematic(bool kinematic) {
  if (m_kinematic == kinematic) return;
  m_kinematic = kinematic;
  // Without a state the flag simply waits in the member.
  if (m_world && m_state) m_world->BodyKinematicChanged(*this);
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
  m_constraints = constraints;
  PushSettings();
}

void Rigidbody::SetContinuousCollision(bool on) {
  m_ccd = on;
  PushSettings();
}

void Rigidbody::PushSettings() {
  if (m_world && m_state) m_world->BodySettingsChanged(*this);
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
  if (!Finite(force)) {
    Log::Warn("physics: force on '{}' is not a number; ignored", object().path());
    return;
  }
  switch (mode) {
    case ForceMode::Force:
      m_force += force;
      break;
    case ForceMode::Acceleration:
      // Turned into a force with the mass at the time of the call: 2 m/s² on 3 kg adds 6 N, and a
      // later SetMass does not alter it.
      m_force += force * m_mass;
      break;
    case ForceMode::Impulse:
      m_impulse += force;
      break;
    case ForceMode::VelocityChange:
      m_deltaVelocity += force;
      break;
  }
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
  if (!Finite(torque)) {
    Log::Warn("physics: torque on '{}' is not a number; ignored", object().path());
    return;
  }
  switch (mode) {
    case ForceMode::Force:
      m_torque += torque;
      break;
    case ForceMode::Acceleration:
      // Becomes a velocity change over one fixed step, which needs no inertia: 10 rad/s² with a
      // 0.02 s step adds 0.2 rad/s.
      m_deltaAngularVelocity += torque * static_cast<float>(time().fixedStep);
      break;
    case ForceMode::Impulse:
      m_angularImpulse += torque;
      break;
    case ForceMode::VelocityChange:
      m_deltaAngularVelocity += torque;
      break;
  }
}

void Rigidbody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint,
                                   ForceMode mode) {
  AddForce(force, mode);
  // Lever arm cross force: an arm of (1, 0, 0) and a force of (0, 10, 0) give a torque of (0, 0,
  // 10).
  AddTorque(glm::cross(worldPoint - worldCenterOfMass(), force), mode);
}

glm::vec3 Rigidbody::position() const {
  if (m_state && m_state->rb && !m_kinematic) {
    const btTransform& t = m_state->rb->getWorldTransform();
    // Bullet's origin is the centre of mass, so the rotated offset is taken off to reach the
    // object's origin. With com (0, 1, 0), no rotation and a Bullet origin of (0, 5, 0) this gives
    // (0, 4, 0).
    return ToGlm(t.getOrigin() - t.getBasis() * ToBt(m_state->com));
  }
  return transform().position();
}

glm::quat Rigidbody::rotation() const {
  if (m_state && m_state->rb && !m_kinematic) {
    return ToGlm(m_state->rb->getWorldTransform().getRotation());
  }
  return transform().rotation();
}

glm::vec3 Rigidbody::worldCenterOfMass() const {
  if (m_state && m_state->rb) {
    if (!m_kinematic) return ToGlm(m_state->rb->getWorldTransform().getOrigin());
    return transform().position() + transform().rotation() * m_state->com;
  }
  // No state means no known offset, so the object's position stands in.
  return transform().position();
}

void Rigidbody::MovePosition(const glm::vec3& position) { transform().SetPosition(position); }

void Rigidbody::MoveRotation(const glm::quat& rotation) { transform().SetRotation(rotation); }

}  // namespace zv
