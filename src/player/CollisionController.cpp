/*
 * Passes the physics contacts of its object on to the rider, who gets the other object, whether
 * the contact began or ended, this object, and a label telling triggers from solid colliders.
 * Without a rider, nothing is passed on. A solid contact that begins on the ground also raises
 * dust, even when there is no rider.
 */
#include "player/CollisionController.h"

#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "player/PlayerController.h"
#include "run/Data.h"
#include "world/AssetsContainer.h"
#include "world/LevelController.h"

namespace zv {

void CollisionController::OnTriggerEnter(Collider& other) {
  if (PlayerController* rider = PlayerController::Instance) {
    rider->GetCollide(other.object(), true, object(), "TRIGGER");
  }
}

void CollisionController::OnTriggerExit(Collider& other) {
  if (PlayerController* rider = PlayerController::Instance) {
    rider->GetCollide(other.object(), false, object(), "TRIGGER");
  }
}

void CollisionController::OnCollisionEnter(const Collision& collision) {
  if (!collision.object) return;
  if (PlayerController* rider = PlayerController::Instance) {
    rider->GetCollide(*collision.object, true, object(), "COLLIDER");
  }
  // The rider has been told by now, so a game over set during that call already stops the dust.
  if (!collision.object->CompareTag("Ground") || Data::s_isGameOver) return;
  const AssetsContainer* assets = AssetsContainer::Instance;
  Object* root = LevelController::Instance ? LevelController::Instance->m_game.get() : nullptr;
  if (!assets || !assets->m_fx.dropSmoke || !root) return;
  // Each contact point gets its own puff, so a landing with three contacts makes three, each
  // destroyed after kDustLifetime.
  for (const ContactPoint& point : collision.contacts) {
    Object& dust = scene().Instantiate(*assets->m_fx.dropSmoke, root, point.point,
                                       glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    scene().Destroy(dust, kDustLifetime);
  }
}

void CollisionController::OnCollisionExit(const Collision& collision) {
  if (!collision.object) return;
  if (PlayerController* rider = PlayerController::Instance) {
    rider->GetCollide(*collision.object, false, object(), "COLLIDER");
  }
}

}  // namespace zv
