#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletDynamics/ConstraintSolver/btFixedConstraint.h>

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsShapes.h"
#include "platform/physics/Rigidbody.h"

namespace zv {

namespace {

constexpr float kFriction = 0.6f;
constexpr float kDefaultGravity = -9.81f;
// Rays longer than this are cut: the simulation works in single precision.
constexpr float kLongestRay = 1.0e6f;

using LayerMatrix = std::array<std::uint32_t, Collider::kLayerCount>;

std::uint32_t LayerBit(int layer) { return 1u << static_cast<unsigned>(layer); }

bool LayersMeet(std::uint32_t a, std::uint32_t b, const std::uint32_t* rows) {
  for (int la = 0; la < Collider::kLayerCount; ++la) {
    if (((a >> la) & 1u) && (rows[la] & b)) return true;
  }
  return false;
}

/// World pose from the local values, walking up once.
void WorldPose(const Object& object, glm::vec3& position, glm::quat& rotation) {
  position = object.transform().localPosition();
  rotation = object.transform().localRotation();
  for (const Object* p = object.parent(); p; p = p->parent()) {
    const Transform& t = p->transform();
    position = t.localRotation() * (t.localScale() * position) + t.localPosition();
    rotation = t.localRotation() * rotation;
  }
}

btTransform WorldPose(const Object& object) {
  glm::vec3 p;
  glm::quat q;
  WorldPose(object, p, q);
  return ToBt(p, q);
}

btTransform Shift(const glm::vec3& offset) {
  return btTransform(btQuaternion::getIdentity(), ToBt(offset));
}

int Depth(const Object& object) {
  int depth = 0;
  for (const Object* p = object.parent(); p; p = p->parent()) ++depth;
  return depth;
}

bool Dynamic(const PhysicsBodyState* body) {
  return body && body->rb && !body->rb->isStaticOrKinematicObject();
}

Collider* ColliderOf(const PhysicsObjectInfo* info, int childIndex) {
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
bool ChildShapesMeet(const btCollisionShape* a, const btCollisionShape* b) {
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
}  // namespace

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
  void DeliverSide(const PhysicsEvent& e, bool sideA);

  PhysicsWorld& owner;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  SweptWorld world{&dispatcher, &broadphase, &solver, &config};
  PairFilter filter;
  LayerMatrix layers;
  glm::vec3 gravity{0.0f, kDefaultGravity, 0.0f};

  std::vector<std::unique_ptr<PhysicsBodyState>> bodies;  // registration order
  std::vector<std::unique_ptr<PhysicsColliderState>> colliders;
  std::vector<std::unique_ptr<PhysicsJointState>> joints;
  // Removed colliders whose shapes a compound may still hold until the next rebuild.
  std::vector<std::unique_ptr<PhysicsColliderState>> retired;
  std::vector<PhysicsBodyState*> writeOrder;
  std::uint64_t nextOrder = 0;
  bool ownersDirty = true;
  bool filterDirty = false;

  std::map<PairKey, Touch> touching;
  std::vector<PhysicsEvent> events;
  std::vector<JointBreak> breaks;
};

namespace {
void PreTick(btDynamicsWorld* world, btScalar dt) {
  static_cast<PhysicsWorld::Impl*>(world->getWorldUserInfo())->ApplyDrag(dt);
}
}  // namespace

PhysicsWorld::Impl::Impl(PhysicsWorld& world_) : owner(world_) {
  layers.fill(~0u);
  filter.rows = layers.data();
  world.getPairCache()->setOverlapFilterCallback(&filter);
  world.setGravity(ToBt(gravity));
  world.setInternalTickCallback(PreTick, this, true);
  gCompoundChildShapePairCallback = ChildShapesMeet;
}

PhysicsWorld::Impl::~Impl() {
  for (auto& j : joints) {
    RemoveConstraint(*j);
    if (j->joint) j->joint->m_state = nullptr;
  }
  for (auto& c : colliders) {
    RemoveOwnObject(*c);
    if (c->collider) c->collider->m_state = nullptr;
  }
  for (auto& b : bodies) {
    if (b->rb) world.removeRigidBody(b->rb.get());
    if (b->body) b->body->m_state = nullptr;
  }
}

btVector3 PhysicsWorld::Impl::BodyGravity(const Rigidbody& body) const {
  return body.m_useGravity && !body.m_kinematic ? ToBt(gravity) : btVector3(0, 0, 0);
}

// ---- structure ------------------------------------------------------------------------------

void PhysicsWorld::Impl::Sync() {
  if (filterDirty) {
    filterDirty = false;
    btCollisionObjectArray& all = world.getCollisionObjectArray();
    for (int i = 0; i < all.size(); ++i) world.refreshBroadphaseProxy(all[i]);
  }
  if (ownersDirty) ResolveOwners();
  bool rebuilt = false;
  for (auto& b : bodies) {
    if (b->dirty) {
      RebuildBody(*b);
      rebuilt = true;
    }
  }
  for (auto& c : colliders) {
    const bool own = !c->owner || c->collider->isTrigger();
    if (own && (c->shapeDirty || !c->object)) RebuildOwnObject(*c);
  }
  for (auto& j : joints) {
    if (rebuilt && !j->constraint) j->dirty = true;
    if (j->dirty) BuildJoint(*j);
  }
  retired.clear();
}

PhysicsBodyState* PhysicsWorld::Impl::FindOwner(const Collider& collider) const {
  for (const Object* o = &collider.object(); o; o = o->parent()) {
    for (const auto& c : o->components()) {
      const auto* body = dynamic_cast<const Rigidbody*>(c.get());
      if (body && body->m_state && body->m_world == &owner) return body->m_state;
    }
  }
  return nullptr;
}

void PhysicsWorld::Impl::ResolveOwners() {
  ownersDirty = false;
  for (auto& c : colliders) {
    PhysicsBodyState* found = FindOwner(*c->collider);
    if (found == c->owner) continue;
    if (c->owner) c->owner->dirty = true;
    if (found) found->dirty = true;
    RemoveOwnObject(*c);
    c->shapeDirty = true;
    c->owner = found;
  }
}

void PhysicsWorld::Impl::RemoveOwnObject(PhysicsColliderState& c) {
  if (!c.object) return;
  world.removeCollisionObject(c.object.get());
  c.object.reset();
}

void PhysicsWorld::Impl::RemoveConstraint(PhysicsJointState& j) {
  if (!j.constraint) return;
  world.removeConstraint(j.constraint.get());
  j.constraint.reset();
  j.a = nullptr;
  j.b = nullptr;
}

void PhysicsWorld::Impl::DetachJointsOf(const PhysicsBodyState& body) {
  for (auto& j : joints) {
    if (j->a == &body || j->b == &body) {
      RemoveConstraint(*j);
      j->dirty = true;
    }
  }
}

void PhysicsWorld::Impl::RebuildBody(PhysicsBodyState& b) {
  Rigidbody& body = *b.body;
  glm::vec3 v = body.m_velocity;
  glm::vec3 w = body.m_angularVelocity;
  if (b.rb) {
    if (!body.m_kinematic) {
      v = ToGlm(b.rb->getLinearVelocity());
      w = ToGlm(b.rb->getAngularVelocity());
    }
    DetachJointsOf(b);
    world.removeRigidBody(b.rb.get());
    b.rb.reset();
  }
  b.compound.reset();
  b.solids.clear();
  b.triggers.clear();
  for (auto& c : colliders) {
    if (c->owner != &b) continue;
    RemoveOwnObject(*c);
    c->shapeDirty = true;
    if (c->collider->isTrigger()) {
      b.triggers.push_back(c.get());
      continue;
    }
    BuildPhysicsShape(*c, true);
    c->shapeDirty = false;
    if (c->shape) b.solids.push_back(c.get());
  }

  // Mass spread over the solids by volume: centre of mass and the inertia about it.
  const Object& object = body.object();
  const btTransform objectPose = WorldPose(object);
  const btTransform objectInverse = objectPose.inverse();
  float totalVolume = 0.0f;
  for (const PhysicsColliderState* c : b.solids) totalVolume += c->volume;
  std::vector<btTransform> poses;
  std::vector<float> shares;
  btVector3 com(0, 0, 0);
  for (const PhysicsColliderState* c : b.solids) {
    poses.push_back(objectInverse * WorldPose(c->collider->object()) * c->offset);
    shares.push_back(totalVolume > 0.0f ? c->volume / totalVolume
                                        : 1.0f / static_cast<float>(b.solids.size()));
    com += poses.back().getOrigin() * shares.back();
  }
  btMatrix3x3 tensor(0, 0, 0, 0, 0, 0, 0, 0, 0);
  for (std::size_t i = 0; i < b.solids.size(); ++i) {
    btVector3 local;
    b.solids[i]->shape->calculateLocalInertia(shares[i], local);
    const btMatrix3x3& r = poses[i].getBasis();
    btMatrix3x3 diagonal(local.x(), 0, 0, 0, local.y(), 0, 0, 0, local.z());
    tensor = tensor + r * diagonal * r.transpose();
    const btVector3 d = poses[i].getOrigin() - com;
    const btScalar dd = d.dot(d);
    for (int row = 0; row < 3; ++row) {
      for (int col = 0; col < 3; ++col) {
        tensor[row][col] += shares[i] * ((row == col ? dd : 0.0f) - d[row] * d[col]);
      }
    }
  }
  if (b.solids.empty()) {
    // No shape: the inertia of a ball of half a metre, so that torques still turn it.
    b.inertia = glm::vec3(0.1f);
  } else {
    b.inertia = glm::max(glm::vec3(tensor[0][0], tensor[1][1], tensor[2][2]), glm::vec3(1e-6f));
  }
  b.com = ToGlm(com);

  b.compound = std::make_unique<btCompoundShape>();
  b.info = PhysicsObjectInfo{};
  b.info.body = &b;
  for (std::size_t i = 0; i < b.solids.size(); ++i) {
    PhysicsColliderState& c = *b.solids[i];
    c.inBody = btTransform(poses[i].getBasis(), poses[i].getOrigin() - com);
    b.compound->addChildShape(c.inBody, c.shape.get());
    b.info.layers |= LayerBit(c.collider->layer());
  }

  b.motion = std::make_unique<PhysicsMotionState>();
  b.motion->target = objectPose * Shift(b.com);
  btRigidBody::btRigidBodyConstructionInfo info(body.m_mass, b.motion.get(), b.compound.get(),
                                                ToBt(b.inertia * body.m_mass));
  info.m_friction = kFriction;
  info.m_restitution = 0.0f;
  info.m_linearDamping = 0.0f;
  info.m_angularDamping = 0.0f;
  b.rb = std::make_unique<btRigidBody>(info);
  b.rb->setUserPointer(&b.info);
  ApplyBodySettings(b);
  world.addRigidBody(b.rb.get());
  b.rb->setGravity(BodyGravity(body));
  if (!body.m_kinematic) {
    b.rb->setLinearVelocity(ToBt(v));
    b.rb->setAngularVelocity(ToBt(w));
  }
  glm::vec3 p;
  glm::quat q;
  WorldPose(object, p, q);
  b.writtenPosition = p;
  b.writtenRotation = q;
  b.dirty = false;
}

void PhysicsWorld::Impl::ApplyBodySettings(PhysicsBodyState& b) {
  const Rigidbody& body = *b.body;
  btRigidBody& rb = *b.rb;
  if (body.m_kinematic) {
    rb.setMassProps(0.0f, btVector3(0, 0, 0));
    rb.setCollisionFlags(rb.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
  } else {
    rb.setCollisionFlags(rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    rb.setMassProps(body.m_mass, ToBt(b.inertia * body.m_mass));
  }
  rb.updateInertiaTensor();
  rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  rb.setGravity(BodyGravity(body));
  const RigidbodyConstraints k = body.m_constraints;
  rb.setLinearFactor(btVector3(Has(k, RigidbodyConstraints::FreezePositionX) ? 0 : 1,
                               Has(k, RigidbodyConstraints::FreezePositionY) ? 0 : 1,
                               Has(k, RigidbodyConstraints::FreezePositionZ) ? 0 : 1));
  rb.setAngularFactor(btVector3(Has(k, RigidbodyConstraints::FreezeRotationX) ? 0 : 1,
                                Has(k, RigidbodyConstraints::FreezeRotationY) ? 0 : 1,
                                Has(k, RigidbodyConstraints::FreezeRotationZ) ? 0 : 1));
  if (body.m_ccd) {
    float smallest = 0.05f;
    for (std::size_t i = 0; i < b.solids.size(); ++i) {
      smallest = i == 0 ? b.solids[i]->radius : std::min(smallest, b.solids[i]->radius);
    }
    rb.setCcdMotionThreshold(0.5f * smallest);
    rb.setCcdSweptSphereRadius(0.4f * smallest);
  } else {
    rb.setCcdMotionThreshold(0.0f);
    rb.setCcdSweptSphereRadius(0.0f);
  }
  // Bodies never sleep: a resting body wakes for nothing else, and the runs stay repeatable.
  rb.forceActivationState(DISABLE_DEACTIVATION);
}

void PhysicsWorld::Impl::RebuildOwnObject(PhysicsColliderState& c) {
  RemoveOwnObject(c);
  BuildPhysicsShape(c, false);
  c.shapeDirty = false;
  if (!c.shape) return;
  const Collider& collider = *c.collider;
  c.info = PhysicsObjectInfo{};
  c.info.body = c.owner;
  c.info.collider = &c;
  c.info.layers = LayerBit(collider.layer());
  c.info.trigger = collider.isTrigger();
  c.object = std::make_unique<btCollisionObject>();
  c.object->setCollisionShape(c.shape.get());
  c.object->setUserPointer(&c.info);
  c.object->setFriction(kFriction);
  int flags =
      c.owner ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (collider.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  c.object->setCollisionFlags(flags);
  c.object->forceActivationState(DISABLE_DEACTIVATION);
  WorldPose(collider.object(), c.placedPosition, c.placedRotation);
  const btTransform pose = ToBt(c.placedPosition, c.placedRotation) * c.offset;
  if (c.owner && c.owner->rb) {
    const btTransform bodyPose = WorldPose(c.owner->body->object()) * Shift(c.owner->com);
    c.inBody = bodyPose.inverse() * pose;
    c.object->setWorldTransform(c.owner->rb->getWorldTransform() * c.inBody);
  } else {
    c.object->setWorldTransform(pose);
  }
  world.addCollisionObject(c.object.get());
}

void PhysicsWorld::Impl::MakeFrames(PhysicsJointState& j, PhysicsBodyState& a,
                                    PhysicsBodyState* b) {
  PhysicsJoint& joint = *j.joint;
  const btTransform poseA = WorldPose(a.body->object());
  btTransform frameA = Shift(a.com);
  const auto* configurable = dynamic_cast<const ConfigurableJoint*>(&joint);
  if (configurable) {
    const glm::vec3 x = glm::normalize(configurable->axis());
    glm::vec3 y = configurable->secondaryAxis() - x * glm::dot(configurable->secondaryAxis(), x);
    y = glm::length(y) < 1e-5f ? glm::vec3(0.0f, 1.0f, 0.0f) : glm::normalize(y);
    const glm::vec3 z = glm::cross(x, y);
    const btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
    const glm::vec3 scale = a.body->transform().lossyScale();
    frameA = btTransform(basis, ToBt(configurable->anchor() * scale));
  }
  const btTransform jointWorld = poseA * frameA;
  const bool given = configurable && !configurable->autoConfigureConnectedAnchor();
  if (b) {
    const btTransform poseB = WorldPose(b->body->object());
    j.frameB = poseB.inverse() * jointWorld;
    if (given) {
      const glm::vec3 scale = b->body->transform().lossyScale();
      j.frameB.setOrigin(ToBt(configurable->connectedAnchor() * scale));
    }
  } else {
    j.frameB = jointWorld;
    if (given) j.frameB.setOrigin(ToBt(configurable->connectedAnchor()));
  }
  j.frameA = frameA;
  j.framed = true;
  j.framedWith = b ? b->body : nullptr;
}

void PhysicsWorld::Impl::BuildJoint(PhysicsJointState& j) {
  j.dirty = false;
  PhysicsJoint& joint = *j.joint;
  if (joint.m_broken) {
    RemoveConstraint(j);
    return;
  }
  PhysicsBodyState* a = nullptr;
  for (const auto& c : joint.object().components()) {
    const auto* body = dynamic_cast<const Rigidbody*>(c.get());
    if (body && body->m_state && body->m_world == &owner) a = body->m_state;
  }
  Rigidbody* connected = joint.connectedBody();
  PhysicsBodyState* b = connected ? connected->m_state : nullptr;
  const bool waiting = !a || !a->rb || (connected && (!b || !b->rb || b->body->m_world != &owner));
  if (waiting || (joint.m_connectedSet && !connected) || a == b) {
    RemoveConstraint(j);
    if (!a && !j.warned) {
      j.warned = true;
      Log::Warn("physics: joint on '{}' has no body on its object; it holds nothing",
                joint.object().path());
    }
    if (a && a == b && !j.warned) {
      j.warned = true;
      Log::Warn("physics: joint on '{}' is connected to its own body; it holds nothing",
                joint.object().path());
    }
    return;
  }
  if (!j.framed || j.framedWith != connected) {
    RemoveConstraint(j);
    MakeFrames(j, *a, b);
  }
  const bool disable = !joint.m_enableCollision;
  if (j.constraint && j.a == a && j.b == b && j.collisionDisabled == disable) {
    ApplyLimits(j);
    return;
  }
  RemoveConstraint(j);
  const btTransform inA = Shift(-a->com) * j.frameA;
  const btTransform inB = b ? Shift(-b->com) * j.frameB : j.frameB;
  btRigidBody& rbB = b ? *b->rb : btTypedConstraint::getFixedBody();
  if (dynamic_cast<const ConfigurableJoint*>(&joint)) {
    j.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(*a->rb, rbB, inA, inB, RO_XYZ);
  } else {
    j.constraint = std::make_unique<btFixedConstraint>(*a->rb, rbB, inA, inB);
  }
  j.a = a;
  j.b = b;
  j.collisionDisabled = disable;
  ApplyLimits(j);
  j.constraint->setJointFeedback(&j.feedback);
  j.constraint->enableFeedback(true);
  world.addConstraint(j.constraint.get(), disable);
}

void PhysicsWorld::Impl::ApplyLimits(PhysicsJointState& j) {
  const auto* configurable = dynamic_cast<const ConfigurableJoint*>(j.joint);
  if (!configurable) return;  // a fixed constraint is locked on every axis by construction
  auto range = [](JointMotion m, float lo, float hi) {
    switch (m) {
      case JointMotion::Locked:
        return std::pair<float, float>(0.0f, 0.0f);
      case JointMotion::Limited:
        return std::pair<float, float>(lo, hi);
      case JointMotion::Free:
        break;
    }
    return std::pair<float, float>(1.0f, -1.0f);  // low above high: no limit
  };
  const float l = configurable->linearLimit();
  const auto lx = range(configurable->xMotion(), -l, l);
  const auto ly = range(configurable->yMotion(), -l, l);
  const auto lz = range(configurable->zMotion(), -l, l);
  j.constraint->setLinearLowerLimit(btVector3(lx.first, ly.first, lz.first));
  j.constraint->setLinearUpperLimit(btVector3(lx.second, ly.second, lz.second));
  const float ay = glm::radians(configurable->angularYLimit());
  const float az = glm::radians(configurable->angularZLimit());
  const auto ax =
      range(configurable->angularXMotion(), glm::radians(configurable->lowAngularXLimit()),
            glm::radians(configurable->highAngularXLimit()));
  const auto by = range(configurable->angularYMotion(), -ay, ay);
  const auto bz = range(configurable->angularZMotion(), -az, az);
  j.constraint->setAngularLowerLimit(btVector3(ax.first, by.first, bz.first));
  j.constraint->setAngularUpperLimit(btVector3(ax.second, by.second, bz.second));
}

// ---- one step -------------------------------------------------------------------------------

void PhysicsWorld::Impl::Prepare() {
  for (auto& b : bodies) {
    if (!b->rb) continue;
    Rigidbody& body = *b->body;
    btRigidBody& rb = *b->rb;
    glm::vec3 p;
    glm::quat q;
    WorldPose(body.object(), p, q);
    const btTransform target = ToBt(p, q) * Shift(b->com);
    if (body.m_kinematic) {
      b->motion->target = target;
    } else {
      if (p != b->writtenPosition || q != b->writtenRotation) {
        // Moved by its transform since the last step: the body jumps there.
        rb.setWorldTransform(target);
        rb.setInterpolationWorldTransform(target);
        b->writtenPosition = p;
        b->writtenRotation = q;
      }
      const glm::vec3 zero(0.0f);
      if (body.m_force != zero) rb.applyCentralForce(ToBt(body.m_force));
      if (body.m_torque != zero) rb.applyTorque(ToBt(body.m_torque));
      if (body.m_impulse != zero) rb.applyCentralImpulse(ToBt(body.m_impulse));
      if (body.m_angularImpulse != zero) rb.applyTorqueImpulse(ToBt(body.m_angularImpulse));
      if (body.m_deltaVelocity != zero) {
        rb.setLinearVelocity(rb.getLinearVelocity() +
                             ToBt(body.m_deltaVelocity) * rb.getLinearFactor());
      }
      if (body.m_deltaAngularVelocity != zero) {
        rb.setAngularVelocity(rb.getAngularVelocity() +
                              ToBt(body.m_deltaAngularVelocity) * rb.getAngularFactor());
      }
    }
    body.m_force = body.m_torque = body.m_impulse = body.m_angularImpulse = glm::vec3(0.0f);
    body.m_deltaVelocity = body.m_deltaAngularVelocity = glm::vec3(0.0f);
    b->stepVelocity = ToGlm(rb.getLinearVelocity());
  }
  // Colliders with objects of their own: triggers ride on their bodies, static ones follow
  // their transforms when moved.
  for (auto& c : colliders) {
    if (!c->object) continue;
    if (c->owner && c->owner->rb) {
      const btTransform& bodyPose = c->owner->body->m_kinematic ? c->owner->motion->target
                                                                : c->owner->rb->getWorldTransform();
      c->object->setWorldTransform(bodyPose * c->inBody);
      world.updateSingleAabb(c->object.get());
    } else if (!c->owner) {
      glm::vec3 p;
      glm::quat q;
      WorldPose(c->collider->object(), p, q);
      if (p != c->placedPosition || q != c->placedRotation) {
        c->placedPosition = p;
        c->placedRotation = q;
        c->object->setWorldTransform(ToBt(p, q) * c->offset);
        world.updateSingleAabb(c->object.get());
      }
    }
  }
}

void PhysicsWorld::Impl::ApplyDrag(float dt) {
  for (auto& b : bodies) {
    if (!Dynamic(b.get())) continue;
    const Rigidbody& body = *b->body;
    btRigidBody& rb = *b->rb;
    rb.setLinearVelocity(rb.getLinearVelocity() / (1.0f + body.m_drag * dt) * rb.getLinearFactor());
    rb.setAngularVelocity(rb.getAngularVelocity() / (1.0f + body.m_angularDrag * dt) *
                          rb.getAngularFactor());
  }
}

void PhysicsWorld::Impl::WriteBack() {
  writeOrder.clear();
  for (auto& b : bodies) {
    if (!Dynamic(b.get())) continue;
    b->depth = Depth(b->body->object());
    writeOrder.push_back(b.get());
  }
  // Parents first, so that a child's world pose is not moved again by its parent's.
  std::stable_sort(
      writeOrder.begin(), writeOrder.end(),
      [](const PhysicsBodyState* x, const PhysicsBodyState* y) { return x->depth < y->depth; });
  for (PhysicsBodyState* b : writeOrder) {
    const btTransform& t = b->rb->getWorldTransform();
    const glm::quat q = ToGlm(t.getRotation());
    const glm::vec3 p = ToGlm(t.getOrigin()) - q * b->com;
    Transform& transform = b->body->transform();
    transform.SetPosition(p);
    transform.SetRotation(q);
    WorldPose(b->body->object(), b->writtenPosition, b->writtenRotation);
  }
}

void PhysicsWorld::Impl::CheckBreaks() {
  for (auto& j : joints) {
    if (!j->constraint) continue;
    PhysicsJoint& joint = *j->joint;
    const btJointFeedback& fb = j->feedback;
    const btVector3 lever = j->constraint->getRigidBodyA().getWorldTransform().getBasis() *
                            j->constraint->getFrameOffsetA().getOrigin();
    const float force = fb.m_appliedForceBodyA.length();
    const float torque = (fb.m_appliedTorqueBodyA - lever.cross(fb.m_appliedForceBodyA)).length();
    const bool snaps = joint.m_breakForce <= 0.0f || joint.m_breakTorque <= 0.0f ||
                       force > joint.m_breakForce || torque > joint.m_breakTorque ||
                       !j->constraint->isEnabled();
    if (!snaps) continue;
    RemoveConstraint(*j);
    joint.m_broken = true;
    breaks.push_back(JointBreak{Ref<PhysicsJoint>(&joint), force});
  }
}

void PhysicsWorld::Impl::FindContacts() {
  std::map<PairKey, PairContact> current;
  const int manifolds = dispatcher.getNumManifolds();
  for (int m = 0; m < manifolds; ++m) {
    const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
    const int count = manifold->getNumContacts();
    if (count == 0) continue;
    const auto* info0 =
        static_cast<const PhysicsObjectInfo*>(manifold->getBody0()->getUserPointer());
    const auto* info1 =
        static_cast<const PhysicsObjectInfo*>(manifold->getBody1()->getUserPointer());
    for (int i = 0; i < count; ++i) {
      const btManifoldPoint& pt = manifold->getContactPoint(i);
      Collider* c0 = ColliderOf(info0, pt.m_index0);
      Collider* c1 = ColliderOf(info1, pt.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      const bool swapped = c0->creationId() > c1->creationId();
      Collider* a = swapped ? c1 : c0;
      Collider* b = swapped ? c0 : c1;
      PairContact& contact = current[PairKey(a->creationId(), b->creationId())];
      contact.a = a;
      contact.b = b;
      contact.trigger = a->isTrigger() || b->isTrigger();
      if (pt.getDistance() <= 0.0f) contact.penetrating = true;
      // The manifold normal points from its second object towards its first.
      const glm::vec3 normal = ToGlm(pt.m_normalWorldOnB) * (swapped ? -1.0f : 1.0f);
      const glm::vec3 point =
          0.5f * (ToGlm(pt.getPositionWorldOnA()) + ToGlm(pt.getPositionWorldOnB()));
      contact.points.push_back(ContactPoint{point, normal, pt.getDistance(), a, b});
      contact.impulse += normal * pt.getAppliedImpulse();
    }
  }

  // A contact begins when the shapes touch and ends only once no point is left, so a resting
  // contact that hovers around zero distance does not flicker.
  for (auto it = touching.begin(); it != touching.end();) {
    const auto found = current.find(it->first);
    const bool still = found != current.end() && found->second.trigger == it->second.trigger &&
                       it->second.a && it->second.b;
    if (still) {
      ++it;
      continue;
    }
    PhysicsEvent e;
    e.kind = it->second.trigger ? EventKind::TriggerExit : EventKind::CollisionExit;
    e.key = it->first;
    e.a = it->second.a;
    e.b = it->second.b;
    if (e.a) e.bodyA = e.a->attachedRigidbody();
    if (e.b) e.bodyB = e.b->attachedRigidbody();
    events.push_back(std::move(e));
    it = touching.erase(it);
  }
  for (auto& [key, contact] : current) {
    if (!contact.penetrating || touching.count(key)) continue;
    touching[key] = Touch{Ref<Collider>(contact.a), Ref<Collider>(contact.b), contact.trigger};
    PhysicsEvent e;
    e.kind = contact.trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter;
    e.key = key;
    e.a = contact.a;
    e.b = contact.b;
    const PhysicsColliderState* sa = contact.a->m_state;
    const PhysicsColliderState* sb = contact.b->m_state;
    const PhysicsBodyState* ba = sa ? sa->owner : nullptr;
    const PhysicsBodyState* bb = sb ? sb->owner : nullptr;
    if (ba) e.bodyA = ba->body;
    if (bb) e.bodyB = bb->body;
    const glm::vec3 va = ba ? ba->stepVelocity : glm::vec3(0.0f);
    const glm::vec3 vb = bb ? bb->stepVelocity : glm::vec3(0.0f);
    e.relativeVelocity = vb - va;
    e.impulse = contact.impulse;
    e.points = std::move(contact.points);
    events.push_back(std::move(e));
  }
  // Pair order, exits before entries of the same pair: the same from run to run.
  std::stable_sort(events.begin(), events.end(),
                   [](const PhysicsEvent& x, const PhysicsEvent& y) { return x.key < y.key; });
}

void PhysicsWorld::Impl::DeliverSide(const PhysicsEvent& e, bool sideA) {
  Collider* self = sideA ? e.a.get() : e.b.get();
  Collider* other = sideA ? e.b.get() : e.a.get();
  if (!self || !other) return;
  Rigidbody* selfBody = sideA ? e.bodyA.get() : e.bodyB.get();
  Collision collision;
  const bool isCollision =
      e.kind == EventKind::CollisionEnter || e.kind == EventKind::CollisionExit;
  if (isCollision) {
    collision.collider = other;
    collision.rigidbody = sideA ? e.bodyB.get() : e.bodyA.get();
    collision.object = &other->object();
    collision.relativeVelocity = sideA ? e.relativeVelocity : -e.relativeVelocity;
    collision.impulse = sideA ? e.impulse : -e.impulse;
    collision.contacts = e.points;
    if (!sideA) {
      for (ContactPoint& p : collision.contacts) {
        p.normal = -p.normal;
        std::swap(p.thisCollider, p.otherCollider);
      }
    }
  }
  std::vector<Ref<Object>> receivers{Ref<Object>(&self->object())};
  if (selfBody && &selfBody->object() != &self->object())
    receivers.emplace_back(&selfBody->object());
  for (const Ref<Object>& receiver : receivers) {
    if (!receiver || !receiver->activeInHierarchy()) continue;
    std::vector<Ref<Component>> comps;
    for (const auto& c : receiver->components()) comps.emplace_back(c.get());
    for (const Ref<Component>& ref : comps) {
      Component* c = ref.get();
      if (!c || !c->isActiveAndEnabled()) continue;
      Collider* otherNow = sideA ? e.b.get() : e.a.get();
      if (!otherNow) return;
      switch (e.kind) {
        case EventKind::TriggerEnter:
          c->OnTriggerEnter(*otherNow);
          break;
        case EventKind::TriggerExit:
          c->OnTriggerExit(*otherNow);
          break;
        case EventKind::CollisionEnter:
          c->OnCollisionEnter(collision);
          break;
        case EventKind::CollisionExit:
          c->OnCollisionExit(collision);
          break;
      }
    }
  }
}

void PhysicsWorld::Impl::Deliver() {
  auto pendingBreaks = std::move(breaks);
  breaks.clear();
  for (const JointBreak& b : pendingBreaks) {
    PhysicsJoint* joint = b.joint.get();
    if (!joint) continue;
    if (joint->onJointBreak) joint->onJointBreak(*joint, b.force);
    if (b.joint) owner.scene().Destroy(*b.joint);
  }
  auto pending = std::move(events);
  events.clear();
  for (const PhysicsEvent& e : pending) {
    DeliverSide(e, true);
    DeliverSide(e, false);
  }
}

// ---- PhysicsWorld ---------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Scene& scene) : m_scene(scene), m_impl(std::make_unique<Impl>(*this)) {}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::For(Scene& scene) { return scene.physics(); }

glm::vec3 PhysicsWorld::gravity() const { return m_impl->gravity; }

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
  if (!std::isfinite(gravity.x) || !std::isfinite(gravity.y) || !std::isfinite(gravity.z)) {
    Log::Warn("physics: gravity is not a number; ignored");
    return;
  }
  m_impl->gravity = gravity;
  m_impl->world.setGravity(ToBt(gravity));
  for (auto& b : m_impl->bodies) {
    if (b->rb) b->rb->setGravity(m_impl->BodyGravity(*b->body));
  }
}

void PhysicsWorld::Step(float dt) {
  if (!(dt > 0.0f) || !std::isfinite(dt)) {
    Log::Warn("physics: step of {} s refused", dt);
    return;
  }
  Impl& d = *m_impl;
  d.Sync();
  d.Prepare();
  d.world.stepSimulation(dt, 0);
  d.WriteBack();
  d.CheckBreaks();
  d.FindContacts();
  d.Deliver();
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                float maxDistance, std::uint32_t layerMask,
                                                bool hitTriggers) {
  const float length = glm::length(direction);
  if (!(length > 0.0f) || !(maxDistance > 0.0f) || !std::isfinite(length)) return std::nullopt;
  m_impl->Sync();
  const float reach = std::min(maxDistance, kLongestRay);
  const btVector3 from = ToBt(origin);
  const btVector3 to = ToBt(origin + direction / length * reach);

  struct Callback : btCollisionWorld::ClosestRayResultCallback {
    Callback(const btVector3& a, const btVector3& b) : ClosestRayResultCallback(a, b) {}
    std::uint32_t mask = ~0u;
    bool triggers = true;
    Collider* hit = nullptr;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
      const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      const auto* info = static_cast<const PhysicsObjectInfo*>(o->getUserPointer());
      if (!info || (info->trigger && !triggers)) return false;
      return (info->layers & mask) != 0;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
      const auto* info =
          static_cast<const PhysicsObjectInfo*>(r.m_collisionObject->getUserPointer());
      const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      Collider* c = ColliderOf(info, child);
      if (!c || !(LayerBit(c->layer()) & mask)) return m_closestHitFraction;
      hit = c;
      return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    }
  };
  Callback callback(from, to);
  callback.mask = layerMask;
  callback.triggers = hitTriggers;
  m_impl->world.rayTest(from, to, callback);
  if (!callback.hasHit() || !callback.hit) return std::nullopt;
  RaycastHit hit;
  hit.point = ToGlm(callback.m_hitPointWorld);
  hit.normal = glm::normalize(ToGlm(callback.m_hitNormalWorld));
  hit.distance = callback.m_closestHitFraction * reach;
  hit.collider = callback.hit;
  return hit;
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || b < 0 || a >= Collider::kLayerCount || b >= Collider::kLayerCount) {
    Log::Warn("physics: layer pair ({}, {}) is outside 0..{}; ignored", a, b,
              Collider::kLayerCount - 1);
    return;
  }
  auto& rows = m_impl->layers;
  if (ignore) {
    rows[a] &= ~LayerBit(b);
    rows[b] &= ~LayerBit(a);
  } else {
    rows[a] |= LayerBit(b);
    rows[b] |= LayerBit(a);
  }
  m_impl->filterDirty = true;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
  if (a < 0 || b < 0 || a >= Collider::kLayerCount || b >= Collider::kLayerCount) return false;
  return (m_impl->layers[a] & LayerBit(b)) == 0;
}

std::size_t PhysicsWorld::bodyCount() const {
  std::size_t n = 0;
  for (const auto& b : m_impl->bodies) n += b->rb ? 1 : 0;
  return n;
}

void PhysicsWorld::AddBody(Rigidbody& body) {
  if (body.m_state) return;
  auto state = std::make_unique<PhysicsBodyState>();
  state->body = &body;
  state->order = m_impl->nextOrder++;
  body.m_state = state.get();
  m_impl->bodies.push_back(std::move(state));
  m_impl->ownersDirty = true;
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
  PhysicsBodyState* state = body.m_state;
  if (!state) return;
  Impl& d = *m_impl;
  if (state->rb) {
    if (!body.m_kinematic) {
      body.m_velocity = ToGlm(state->rb->getLinearVelocity());
      body.m_angularVelocity = ToGlm(state->rb->getAngularVelocity());
    }
    d.DetachJointsOf(*state);
    d.world.removeRigidBody(state->rb.get());
  }
  for (auto& c : d.colliders) {
    if (c->owner != state) continue;
    d.RemoveOwnObject(*c);
    c->owner = nullptr;
    c->shapeDirty = true;
  }
  body.m_state = nullptr;
  auto& list = d.bodies;
  list.erase(std::remove_if(
                 list.begin(), list.end(),
                 [state](const std::unique_ptr<PhysicsBodyState>& b) { return b.get() == state; }),
             list.end());
  d.ownersDirty = true;
}

void PhysicsWorld::BodySettingsChanged(Rigidbody& body) {
  PhysicsBodyState* state = body.m_state;
  if (!state || !state->rb) return;
  m_impl->ApplyBodySettings(*state);
}

void PhysicsWorld::BodyKinematicChanged(Rigidbody& body) {
  PhysicsBodyState* state = body.m_state;
  if (!state || !state->rb) return;
  Impl& d = *m_impl;
  btRigidBody& rb = *state->rb;
  d.world.removeRigidBody(&rb);
  d.ApplyBodySettings(*state);
  glm::vec3 p;
  glm::quat q;
  WorldPose(body.object(), p, q);
  if (body.m_kinematic) {
    // It sweeps on from where the simulation has it, so joints see no jump. Velocities given
    // from now on are kept for the moment it turns dynamic again.
    state->motion->target = rb.getWorldTransform();
    body.m_velocity = body.m_angularVelocity = glm::vec3(0.0f);
  } else {
    // It goes on from where its transform put it, with the velocity last given to it (not the
    // speed it was carried at).
    const btTransform pose = ToBt(p, q) * Shift(state->com);
    rb.setWorldTransform(pose);
    rb.setInterpolationWorldTransform(pose);
    rb.setLinearVelocity(ToBt(body.m_velocity));
    rb.setAngularVelocity(ToBt(body.m_angularVelocity));
    state->writtenPosition = p;
    state->writtenRotation = q;
  }
  d.world.addRigidBody(&rb);
  rb.setGravity(d.BodyGravity(body));
}

void PhysicsWorld::AddCollider(Collider& collider) {
  if (collider.m_state) return;
  auto state = std::make_unique<PhysicsColliderState>();
  state->collider = &collider;
  state->layerMatrix = m_impl->layers.data();
  collider.m_state = state.get();
  m_impl->colliders.push_back(std::move(state));
  m_impl->ownersDirty = true;
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
  PhysicsColliderState* state = collider.m_state;
  if (!state) return;
  Impl& d = *m_impl;
  d.RemoveOwnObject(*state);
  if (state->owner) state->owner->dirty = true;
  state->collider = nullptr;
  collider.m_state = nullptr;
  auto& list = d.colliders;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == state) {
      d.retired.push_back(std::move(*it));
      list.erase(it);
      break;
    }
  }
  d.ownersDirty = true;
}

void PhysicsWorld::ColliderChanged(Collider& collider) {
  PhysicsColliderState* state = collider.m_state;
  if (!state) return;
  state->shapeDirty = true;
  if (state->owner) state->owner->dirty = true;
}

void PhysicsWorld::AddJoint(PhysicsJoint& joint) {
  if (joint.m_state) return;
  auto state = std::make_unique<PhysicsJointState>();
  state->joint = &joint;
  state->order = m_impl->nextOrder++;
  joint.m_state = state.get();
  m_impl->joints.push_back(std::move(state));
}

void PhysicsWorld::RemoveJoint(PhysicsJoint& joint) {
  PhysicsJointState* state = joint.m_state;
  if (!state) return;
  m_impl->RemoveConstraint(*state);
  joint.m_state = nullptr;
  auto& list = m_impl->joints;
  list.erase(std::remove_if(
                 list.begin(), list.end(),
                 [state](const std::unique_ptr<PhysicsJointState>& j) { return j.get() == state; }),
             list.end());
}

void PhysicsWorld::JointChanged(PhysicsJoint& joint, bool reframe) {
  PhysicsJointState* state = joint.m_state;
  if (!state) return;
  state->dirty = true;
  if (reframe) state->framed = false;
}

}  // namespace zv
