#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace zv {

class PhysicsWorld;
class Rigidbody;
struct PhysicsColliderState;

/// A collision shape on an object. It belongs to the nearest body on its own object or a parent
/// (the attached rigidbody); without one it is static. A trigger reports overlaps instead of
/// colliding; a trigger event needs a body (kinematic or not) on at least one side.
class Collider : public Component {
 public:
  /// Layers run from 0 to 31; which pairs collide is set on the physics world.
  static constexpr int kLayerCount = 32;

  Collider();
  ~Collider() override;

  bool isTrigger() const { return m_trigger; }
  void SetTrigger(bool trigger);
  /// Offset of the shape in the object's local space.
  glm::vec3 center() const { return m_center; }
  void SetCenter(const glm::vec3& center);
  int layer() const { return m_layer; }
  /// A layer outside 0..31 is refused with a log message.
  void SetLayer(int layer);
  /// The body this collider moves with, or null for a static collider.
  Rigidbody* attachedRigidbody() const;
  /// Order of creation, used to keep event order the same from run to run.
  std::uint64_t creationId() const { return m_creationId; }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  /// Subclasses call this when their dimensions change; the shape is rebuilt before the next step.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;

  PhysicsWorld& world() const;

  bool m_trigger = false;
  glm::vec3 m_center{0.0f};
  int m_layer = 0;
  std::uint64_t m_creationId;
  PhysicsWorld* m_world = nullptr;
  PhysicsColliderState* m_state = nullptr;  // owned by the world while registered
};

}  // namespace zv
