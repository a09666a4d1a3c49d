/*
 * Registers the newest springboard as Instance and keeps its confetti hidden.
 */
#include "player/SkateTramplin.h"

#include "platform/core/Object.h"

namespace zv {

SkateTramplin* SkateTramplin::Instance = nullptr;

SkateTramplin::SkateTramplin() { Instance = this; }

SkateTramplin::~SkateTramplin() {
  // A newer springboard may have registered since, and its entry must survive.
  if (Instance == this) Instance = nullptr;
}

void SkateTramplin::Awake() {
  if (m_confetti) m_confetti->SetActive(false);
}

void SkateTramplin::EnableFX() {
  if (m_confetti) m_confetti->SetActive(false);
}

}  // namespace zv
