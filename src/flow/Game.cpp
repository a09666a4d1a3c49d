#include "flow/Game.h"

#include "flow/Data.h"
#include "flow/GameManager.h"

namespace zv {

Game* Game::_instance = nullptr;

Game::Game() { _instance = this; }

Game::~Game() {
  if (_instance == this) _instance = nullptr;
}

void Game::Restart() {
  ++m_restarts;
  Data::s_playerPosition = glm::vec3(0.0f);
  Data::s_firstJumpFactor = 0.0f;
  Data::s_discanceInAir = -1.0f;
  Data::s_isGameOver = false;
  Data::s_isGrounded = false;
  // Every run starts with a full tank.
  if (GameManager* gm = GameManager::Instance) gm->m_jetFlyForwardTimer = gm->m_jetFlyForwardTime;
}

void Game::onClick(bool pressed) {
  m_isPressed = pressed;
  if (pressed) Data::s_isButtonPressed = true;
}

}  // namespace zv
