// The structure of the physics world: Bullet bodies, shapes and constraints built from the
// components' settings, rebuilt when they change (PhysicsWorld::Impl, first part).
#include <algorithm>
#include <vector>

#include <BulletDynamics/ConstraintSolver/btFixedConstraint.h>

#include "platform/core/Log.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/PhysicsShapes.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace zv {

using namespace physics;

namespace {

/// Spreads the body's mass over its solids by volume: sets its centre of mass and the inertia
/// about it, and returns each solid's pose in the body's object.
std::vector<btTransform> SpreadMass(PhysicsBodyState& b, const btTransform& objectInverse) {
  float totalVolume = 0.0f;
  for (const PhysicsColliderState* c : b.solids) totalVolume += c->volume;
  std::vector<btTransform> poses;
  std::vector<float> shares;
  btVector3 com(0, 0, 0);
  for (const PhysicsColliderState* c : b.solids) {
    poses.push_back(objectInverse * WorldPose(c->collider->object()) * c->offset);
    // The shares add up to 1: volumes 3 and 1 give 0.75 and 0.25. When all volumes are zero, as
    // with flat meshes, the solids share equally and the division by zero is avoided.
    shares.push_back(totalVolume > 0.0f ? c->volume / totalVolume
                                        : 1.0f / static_cast<float>(b.solids.size()));
    com += poses.back().getOrigin() * shares.back();
  }
  // Worked out for a total mass of 1, with the shares as masses; RebuildBody and ApplyBodySettings
  // multiply the result by the real mass.
  btMatrix3x3 tensor(0, 0, 0, 0, 0, 0, 0, 0, 0);
  for (std::size_t i = 0; i < b.solids.size(); ++i) {
    btVector3 local;
    b.solids[i]->shape->calculateLocalInertia(shares[i], local);
    const btMatrix3x3& r = poses[i].getBasis();
    btMatrix3x3 diagonal(local.x(), 0, 0, 0, local.y(), 0, 0, 0, local.z());
    // Turns the shape's own inertia from its axes to those of the body.
    tensor = tensor + r * diagonal * r.transpose();
    const btVector3 d = poses[i].getOrigin() - com;
    const btScalar dd = d.dot(d);
    for (int row = 0; row < 3; ++row) {
      for (int col = 0; col < 3; ++col) {
        // The parallel axis rule: a share of 0.5 at d = (2, 0, 0) adds 0.5 * (4 - 4) = 0 about x
        // and 0.5 * 4 = 2 about y and z.
        tensor[row][col] += shares[i] * ((row == col ? dd : 0.0f) - d[row] * d[col]);
      }
    }
  }
  if (b.solids.empty()) {
    // No shape: the inertia of a ball of half a metre, so that torques still turn it.
    b.inertia = glm::vec3(0.1f);
  } else {
    // Bullet takes the inertia as three values along the body's axes, so the off-diagonal terms
    // are dropped. The floor matters because Bullet reads an inertia of 0 as an axis that cannot
    // turn.
    b.inertia = glm::max(glm::vec3(tensor[0][0], tensor[1][1], tensor[2][2]), glm::vec3(1e-6f));
  }
  b.com = ToGlm(com);
  return poses;
}

}  // namespace

// Applies pending changes in order of dependence: owners first, since a new owner marks bodies
// dirty; bodies before separate objects, since triggers are placed from their body; joints last,
// since they need finished rigid bodies.
void PhysicsWorld::Impl::Sync() {
  // Bullet filters a pair when its boxes first overlap, so the proxies are made anew to have
  // existing pairs tested again.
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
    // A solid with an owner lives in that body's compound and must not get an object as well.
    const bool own = !c->owner || c->collider->isTrigger();
    if (own && (c->shapeDirty || !c->object)) RebuildOwnObject(*c);
  }
  for (auto& j : joints) {
    // A joint without a constraint may have been waiting for a body that has just been built, so
    // it gets another try.
    if (rebuilt && !j->constraint) j->dirty = true;
    if (j->dirty) BuildJoint(*j);
  }
  retired.clear();
}

// Climbs from the collider's object through its parents and returns the first body registered with
// this world, so the nearest one wins. Null means that no body carries the collider.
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
    // The old body's compound still holds the shape and the new one lacks it, so both are rebuilt.
    if (c->owner) c->owner->dirty = true;
    if (found) found->dirty = true;
    RemoveOwnObject(*c);
    // The new role may need another shape: a mesh can be a triangle mesh while static but must be
    // a hull inside a body.
    c->shapeDirty = true;
    c->owner = found;
  }
}

void PhysicsWorld::Impl::RemoveOwnObject(PhysicsColliderState& c) {
  if (!c.object) return;
  // The world keeps a raw pointer, so the object is taken out before it is freed.
  world.removeCollisionObject(c.object.get());
  c.object.reset();
}

void PhysicsWorld::Impl::RemoveConstraint(PhysicsJointState& j) {
  if (!j.constraint) return;
  world.removeConstraint(j.constraint.get());
  j.constraint.reset();
  // With these cleared, DetachJointsOf no longer matches the joint.
  j.a = nullptr;
  j.b = nullptr;
}

// A constraint refers to its rigid bodies directly, so it has to go before one of them is
// replaced. The dirty mark lets Sync build it again later in the same pass, from the frames it
// already has.
void PhysicsWorld::Impl::DetachJointsOf(const PhysicsBodyState& body) {
  for (auto& j : joints) {
    if (j->a == &body || j->b == &body) {
      RemoveConstraint(*j);
      j->dirty = true;
    }
  }
}

// Replaces the Bullet body with one made from the present colliders and settings, and carries its
// velocity over. The old body leaves the world before its compound and shapes are freed, and the
// new shapes are built before SpreadMass, which needs their volumes.
void PhysicsWorld::Impl::RebuildBody(PhysicsBodyState& b) {
  Rigidbody& body = *b.body;
  glm::vec3 v = body.m_velocity;
  glm::vec3 w = body.m_angularVelocity;
  if (b.rb) {
    // The stored velocity serves for the first build; after that Bullet holds the current one of a
    // dynamic body.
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
    // A trigger keeps its dirty mark: RebuildOwnObject makes its shape later in Sync, once the
    // body exists.
    if (c->collider->isTrigger()) {
      b.triggers.push_back(c.get());
      continue;
    }
    BuildPhysicsShape(*c, true);
    c->shapeDirty = false;
    // A shape that could not be built stays out, because SpreadMass and the loop below use the
    // shape of each solid without a check.
    if (c->shape) b.solids.push_back(c.get());
  }

  const Object& object = body.object();
  const btTransform objectPose = WorldPose(object);
  const std::vector<btTransform> poses = SpreadMass(b, objectPose.inverse());
  const btVector3 com = ToBt(b.com);

  b.compound = std::make_unique<btCompoundShape>();
  b.info = PhysicsObjectInfo{};
  b.info.body = &b;
  for (std::size_t i = 0; i < b.solids.size(); ++i) {
    PhysicsColliderState& c = *b.solids[i];
    // Children are placed from the centre of mass: a solid at (2, 0, 0) with com (0.5, 0, 0) goes
    // to (1.5, 0, 0).
    c.inBody = btTransform(poses[i].getBasis(), poses[i].getOrigin() - com);
    b.compound->addChildShape(c.inBody, c.shape.get());
    // One body can hold colliders of several layers, so their bits are joined.
    b.info.layers |= LayerBit(c.collider->layer());
  }

  b.motion = std::make_unique<PhysicsMotionState>();
  // Set before the body is made, because Bullet's constructor reads the starting pose from the
  // motion state.
  b.motion->target = objectPose * Shift(b.com);
  btRigidBody::btRigidBodyConstructionInfo info(body.m_mass, b.motion.get(), b.compound.get(),
                                                ToBt(b.inertia * body.m_mass));
  info.m_friction = kFriction;
  info.m_restitution = 0.0f;
  info.m_linearDamping = 0.0f;
  info.m_angularDamping = 0.0f;
  b.rb = std::make_unique<btRigidBody>(info);
  b.rb->setUserPointer(&b.info);
  // Must come before addRigidBody, which looks at the kinematic flag and at the flag that keeps
  // the world's gravity out.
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
  // Stored so that the next Prepare does not take the pose it was built with for a jump.
  b.writtenPosition = p;
  b.writtenRotation = q;
  b.dirty = false;
}

// Puts mass, gravity, frozen axes and continuous collision on the existing Bullet body without
// touching its shapes. It needs b.rb, b.inertia and b.solids to be filled in.
void PhysicsWorld::Impl::ApplyBodySettings(PhysicsBodyState& b) {
  const Rigidbody& body = *b.body;
  btRigidBody& rb = *b.rb;
  if (body.m_kinematic) {
    // With zero mass, forces and contacts do not move the body; it just follows its motion state.
    rb.setMassProps(0.0f, btVector3(0, 0, 0));
    rb.setCollisionFlags(rb.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
  } else {
    rb.setCollisionFlags(rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    // A mass above zero also clears the static flag that a mass of zero sets in Bullet, so a
    // kinematic body can become dynamic again.
    rb.setMassProps(body.m_mass, ToBt(b.inertia * body.m_mass));
  }
  rb.updateInertiaTensor();
  rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  // Bullet turns the acceleration into a force with the current mass, so this follows
  // setMassProps.
  rb.setGravity(BodyGravity(body));
  const RigidbodyConstraints k = body.m_constraints;
  rb.setLinearFactor(btVector3(Has(k, RigidbodyConstraints::FreezePositionX) ? 0 : 1,
                               Has(k, RigidbodyConstraints::FreezePositionY) ? 0 : 1,
                               Has(k, RigidbodyConstraints::FreezePositionZ) ? 0 : 1));
  rb.setAngularFactor(btVector3(Has(k, RigidbodyConstraints::FreezeRotationX) ? 0 : 1,
                                Has(k, RigidbodyConstraints::FreezeRotationY) ? 0 : 1,
                                Has(k, RigidbodyConstraints::FreezeRotationZ) ? 0 : 1));
  if (body.m_ccd) {
    // The starting value counts only for a body without solids; otherwise the smallest radius
    // among them decides.
    float smallest = 0.05f;
    for (std::size_t i = 0; i < b.solids.size(); ++i) {
      smallest = i == 0 ? b.solids[i]->radius : std::min(smallest, b.solids[i]->radius);
    }
    // For a smallest radius of 0.2, the sweep starts when a step moves the body by more than 0.1,
    // and uses a sphere of 0.08 that fits inside the shape.
    rb.setCcdMotionThreshold(0.5f * smallest);
    rb.setCcdSweptSphereRadius(0.4f * smallest);
  } else {
    // A threshold of 0 turns continuous detection off in Bullet.
    rb.setCcdMotionThreshold(0.0f);
    rb.setCcdSweptSphereRadius(0.0f);
  }
  // Bodies never sleep: a resting body wakes for nothing else, and the runs stay repeatable.
  rb.forceActivationState(DISABLE_DEACTIVATION);
}

// Makes the separate collision object of a static collider or a trigger. The old object goes
// first, since it points to the shape that BuildPhysicsShape frees. Without a new shape the
// collider has no object at all.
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
  // A trigger with an owner is moved along by Prepare, so it is kinematic; without an owner the
  // object counts as static.
  int flags =
      c.owner ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  // Contact points are still found, which FindContacts relies on, but nothing is pushed.
  if (collider.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  c.object->setCollisionFlags(flags);
  c.object->forceActivationState(DISABLE_DEACTIVATION);
  WorldPose(collider.object(), c.placedPosition, c.placedRotation);
  const btTransform pose = ToBt(c.placedPosition, c.placedRotation) * c.offset;
  if (c.owner && c.owner->rb) {
    const btTransform bodyPose = WorldPose(c.owner->body->object()) * Shift(c.owner->com);
    // The place within the body comes from the transforms and is then applied to the simulated
    // pose. Prepare uses the same inBody to move the trigger along.
    c.inBody = bodyPose.inverse() * pose;
    c.object->setWorldTransform(c.owner->rb->getWorldTransform() * c.inBody);
  } else {
    c.object->setWorldTransform(pose);
  }
  world.addCollisionObject(c.object.get());
}

// Fixes where the joint sits on both sides from the current poses, so that the present relative
// pose becomes its rest pose. The frames are relative to the objects' origins, not the centres of
// mass, and so stay valid when a rebuild moves a centre of mass.
void PhysicsWorld::Impl::MakeFrames(PhysicsJointState& j, PhysicsBodyState& a,
                                    PhysicsBodyState* b) {
  PhysicsJoint& joint = *j.joint;
  const btTransform poseA = WorldPose(a.body->object());
  // Without a ConfigurableJoint, the joint sits at A's centre of mass with A's axes.
  btTransform frameA = Shift(a.com);
  const auto* configurable = dynamic_cast<const ConfigurableJoint*>(&joint);
  if (configurable) {
    const glm::vec3 x = glm::normalize(configurable->axis());
    // Takes out the part along x, so the axes are at right angles: x = (1, 0, 0) and a secondary
    // axis of (1, 1, 0) leave (0, 1, 0).
    glm::vec3 y = configurable->secondaryAxis() - x * glm::dot(configurable->secondaryAxis(), x);
    y = glm::length(y) < 1e-5f ? glm::vec3(0.0f, 1.0f, 0.0f) : glm::normalize(y);
    const glm::vec3 z = glm::cross(x, y);
    // btMatrix3x3 takes its values row by row, so the three axes end up as columns.
    const btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
    const glm::vec3 scale = a.body->transform().lossyScale();
    frameA = btTransform(basis, ToBt(configurable->anchor() * scale));
  }
  const btTransform jointWorld = poseA * frameA;
  const bool given = configurable && !configurable->autoConfigureConnectedAnchor();
  if (b) {
    const btTransform poseB = WorldPose(b->body->object());
    // The same world frame as seen from B, so the two sides coincide at first. A given anchor
    // replaces just the origin and keeps this rotation.
    j.frameB = poseB.inverse() * jointWorld;
    if (given) {
      const glm::vec3 scale = b->body->transform().lossyScale();
      j.frameB.setOrigin(ToBt(configurable->connectedAnchor() * scale));
    }
  } else {
    // With no second body the frame is a pose in the world, and a given anchor is therefore a
    // world position that takes no scale.
    j.frameB = jointWorld;
    if (given) j.frameB.setOrigin(ToBt(configurable->connectedAnchor()));
  }
  j.frameA = frameA;
  j.framed = true;
  j.framedWith = b ? b->body : nullptr;
}

// Brings a joint's constraint in line with its settings: none if the joint is broken or lacks a
// usable body, new limits if the rest still fits, otherwise a new constraint.
void PhysicsWorld::Impl::BuildJoint(PhysicsJointState& j) {
  // Cleared even when the joint has to wait, as Sync marks it again once a body is rebuilt.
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
  // A connected body that was given but is gone since must not turn the joint into one tied to the
  // world, so it holds nothing.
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
  // Frames are kept while the connected body stays the same, so a rebuild does not take a strained
  // pose for the new rest pose.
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
  // Bullet measures from the centre of mass. For a fixed joint this cancels the shift in
  // MakeFrames as long as a->com is unchanged.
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
  // CheckBreaks reads its force and torque from this feedback. The constraint keeps just a
  // pointer, so the record must outlive it.
  j.constraint->setJointFeedback(&j.feedback);
  j.constraint->enableFeedback(true);
  // Bullet takes the collision setting only when a constraint is added, which is why a change of
  // it needs a new constraint.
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
  // Limited with a linear limit of 0.5 allows -0.5 to 0.5 on that axis, while Locked gives 0 to 0.
  const float l = configurable->linearLimit();
  const auto lx = range(configurable->xMotion(), -l, l);
  const auto ly = range(configurable->yMotion(), -l, l);
  const auto lz = range(configurable->zMotion(), -l, l);
  j.constraint->setLinearLowerLimit(btVector3(lx.first, ly.first, lz.first));
  j.constraint->setLinearUpperLimit(btVector3(lx.second, ly.second, lz.second));
  // Bullet works in radians: a limit of 30 degrees becomes about -0.524 to 0.524. The X axis has
  // separate low and high limits, while Y and Z are symmetric.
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

}  // namespace zv
