#pragma once

// The simulation behind PhysicsWorld: the Bullet world with the records of every body, collider
// and joint, and the helpers its parts share. Included by the physics world's .cpp files only:
// PhysicsWorld.cpp (set-up and registration), PhysicsStructure.cpp (bodies, shapes and joints
// built from the components) and PhysicsStep.cpp (one step and its events).

#include <array>
#include <bit>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Object.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsJoint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace zv {

namespace physics {

inline constexpr float kFriction = 0.6f;
inline constexpr float kDefaultGravity = -9.81f;
// Rays longer than this are cut: the simulation works in single precision.
inline constexpr float kLongestRay = 1.0e6f;

using LayerMatrix = std::array<std::uint32_t, Collider::kLayerCount>;

inline std::uint32_t LayerBit(int layer) { return 1u << static_cast<unsigned>(layer); }

inline bool LayersMeet(std::uint32_t a, std::uint32_t b, const std::uint32_t* rows) {
  // Only the layers in `a`: an object is mostly on one.
  for (std::uint32_t left = a; left != 0; left &= left - 1) {
    if (rows[std::countr_zero(left)] & b) return true;
  }
  return false;
}

/// World pose from the local values, walking up once.
inline void WorldPose(const Object& object, glm::vec3& position, glm::quat& rotation) {
  position = object.transform().localPosition();
  rotation = object.transform().localRotation();
  for (const Object* p = object.parent(); p; p = p->parent()) {
    const Transform& t = p->transform();
    position = t.localRotation() * (t.localScale() * position) + t.localPosition();
    rotation = t.localRotation() * rotation;
  }
}

inline btTransform WorldPose(const Object& object) {
  glm::vec3 p;
  glm::quat q;
  WorldPose(object, p, q);
  return ToBt(p, q);
}

inline btTransform Shift(const glm::vec3& offset) {
  return btTransform(btQuaternion::getIdentity(), ToBt(offset));
}

inline int Depth(const Object& object) {
  int depth = 0;
  for (const Object* p = object.parent(); p; p = p->parent()) ++depth;
  return depth;
}

inline bool Dynamic(const PhysicsBodyState* body) {
  return body && body->rb && !body->rb->isStaticOrKinematicObject();
}

inline Collider* ColliderOf(const PhysicsObjectInfo* info, int childIndex) {
  if (!info) return nullptr;
  if (info->collider) return info->collider->collider;
  if (!info->body || info->body->solids.empty()) return nullptr;
  const auto& solids = info->body->solids;
  const std::size_t i = childIndex >= 0 && static_cast<std::size_t>(childIndex) < solids.size()
                            ? static_cast<std::size_t>(childIndex)
                            : 0;
  return solids[i]->collider;
}

/// Compound children on layers that do not meet never touch.
inline bool ChildShapesMeet(const btCollisionShape* a, const btCollisionShape* b) {
  const auto* sa = static_cast<const PhysicsColliderState*>(a->getUserPointer());
  const auto* sb = static_cast<const PhysicsColliderState*>(b->getUserPointer());
  if (!sa || !sb || !sa->collider || !sb->collider || !sa->layerMatrix) return true;
  return (sa->layerMatrix[sa->collider->layer()] & LayerBit(sb->collider->layer())) != 0;
}

/// Which collision objects may touch: never two static ones or two parts of one body; two
/// solid ones only when a dynamic body takes part; a trigger with anything that has a body;
/// and only on layers that meet.
struct PairFilter : btOverlapFilterCallback {
  const std::uint32_t* rows = nullptr;

  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    const auto* i0 = static_cast<const PhysicsObjectInfo*>(o0->getUserPointer());
    const auto* i1 = static_cast<const PhysicsObjectInfo*>(o1->getUserPointer());
    if (!i0 || !i1) return false;
    if (!i0->body && !i1->body) return false;
    if (i0->body == i1->body) return false;
    if (!i0->trigger && !i1->trigger && !Dynamic(i0->body) && !Dynamic(i1->body)) return false;
    return LayersMeet(i0->layers, i1->layers, rows);
  }
};

using PairKey = std::pair<std::uint64_t, std::uint64_t>;

enum class EventKind { TriggerEnter, TriggerExit, CollisionEnter, CollisionExit };

struct Touch {
  Ref<Collider> a;
  Ref<Collider> b;
  bool trigger = false;
};

/// What the manifolds of one step say about one pair of colliders, seen from `a`.
struct PairContact {
  Collider* a = nullptr;
  Collider* b = nullptr;
  bool trigger = false;
  bool penetrating = false;
  std::vector<ContactPoint> points;
  glm::vec3 impulse{0.0f};
};

struct PhysicsEvent {
  EventKind kind = EventKind::CollisionEnter;
  PairKey key;
  Ref<Collider> a;
  Ref<Collider> b;
  Ref<Rigidbody> bodyA;
  Ref<Rigidbody> bodyB;
  std::vector<ContactPoint> points;  // seen from a
  glm::vec3 relativeVelocity{0.0f};  // b relative to a
  glm::vec3 impulse{0.0f};           // on a
};

struct JointBreak {
  Ref<PhysicsJoint> joint;
  float force = 0.0f;
};

/// Bullet clamps a fast body's motion (continuous collision) only when the body's shape is convex,
/// and every body here is a compound, so the clamp is done here for all of them: the path of the
/// body's centre, lengthened by its swept radius, is cast against the static world and the motion
/// stops where it would pass through; the contact is resolved by the next step.
class SweptWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

 protected:
  struct StaticRay : btCollisionWorld::ClosestRayResultCallback {
    using ClosestRayResultCallback::ClosestRayResultCallback;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      auto* other = static_cast<btCollisionObject*>(proxy->m_clientObject);
      return other->isStaticObject() && other->hasContactResponse();
    }
  };

  void integrateTransforms(btScalar timeStep) override {
    btTransform predicted;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      btRigidBody* body = m_nonStaticRigidBodies[i];
      body->setHitFraction(1);
      if (!body->isActive() || body->isStaticOrKinematicObject()) continue;
      body->predictIntegratedTransform(timeStep, predicted);
      const btVector3 from = body->getWorldTransform().getOrigin();
      const btVector3 motion = predicted.getOrigin() - from;
      const btScalar length = motion.length();
      if (body->getCcdMotionThreshold() > 0 && body->getCcdMotionThreshold() < length) {
        // The centre's path, lengthened by the swept radius, against the static world.
        const btScalar r = body->getCcdSweptSphereRadius();
        const btVector3 to = from + motion * ((length + r) / length);
        StaticRay ray(from, to);
        rayTest(from, to, ray);
        if (ray.hasHit() && ray.m_hitNormalWorld.dot(motion) < 0) {
          const btScalar fraction =
              btMax(btScalar(0), (ray.m_closestHitFraction * (length + r) - r) / length);
          body->predictIntegratedTransform(timeStep * fraction, predicted);
          body->setHitFraction(0);
        }
      }
      body->proceedToTransform(predicted);
    }
  }
};

}  // namespace physics

struct PhysicsWorld::Impl {
  explicit Impl(PhysicsWorld& world);
  ~Impl();

  // Structure.
  void Sync();
  void ResolveOwners();
  PhysicsBodyState* FindOwner(const Collider& collider) const;
  void RebuildBody(PhysicsBodyState& body);
  void ApplyBodySettings(PhysicsBodyState& body);
  void RemoveOwnObject(PhysicsColliderState& collider);
  void RebuildOwnObject(PhysicsColliderState& collider);
  void DetachJointsOf(const PhysicsBodyState& body);
  void RemoveConstraint(PhysicsJointState& joint);
  void BuildJoint(PhysicsJointState& joint);
  void MakeFrames(PhysicsJointState& joint, PhysicsBodyState& a, PhysicsBodyState* b);
  void ApplyLimits(PhysicsJointState& joint);
  btVector3 BodyGravity(const Rigidbody& body) const;

  // One step.
  void Prepare();
  void ApplyDrag(float dt);
  void WriteBack();
  void CheckBreaks();
  void FindContacts();
  void Deliver();
  void DeliverSide(const physics::PhysicsEvent& e, bool sideA);

  PhysicsWorld& owner;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  physics::SweptWorld world{&dispatcher, &broadphase, &solver, &config};
  physics::PairFilter filter;
  physics::LayerMatrix layers;
  glm::vec3 gravity{0.0f, physics::kDefaultGravity, 0.0f};

  std::vector<std::unique_ptr<PhysicsBodyState>> bodies;  // registration order
  std::vector<std::unique_ptr<PhysicsColliderState>> colliders;
  std::vector<std::unique_ptr<PhysicsJointState>> joints;
  // Removed colliders whose shapes a compound may still hold until the next rebuild.
  std::vector<std::unique_ptr<PhysicsColliderState>> retired;
  std::vector<PhysicsBodyState*> writeOrder;
  std::uint64_t nextOrder = 0;
  bool ownersDirty = true;
  bool filterDirty = false;

  std::map<physics::PairKey, physics::Touch> touching;
  std::vector<physics::PhysicsEvent> events;
  std::vector<physics::JointBreak> breaks;
};

}  // namespace zv
