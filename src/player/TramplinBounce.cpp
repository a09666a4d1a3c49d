/*
 * Narrows a collision down to the board and a ragdoll body still in flight, then lifts the pelvis
 * and the limbs in one go, so that no limb is launched alone against the rest.
 */
#include "player/TramplinBounce.h"

#include <algorithm>

#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "player/PlayerController.h"
#include "run/Data.h"

namespace zv {

void TramplinBounce::OnCollisionEnter(const Collision& collision) {
  PlayerController* rider = PlayerController::Instance;
  // A rider already down on the ground slides on as over any jumper.
  if (!rider || !collision.rigidbody || rider->m_isOnBike || Data::s_isGrounded) return;
  const auto isRagdoll = [&](const Rigidbody* body) {
    if (body == rider->m_ragdollPelvis.get()) return true;
    return std::any_of(rider->_flyCharacterElements.begin(), rider->_flyCharacterElements.end(),
                       [&](const Ref<Rigidbody>& limb) { return limb.get() == body; });
  };
  if (!isRagdoll(collision.rigidbody)) return;
  const auto bounce = [&](Rigidbody* body) {
    if (!body || body->isKinematic()) return;
    glm::vec3 v = body->velocity();
    // Both speeds are floors, not additions: with the default 9, a body falling at -12 leaves at 9
    // and one already rising at 11 keeps 11.
    v.y = std::max(v.y, m_bounceSpeed);
    v.z = std::max(v.z, m_forwardSpeed);
    body->SetVelocity(v);
  };
  bounce(rider->m_ragdollPelvis.get());
  for (const Ref<Rigidbody>& limb : rider->_flyCharacterElements) bounce(limb.get());
}

}  // namespace zv
