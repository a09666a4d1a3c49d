#pragma once

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace zv {

class Object;

/// Position, rotation and scale of an object relative to its parent. Euler angles are degrees
/// applied in the order z, x, y (roll, then pitch, then yaw), x across, y up, z forward. The world
/// values are worked out once and kept until this transform or one above it changes.
class Transform {
 public:
  explicit Transform(Object& owner) : m_owner(owner) {}

  glm::vec3 localPosition() const { return m_localPosition; }
  glm::quat localRotation() const { return m_localRotation; }
  glm::vec3 localScale() const { return m_localScale; }
  void SetLocalPosition(const glm::vec3& p) {
    m_localPosition = p;
    Changed();
  }
  void SetLocalRotation(const glm::quat& q) {
    m_localRotation = glm::normalize(q);
    Changed();
  }
  void SetLocalScale(const glm::vec3& s) {
    m_localScale = s;
    Changed();
  }
  glm::vec3 localEulerAngles() const { return ToEuler(m_localRotation); }
  void SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(FromEuler(degrees)); }

  /// World-space values, through every parent.
  glm::vec3 position() const;
  glm::quat rotation() const;
  glm::vec3 lossyScale() const;
  glm::vec3 eulerAngles() const { return ToEuler(rotation()); }
  void SetPosition(const glm::vec3& world);
  void SetRotation(const glm::quat& world);
  void SetEulerAngles(const glm::vec3& degrees) { SetRotation(FromEuler(degrees)); }

  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }

  /// Local-to-world matrix.
  glm::mat4 localToWorld() const { return world(); }
  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
  glm::vec3 TransformDirection(const glm::vec3& local) const { return rotation() * local; }
  glm::vec3 InverseTransformDirection(const glm::vec3& world) const {
    return glm::inverse(rotation()) * world;
  }
  void Translate(const glm::vec3& world) { SetPosition(position() + world); }

  /// Euler degrees (z, then x, then y) to a rotation, and back with each angle in [0, 360).
  static glm::quat FromEuler(const glm::vec3& degrees);
  static glm::vec3 ToEuler(const glm::quat& q);

  Object& object() const { return m_owner; }

  /// The world values of this transform and of everything under it are to be worked out again
  /// (its parent changed; the setters call it themselves).
  void Changed();

 private:
  enum Kept : std::uint8_t { kWorld = 1, kInverse = 2, kRotation = 4, kScale = 8 };

  const Transform* parentTransform() const;
  const glm::mat4& world() const;
  const glm::mat4& worldToLocal() const;

  Object& m_owner;
  glm::vec3 m_localPosition{0.0f};
  glm::quat m_localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 m_localScale{1.0f};
  // World values worked out since the last change (bits of Kept). A transform keeps a value only
  // while the one above it keeps it too, so nothing under a transform that keeps none keeps any.
  mutable std::uint8_t m_kept = 0;
  mutable glm::mat4 m_world{1.0f};
  mutable glm::mat4 m_worldInverse{1.0f};
  mutable glm::quat m_worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
  mutable glm::vec3 m_worldScale{1.0f};
};

}  // namespace zv
