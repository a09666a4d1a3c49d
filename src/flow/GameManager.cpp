#include "flow/GameManager.h"

namespace zv {

GameManager* GameManager::Instance = nullptr;

GameManager::GameManager() { Instance = this; }

GameManager::~GameManager() {
  if (Instance == this) Instance = nullptr;
}

void GameManager::CheckOfflineMoney() {
  // Offline earnings are paid by the between-runs screens; nothing is owed before they exist.
}

float GameManager::FuelFraction() const {
  return m_jetFlyForwardTime > 0.0f ? m_jetFlyForwardTimer / m_jetFlyForwardTime : 0.0f;
}

}  // namespace zv
