// One step of the physics world: pushes in, the simulation, poses out, joint breaks, and the
// contact and trigger events it delivers (PhysicsWorld::Impl, second part).
#include <algorithm>
#include <map>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace zv {

using namespace physics;

// Brings the simulation up to date with the components before a step: body poses, then the
// gathered pushes, then colliders with objects of their own. Bodies come first because their
// triggers are placed from the poses set here.
void PhysicsWorld::Impl::Prepare() {
  for (auto& b : bodies) {
    if (!b->rb) continue;
    Rigidbody& body = *b->body;
    btRigidBody& rb = *b->rb;
    glm::vec3 p;
    glm::quat q;
    WorldPose(body.object(), p, q);
    // Bullet's body frame sits at the centre of mass, so the object's pose is shifted by com.
    const btTransform target = ToBt(p, q) * Shift(b->com);
    if (body.m_kinematic) {
      // A kinematic body is not moved here; Bullet fetches the target through the motion state
      // during the step.
      b->motion->target = target;
    } else {
      // An exact comparison works because the written pose was itself read back through WorldPose,
      // so an untouched transform gives the same numbers.
      if (p != b->writtenPosition || q != b->writtenRotation) {
        // Moved by its transform since the last step: the body jumps there.
        rb.setWorldTransform(target);
        // Bullet keeps a separate interpolation pose, which would otherwise stay at the old place.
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
        // Setting a velocity bypasses the linear factor, so it is applied by hand: (1, 2, 0) with
        // X frozen adds (0, 2, 0).
        rb.setLinearVelocity(rb.getLinearVelocity() +
                             ToBt(body.m_deltaVelocity) * rb.getLinearFactor());
      }
      if (body.m_deltaAngularVelocity != zero) {
        rb.setAngularVelocity(rb.getAngularVelocity() +
                              ToBt(body.m_deltaAngularVelocity) * rb.getAngularFactor());
      }
    }
    // Cleared for kinematic bodies too, so that pushes gathered meanwhile do not go off once the
    // body turns dynamic.
    body.m_force = body.m_torque = body.m_impulse = body.m_angularImpulse = glm::vec3(0.0f);
    body.m_deltaVelocity = body.m_deltaAngularVelocity = glm::vec3(0.0f);
    // Taken after the pushes but before the solver runs, so FindContacts can report the speed of
    // approach and not what is left after the impact.
    b->stepVelocity = ToGlm(rb.getLinearVelocity());
  }
  // Colliders with objects of their own: triggers ride on their bodies, static ones follow
  // their transforms when moved.
  for (auto& c : colliders) {
    if (!c->object) continue;
    if (c->owner && c->owner->rb) {
      // A kinematic body's Bullet transform still holds its previous pose at this point, so its
      // triggers follow the target.
      const btTransform& bodyPose = c->owner->body->m_kinematic ? c->owner->motion->target
                                                                : c->owner->rb->getWorldTransform();
      c->object->setWorldTransform(bodyPose * c->inBody);
      world.updateSingleAabb(c->object.get());
    } else if (!c->owner) {
      glm::vec3 p;
      glm::quat q;
      WorldPose(c->collider->object(), p, q);
      // A static collider that has not moved is left as it is, which spares it a bounding-box
      // update.
      if (p != c->placedPosition || q != c->placedRotation) {
        c->placedPosition = p;
        c->placedRotation = q;
        c->object->setWorldTransform(ToBt(p, q) * c->offset);
        world.updateSingleAabb(c->object.get());
      }
    }
  }
}

// Dividing by 1 + drag * dt slows a body without turning it round, given a drag of zero or more:
// drag 5 and dt 0.02 take 11 m/s to 10. The factors also clear motion on frozen axes. Bullet's own
// damping is set to 0 in RebuildBody, so the two do not add up.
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

// Copies the simulated poses to the transforms and remembers what was written, so that Prepare can
// tell a move made from outside from the simulation's own.
void PhysicsWorld::Impl::WriteBack() {
  writeOrder.clear();
  for (auto& b : bodies) {
    if (!Dynamic(b.get())) continue;
    // Worked out anew on each call, so a change of parent is picked up.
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
    // Undoes the shift made in Prepare. Without rotation, a centre of mass at (0, 2, 0) and com
    // (0, 0.5, 0) give the position (0, 1.5, 0).
    const glm::vec3 p = ToGlm(t.getOrigin()) - q * b->com;
    Transform& transform = b->body->transform();
    transform.SetPosition(p);
    transform.SetRotation(q);
    // Read back instead of kept from p and q: going through a parent's transform can round the
    // values, and Prepare would take the difference for a jump.
    WorldPose(b->body->object(), b->writtenPosition, b->writtenRotation);
  }
}

// Compares the reaction Bullet reported on body A with the joint's limits. A break removes the
// constraint at once but only queues the notice; the callback and the destruction wait for
// Deliver, so no user code runs inside this loop.
void PhysicsWorld::Impl::CheckBreaks() {
  for (auto& j : joints) {
    if (!j->constraint) continue;
    PhysicsJoint& joint = *j->joint;
    const btJointFeedback& fb = j->feedback;
    // From body A's centre of mass to the joint, in world axes.
    const btVector3 lever = j->constraint->getRigidBodyA().getWorldTransform().getBasis() *
                            j->constraint->getFrameOffsetA().getOrigin();
    const float force = fb.m_appliedForceBodyA.length();
    // The reported torque is about the centre of mass and includes the force times its lever. A
    // pure 10 N force on a 2 m lever at right angles reports 20 Nm, and subtracting the cross
    // product leaves 0 at the joint.
    const float torque = (fb.m_appliedTorqueBodyA - lever.cross(fb.m_appliedForceBodyA)).length();
    // The tests for zero are needed because an unloaded joint has force 0, which is not greater
    // than a limit of 0. A constraint that is switched off counts as broken too.
    const bool snaps = joint.m_breakForce <= 0.0f || joint.m_breakTorque <= 0.0f ||
                       force > joint.m_breakForce || torque > joint.m_breakTorque ||
                       !j->constraint->isEnabled();
    if (!snaps) continue;
    RemoveConstraint(*j);
    joint.m_broken = true;
    breaks.push_back(JointBreak{Ref<PhysicsJoint>(&joint), force});
  }
}

// Gathers the current contact points by collider pair, compares the pairs with those in
// `touching`, and queues exits and then entries for Deliver.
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
      // Ordering by creation id gives (7, 3) and (3, 7) the same key, so points from several
      // manifolds of one pair are merged.
      const bool swapped = c0->creationId() > c1->creationId();
      Collider* a = swapped ? c1 : c0;
      Collider* b = swapped ? c0 : c1;
      PairContact& contact = current[PairKey(a->creationId(), b->creationId())];
      contact.a = a;
      contact.b = b;
      contact.trigger = a->isTrigger() || b->isTrigger();
      // Bullet also keeps points that are a small distance apart; an entry needs at least one at
      // zero or below.
      if (pt.getDistance() <= 0.0f) contact.penetrating = true;
      // The manifold normal points from its second object towards its first.
      const glm::vec3 normal = ToGlm(pt.m_normalWorldOnB) * (swapped ? -1.0f : 1.0f);
      const glm::vec3 point =
          0.5f * (ToGlm(pt.getPositionWorldOnA()) + ToGlm(pt.getPositionWorldOnB()));
      contact.points.push_back(ContactPoint{point, normal, pt.getDistance(), a, b});
      // The normal points towards a, so the sum is the impulse a received. Friction is not part of
      // it.
      contact.impulse += normal * pt.getAppliedImpulse();
    }
  }

  // A contact begins when the shapes touch and ends only once no point is left, so a resting
  // contact that hovers around zero distance does not flicker.
  for (auto it = touching.begin(); it != touching.end();) {
    const auto found = current.find(it->first);
    // A pair whose trigger flag changed ends here and, if it still penetrates, begins again below
    // as the other kind.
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
    // A destroyed collider leaves its side null, and DeliverSide then tells neither side.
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
    // The velocity of b as seen from a: a moving at 3 m/s towards a still b gives -3 along that
    // direction. A side without a body counts as still.
    e.relativeVelocity = vb - va;
    e.impulse = contact.impulse;
    e.points = std::move(contact.points);
    events.push_back(std::move(e));
  }
  // Pair order, exits before entries of the same pair: the same from run to run.
  std::stable_sort(events.begin(), events.end(),
                   [](const PhysicsEvent& x, const PhysicsEvent& y) { return x.key < y.key; });
}

// Sends an event to one of its two sides. The event is stored from a's view, so b gets the vectors
// negated and the colliders swapped. Receivers are the collider's own object and, when it is
// another one, the object of its body.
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
  // Held as Refs because a handler may destroy an object, a component or the other collider; each
  // is checked again before use.
  std::vector<Ref<Object>> receivers{Ref<Object>(&self->object())};
  if (selfBody && &selfBody->object() != &self->object())
    receivers.emplace_back(&selfBody->object());
  for (const Ref<Object>& receiver : receivers) {
    if (!receiver || !receiver->activeInHierarchy()) continue;
    std::vector<Ref<Component>> comps;
    // Walks a copy, since a handler may add or remove components.
    for (const auto& c : receiver->components()) comps.emplace_back(c.get());
    for (const Ref<Component>& ref : comps) {
      Component* c = ref.get();
      if (!c || !c->isActiveAndEnabled()) continue;
      // Fetched again before each call: once the other collider is gone, the collision record
      // points to nothing valid and the rest of this side is skipped.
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

// Runs the user callbacks, joint breaks before contact events. Both queues are moved out before
// they are walked, so whatever a handler causes to be queued waits for a later call and does not
// change the list in use.
void PhysicsWorld::Impl::Deliver() {
  auto pendingBreaks = std::move(breaks);
  breaks.clear();
  for (const JointBreak& b : pendingBreaks) {
    PhysicsJoint* joint = b.joint.get();
    if (!joint) continue;
    if (joint->onJointBreak) joint->onJointBreak(*joint, b.force);
    // Tested again because the callback may have destroyed the joint itself.
    if (b.joint) owner.scene().Destroy(*b.joint);
  }
  auto pending = std::move(events);
  events.clear();
  for (const PhysicsEvent& e : pending) {
    DeliverSide(e, true);
    DeliverSide(e, false);
  }
}

}  // namespace zv
