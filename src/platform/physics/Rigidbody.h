#pragma once

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"

namespace zv {

class PhysicsWorld;
struct PhysicsBodyState;

/// How AddForce and AddTorque read their vector.
enum class ForceMode {
  Force,           ///< newtons (newton-metres), spread over the step: mass-dependent
  Impulse,         ///< newton-seconds, applied at once: mass-dependent
  VelocityChange,  ///< metres per second added at once, whatever the mass
  Acceleration,    ///< metres per second squared over the step, whatever the mass
};

/// Axes a body may not move along or turn about, in world axes.
enum class RigidbodyConstraints : std::uint8_t {
  None = 0,
  FreezePositionX = 1 << 1,
  FreezePositionY = 1 << 2,
  FreezePositionZ = 1 << 3,
  FreezeRotationX = 1 << 4,
  FreezeRotationY = 1 << 5,
  FreezeRotationZ = 1 << 6,
  FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
  FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
  FreezeAll = FreezePosition | FreezeRotation,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<std::uint8_t>(a) |
                                           static_cast<std::uint8_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<std::uint8_t>(a) &
                                           static_cast<std::uint8_t>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
  return static_cast<RigidbodyConstraints>(~static_cast<std::uint8_t>(a) & 0x7e);
}
constexpr bool Has(RigidbodyConstraints set, RigidbodyConstraints flag) {
  return (set & flag) != RigidbodyConstraints::None;
}

/// A simulated body. Its colliders are those on its own object and on children that have no body
/// of their own. After each physics step the object's world pose is written from the simulation;
/// a kinematic body instead follows its object's transform and pushes dynamic bodies aside.
/// Velocities are those of the centre of mass, in world space.
class Rigidbody : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  glm::vec3 velocity() const;
  void SetVelocity(const glm::vec3& v);
  /// Radians per second about world axes.
  glm::vec3 angularVelocity() const;
  void SetAngularVelocity(const glm::vec3& w);

  float mass() const { return m_mass; }
  /// Kilograms; values at or below zero are refused with a log message.
  void SetMass(float mass);
  /// Linear drag d: every step v becomes v / (1 + d * dt).
  float drag() const { return m_drag; }
  void SetDrag(float drag);
  /// Angular drag, applied like the linear one to the angular velocity.
  float angularDrag() const { return m_angularDrag; }
  void SetAngularDrag(float drag);
  bool useGravity() const { return m_useGravity; }
  void SetUseGravity(bool use);
  bool isKinematic() const { return m_kinematic; }
  void SetKinematic(bool kinematic);
  RigidbodyConstraints constraints() const { return m_constraints; }
  void SetConstraints(RigidbodyConstraints constraints);
  /// Continuous collision detection: fast small bodies do not pass through thin colliders.
  bool continuousCollision() const { return m_ccd; }
  void SetContinuousCollision(bool on);

  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  /// World-space torque.
  void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
  /// A force at a world point: the force plus the torque it makes about the centre of mass.
  void AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint,
                          ForceMode mode = ForceMode::Force);

  /// World pose of the body's object as the simulation has it.
  glm::vec3 position() const;
  glm::quat rotation() const;
  /// The centre of mass in world space.
  glm::vec3 worldCenterOfMass() const;
  /// Moves the body to a world position: a kinematic body sweeps there during the next step,
  /// a dynamic one is placed there.
  void MovePosition(const glm::vec3& position);
  void MoveRotation(const glm::quat& rotation);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;

  void PushSettings();
  PhysicsWorld& world() const;

  float m_mass = 1.0f;
  float m_drag = 0.0f;
  float m_angularDrag = 0.05f;
  bool m_useGravity = true;
  bool m_kinematic = false;
  bool m_ccd = false;
  RigidbodyConstraints m_constraints = RigidbodyConstraints::None;

  // Velocities while the body is outside the simulation (not yet added, or removed).
  glm::vec3 m_velocity{0.0f};
  glm::vec3 m_angularVelocity{0.0f};
  // Pushes gathered since the last step, world space; applied at the start of the next one.
  glm::vec3 m_force{0.0f};
  glm::vec3 m_torque{0.0f};
  glm::vec3 m_impulse{0.0f};
  glm::vec3 m_angularImpulse{0.0f};
  glm::vec3 m_deltaVelocity{0.0f};
  glm::vec3 m_deltaAngularVelocity{0.0f};

  PhysicsWorld* m_world = nullptr;
  PhysicsBodyState* m_state = nullptr;  // owned by the world while the body is simulated
};

}  // namespace zv
