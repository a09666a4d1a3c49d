/*
 * Holds a prop's animation at speed 0 until StartSkate switches off its box and schedules Anim,
 * which restores the speed and plays the state.
 */
#include "player/SkateController.h"

#include "flow/GameManager.h"
#include "platform/core/Object.h"
#include "platform/physics/BoxCollider.h"

namespace zv {

void SkateController::Awake() {
  if (m_skateAnimatior) m_skateAnimatior->speed = 0.0f;
  const GameManager* game = GameManager::Instance;
  if (game && game->m_isDevMode && m_boxMesh) m_boxMesh->SetActive(true);
}

void SkateController::OnTriggerEnter(Collider& other) {
  // The rider is recognised ("Player") but the prop waits for StartSkate.
  (void)other;
}

void SkateController::StartSkate() {
  m_isStarted = true;
  if (auto* box = object().GetComponent<BoxCollider>()) box->SetEnabled(false);
  Invoke(&SkateController::Anim, 0.0);
}

void SkateController::Anim() {
  // Set here as well, so the flag also holds when Anim is called directly.
  m_isStarted = true;
  if (!m_skateAnimatior) return;
  m_skateAnimatior->speed = 1.0f;
  m_skateAnimatior->Play("Skate", 0.0f);
}

}  // namespace zv
