#pragma once

// Simulation-side records of bodies, colliders and joints. Included by the physics .cpp files
// only: nothing outside the engine layer sees the simulation library.

#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Ref.h"

namespace zv {

class Collider;
class PhysicsJoint;
class Rigidbody;
struct PhysicsBodyState;
struct PhysicsColliderState;

inline btVector3 ToBt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
inline btQuaternion ToBt(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline glm::vec3 ToGlm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
inline glm::quat ToGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform ToBt(const glm::vec3& p, const glm::quat& q) {
  return btTransform(ToBt(q), ToBt(p));
}

/// Hung on every simulated collision object: which record it belongs to.
struct PhysicsObjectInfo {
  PhysicsBodyState* body = nullptr;          ///< the body it moves with, if any
  PhysicsColliderState* collider = nullptr;  ///< set for a collider's own object
  std::uint32_t layers = 0;                  ///< the layers of the shapes it holds
  bool trigger = false;
};

/// Feeds a kinematic body the pose its object's transform asks for.
struct PhysicsMotionState : btMotionState {
  btTransform target = btTransform::getIdentity();
  void getWorldTransform(btTransform& out) const override { out = target; }
  void setWorldTransform(const btTransform&) override {}
};

struct PhysicsColliderState {
  Collider* collider = nullptr;
  PhysicsBodyState* owner = nullptr;
  const std::uint32_t* layerMatrix = nullptr;  ///< the world's rows: bit b of row a = a meets b
  bool shapeDirty = true;
  // The shape, in world units (the object's scale is baked in). The mesh outlives its shape.
  std::unique_ptr<btTriangleMesh> mesh;
  std::unique_ptr<btCollisionShape> shape;
  /// The one box that a large box is tiled with; `shape` is then the compound of its copies.
  std::unique_ptr<btCollisionShape> piece;
  float volume = 0.0f;
  float radius = 0.0f;  ///< a rough size, for continuous collision detection
  /// Pose of the shape relative to its object (world units), then relative to the body's
  /// centre-of-mass frame while it is part of a body.
  btTransform offset = btTransform::getIdentity();
  btTransform inBody = btTransform::getIdentity();
  /// Static colliders and triggers: an object of their own.
  std::unique_ptr<btCollisionObject> object;
  PhysicsObjectInfo info;
  glm::vec3 placedPosition{0.0f};
  glm::quat placedRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

struct PhysicsBodyState {
  Rigidbody* body = nullptr;
  std::uint64_t order = 0;  ///< registration order
  int depth = 0;            ///< depth of the object in the tree
  bool dirty = true;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<PhysicsMotionState> motion;
  std::unique_ptr<btRigidBody> rb;
  PhysicsObjectInfo info;
  std::vector<PhysicsColliderState*> solids;  ///< compound child i
  std::vector<PhysicsColliderState*> triggers;
  glm::vec3 com{0.0f};  ///< centre of mass in the object's frame (world units)
  glm::vec3 inertia{1.0f};
  glm::vec3 writtenPosition{0.0f};
  glm::quat writtenRotation{1.0f, 0.0f, 0.0f, 0.0f};
  bool written = false;
  glm::vec3 stepVelocity{0.0f};  ///< velocity at the start of the last step
};

struct PhysicsJointState {
  PhysicsJoint* joint = nullptr;
  std::uint64_t order = 0;
  bool dirty = true;
  bool framed = false;
  // Joint frames relative to each object's origin (world units); made once from the poses.
  btTransform frameA = btTransform::getIdentity();
  btTransform frameB = btTransform::getIdentity();
  Rigidbody* framedWith = nullptr;  ///< the connected body the frames were made with
  PhysicsBodyState* a = nullptr;
  PhysicsBodyState* b = nullptr;
  bool collisionDisabled = true;  ///< how the constraint was added
  bool warned = false;
  std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
  btJointFeedback feedback;
};

}  // namespace zv
