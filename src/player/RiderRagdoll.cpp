/*
 * Applies changes to the rider's physics bodies through the references the controller holds,
 * skipping parts that are absent. SetKinematic swaps simulation between the rider body and the
 * ragdoll, and Release uses it to hand over to the ragdoll. SetDrag, SetVelocity and DampLanding
 * work on the limb list, the latter two on the pelvis as well. DestroyRiderBody ends the rider
 * body's part, after which SetKinematic passes over it.
 */
#include "player/RiderRagdoll.h"

#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/SphereCollider.h"
#include "player/PlayerController.h"

namespace zv {

void RiderRagdoll::SetKinematic(bool isKinematic) {
  auto set = [isKinematic](Rigidbody* body) {
    if (!body) return;
    body->SetKinematic(isKinematic);
    // Gravity follows the kinematic flag, so a body made dynamic starts to fall.
    body->SetUseGravity(!isKinematic);
  };
  if (m_rider.m_ragdollPelvis) {
    for (Rigidbody* body :
         m_rider.m_ragdollPelvis->object().GetComponentsInChildren<Rigidbody>(true)) {
      // The parachute rides on the pelvis but keeps its own state until it opens.
      if (body != m_rider.m_parachuteRigidbody.get()) set(body);
    }
  }
  set(m_rider.m_jetPack.get());
  if (m_rider.m_bike) set(m_rider.m_bike->GetComponent<Rigidbody>());
  if (Rigidbody* rider = m_rider.m_PlayerRigidbody.get()) {
    // Inverted on purpose: while the ragdoll is held still the rider body simulates, and the other
    // way round.
    rider->SetKinematic(!isKinematic);
    rider->SetUseGravity(isKinematic);
  }
}

void RiderRagdoll::EnableColliders(bool isEnable) {
  if (!m_rider.m_ragdollPelvis) return;
  for (Collider* c : m_rider.m_ragdollPelvis->object().GetComponentsInChildren<Collider>(true)) {
    // Colliders of other shapes keep their state.
    if (dynamic_cast<BoxCollider*>(c) || dynamic_cast<SphereCollider*>(c) ||
        dynamic_cast<CapsuleCollider*>(c)) {
      c->SetEnabled(isEnable);
    }
  }
}

void RiderRagdoll::LockHead(bool isLocked) {
  if (!m_rider.m_flyHeadObj) return;
  auto* joint = m_rider.m_flyHeadObj->GetComponent<ConfigurableJoint>();
  if (!joint) return;
  // Limited hands the head back to the limits set on the joint itself.
  const JointMotion m = isLocked ? JointMotion::Locked : JointMotion::Limited;
  joint->SetAngularXMotion(m);
  joint->SetAngularYMotion(m);
  joint->SetAngularZMotion(m);
}

void RiderRagdoll::SetDrag(float drag, float angularDrag) {
  for (const Ref<Rigidbody>& e : m_rider._flyCharacterElements) {
    if (!e) continue;
    e->SetDrag(drag);
    e->SetAngularDrag(angularDrag);
  }
}

// Giving pelvis and limbs one velocity keeps the joints from being pulled apart by a difference in
// speed.
void RiderRagdoll::SetVelocity(const glm::vec3& velocity) {
  if (m_rider.m_ragdollPelvis) m_rider.m_ragdollPelvis->SetVelocity(velocity);
  for (const Ref<Rigidbody>& e : m_rider._flyCharacterElements) {
    if (e) e->SetVelocity(velocity);
  }
}

void RiderRagdoll::Release() {
  if (m_rider.m_flyCharacter) {
    // The box goes off before the limbs turn dynamic, so they don't start out colliding with it.
    if (auto* box = m_rider.m_flyCharacter->GetComponent<BoxCollider>()) box->SetEnabled(false);
  }
  SetKinematic(false);
}

void RiderRagdoll::DampLanding(float factor, float speedFactor) {
  if (!m_rider.m_ragdollPelvis) return;
  // Read before the pelvis is slowed, since the limbs blend toward this undamped velocity.
  const glm::vec3 v = m_rider.m_ragdollPelvis->velocity();
  m_rider.m_ragdollPelvis->SetVelocity(v * speedFactor);
  // Capped at 0.9, so a limb keeps at least a tenth of its own motion. With factor 0.5, k is 0.45:
  // a pelvis at 100, a limb at 50 and speedFactor 0.8 give (45 + 27.5) * 0.8 = 58.
  const float k = 0.9f * glm::clamp(factor, 0.0f, 1.0f);
  for (const Ref<Rigidbody>& e : m_rider._flyCharacterElements) {
    if (!e) continue;
    const glm::vec3 u = e->velocity();
    e->SetVelocity((k * v + (1.0f - k) * u) * speedFactor);
  }
}

void RiderRagdoll::DestroyRiderBody() {
  Rigidbody* body = m_rider.m_PlayerRigidbody.get();
  if (!body) return;
  std::vector<Collider*> colliders;
  // Takes the colliders on the body's own object, not those on its children.
  for (const auto& c : body->object().components()) {
    if (auto* collider = dynamic_cast<Collider*>(c.get()); collider && collider->alive()) {
      colliders.push_back(collider);
    }
  }
  for (Collider* c : colliders) c->SetEnabled(false);
  m_rider.scene().Destroy(*body);
  // Cleared at once so that later calls, including a second one here, find no rider body.
  m_rider.m_PlayerRigidbody.reset();
}

}  // namespace zv
