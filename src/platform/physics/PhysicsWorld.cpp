/*
 * Connects scene components to a Bullet simulation and runs its steps. Registering a component
 * only creates a record, linked both ways through m_state, and changes mostly just set dirty
 * flags. The Bullet objects are brought up to date by Sync, which runs at the start of each step
 * and ray query. Removal acts at once: Bullet must let go of an object before its record is freed,
 * and constraints go before the bodies they join.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace zv {

using namespace physics;

namespace {
// Runs before each substep, so drag acts on the velocities that substep integrates. The user info
// is the Impl pointer handed to setInternalTickCallback.
void PreTick(btDynamicsWorld* world, btScalar dt) {
  static_cast<PhysicsWorld::Impl*>(world->getWorldUserInfo())->ApplyDrag(dt);
}
}  // namespace

PhysicsWorld::Impl::Impl(PhysicsWorld& world_) : owner(world_) {
  // All bits set means every layer meets every other. The filter and the collider records keep raw
  // pointers into this array, so it must stay where it is.
  layers.fill(~0u);
  filter.rows = layers.data();
  world.getPairCache()->setOverlapFilterCallback(&filter);
  world.setGravity(ToBt(gravity));
  world.setInternalTickCallback(PreTick, this, true);
  // This hook is a Bullet global shared by all worlds, so ChildShapesMeet finds its layer matrix
  // through the shapes and not through this Impl.
  gCompoundChildShapePairCallback = ChildShapesMeet;
}

PhysicsWorld::Impl::~Impl() {
  // Components may outlive the world. Clearing their m_state makes later calls for them return
  // early instead of following a dangling pointer.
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

PhysicsWorld::PhysicsWorld(Scene& scene) : m_scene(scene), m_impl(std::make_unique<Impl>(*this)) {}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::For(Scene& scene) { return scene.physics(); }

glm::vec3 PhysicsWorld::gravity() const { return m_impl->gravity; }

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
  // A NaN or infinite component would spread into the velocity of each body it is applied to.
  if (!std::isfinite(gravity.x) || !std::isfinite(gravity.y) || !std::isfinite(gravity.z)) {
    Log::Warn("physics: gravity is not a number; ignored");
    return;
  }
  m_impl->gravity = gravity;
  m_impl->world.setGravity(ToBt(gravity));
  // Must follow the world's setGravity, which gives the new value to active bodies regardless of
  // m_useGravity and skips sleeping ones. This loop sets the right value for both.
  for (auto& b : m_impl->bodies) {
    if (b->rb) b->rb->setGravity(m_impl->BodyGravity(*b->body));
  }
}

void PhysicsWorld::Step(float dt) {
  // Written as !(dt > 0) so that NaN is refused along with zero and negative steps.
  if (!(dt > 0.0f) || !std::isfinite(dt)) {
    Log::Warn("physics: step of {} s refused", dt);
    return;
  }
  Impl& d = *m_impl;
  d.Sync();
  d.Prepare();
  // Zero as the maximum substep count makes Bullet advance once by exactly dt, with no accumulator
  // or interpolation.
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
  // Applies pending component changes first, so a ray cast between steps doesn't hit outdated
  // shapes.
  m_impl->Sync();
  const float reach = std::min(maxDistance, kLongestRay);
  const btVector3 from = ToBt(origin);
  const btVector3 to = ToBt(origin + direction / length * reach);

  struct Callback : btCollisionWorld::ClosestRayResultCallback {
    Callback(const btVector3& a, const btVector3& b) : ClosestRayResultCallback(a, b) {}
    std::uint32_t mask = ~0u;
    bool triggers = true;
    Collider* hit = nullptr;

    // Replaces Bullet's own group and mask test. A body's info covers several colliders, so this
    // is only a coarse check; the collider actually struck is checked in addSingleResult.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      const auto* info = static_cast<const PhysicsObjectInfo*>(o->getUserPointer());
      if (!info || (info->trigger && !triggers)) return false;
      return (info->layers & mask) != 0;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
      const auto* info =
          static_cast<const PhysicsObjectInfo*>(r.m_collisionObject->getUserPointer());
      // For a compound shape Bullet reports the child index in m_triangleIndex. With -1,
      // ColliderOf falls back to the body's first solid.
      const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      Collider* c = ColliderOf(info, child);
      // Returning the current closest fraction leaves the ray at its length, so a collider behind
      // the rejected one can still be found.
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
  // The fraction is relative to the cut ray: with maxDistance 50 and a hit at fraction 0.25, the
  // distance is 12.5.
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
  // Both rows change so the matrix stays symmetric: ignoring 3 and 5 clears bit 5 in row 3 and bit
  // 3 in row 5.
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
  // A registered body has no rb until it is built, and is not counted before that.
  for (const auto& b : m_impl->bodies) n += b->rb ? 1 : 0;
  return n;
}

void PhysicsWorld::Retire(Object& root) {
  std::vector<Object*> tree{&root};
  // Indexed because the vector grows while it is walked; push_back would invalidate iterators.
  for (std::size_t i = 0; i < tree.size(); ++i) {
    for (Object* child : tree[i]->children()) tree.push_back(child);
  }
  // Joints first, so that no joint is left waiting for a body that went.
  for (Object* o : tree) {
    for (const auto& c : o->components()) {
      if (auto* joint = dynamic_cast<PhysicsJoint*>(c.get())) RemoveJoint(*joint);
    }
  }
  for (Object* o : tree) {
    for (const auto& c : o->components()) {
      if (auto* collider = dynamic_cast<Collider*>(c.get())) RemoveCollider(*collider);
      if (auto* body = dynamic_cast<Rigidbody*>(c.get())) RemoveBody(*body);
    }
  }
}

void PhysicsWorld::AddBody(Rigidbody& body) {
  if (body.m_state || body.object().leaving()) return;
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
    // Keeps the simulated velocities in the component. A kinematic body is skipped because its
    // fields hold the velocity meant for when it turns dynamic.
    if (!body.m_kinematic) {
      body.m_velocity = ToGlm(state->rb->getLinearVelocity());
      body.m_angularVelocity = ToGlm(state->rb->getAngularVelocity());
    }
    d.DetachJointsOf(*state);
    d.world.removeRigidBody(state->rb.get());
  }
  // These colliders lose their body but stay registered; ownersDirty has their owner looked up
  // again.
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
  // Bullet picks a body's collision group when it is added, from its static and kinematic flags,
  // so the body is taken out before they change and added again afterwards.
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
  // Must come after addRigidBody, which overwrites a dynamic body's gravity with the world's.
  rb.setGravity(d.BodyGravity(body));
}

void PhysicsWorld::AddCollider(Collider& collider) {
  if (collider.m_state || collider.object().leaving()) return;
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
  // The record outlives the component in the retired list, since a compound may still point to its
  // shape. The null tells ColliderOf and ChildShapesMeet that the collider is gone.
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
  if (joint.m_state || joint.object().leaving()) return;
  auto state = std::make_unique<PhysicsJointState>();
  state->joint = &joint;
  // Bodies and joints draw from the same counter, so no two of them share an order value.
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
  // Without reframe the existing frames are kept, so a change of settings alone doesn't move the
  // joint's anchor to the current poses.
  if (reframe) state->framed = false;
}

}  // namespace zv
