#include "flow/Game.h"

#include "flow/Data.h"
#include "flow/GameManager.h"
#include "progress/Stats.h"
#include "services/ADs.h"
#include "services/SoundsMan.h"
#include "services/Vibro.h"
#include "ui/OutTo.h"

namespace zv {

Game* Game::_instance = nullptr;

Game::Game() { _instance = this; }

Game::~Game() {
  Unsubscribe();
  if (_instance == this) _instance = nullptr;
}

void Game::Start() {
  Ref<Game> self(this);
  m_adShownSubscription = ADs::_AdShown.Subscribe([self](bool rewarded) {
    if (Game* g = self.get()) g->AdShown(rewarded);
  });
  m_adHiddenSubscription = ADs::_AdHidden.Subscribe([self](bool rewarded) {
    if (Game* g = self.get()) g->AdHidden(rewarded);
  });
  Restart();
}

void Game::OnDestroy() { Unsubscribe(); }

void Game::Unsubscribe() {
  if (m_adShownSubscription) ADs::_AdShown.Unsubscribe(m_adShownSubscription);
  if (m_adHiddenSubscription) ADs::_AdHidden.Unsubscribe(m_adHiddenSubscription);
  m_adShownSubscription = m_adHiddenSubscription = 0;
}

void Game::AdShown(bool rewarded) {
  OutTo::Out(0, std::string("AD SHOWN: ") + (rewarded ? "True" : "False"));
  Vibro::Mute(true);
  SoundsMan::m_sfxMute = true;
}

void Game::AdHidden(bool rewarded) {
  OutTo::Out(0, std::string("AD HIDDEN: ") + (rewarded ? "True" : "False"));
  const Stats& stats = Stats::Instance();
  Vibro::Mute(stats.muteVibro());
  SoundsMan::m_sfxMute = stats.muteSFX();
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
