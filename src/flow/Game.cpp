/*
 * Carries a run from its start to its result. Start subscribes to the two advertisement events and
 * calls Restart, which has GameManager reset the run state before the start is reported. Touches
 * enter through onClick, which leaves the press in the shared Data. At the end of a run
 * GameManager calls RecordResult first and ShowResult after it, since the screen shows what
 * RecordResult kept.
 */
#include "flow/Game.h"

#include <cmath>

#include "debug/OutTo.h"
#include "flow/GameManager.h"
#include "platform/core/Log.h"
#include "progress/Saturating.h"
#include "progress/Stats.h"
#include "run/Data.h"
#include "run/Score.h"
#include "services/ADs.h"
#include "services/Analytics.h"
#include "services/DeviceAnalytics.h"
#include "services/SoundsMan.h"
#include "services/Vibro.h"
#include "ui/UIProc.h"
#include "ui/WndGameOver.h"
#include "world/RunGhost.h"

namespace zv {

Game* Game::_instance = nullptr;

Game::Game() { _instance = this; }

Game::~Game() {
  Unsubscribe();
  // A Game constructed later has taken over the pointer, and this one must not clear it.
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

// Both OnDestroy and the destructor come here; zeroing the ids makes the second call do nothing.
void Game::Unsubscribe() {
  if (m_adShownSubscription) ADs::_AdShown.Unsubscribe(m_adShownSubscription);
  if (m_adHiddenSubscription) ADs::_AdHidden.Unsubscribe(m_adHiddenSubscription);
  m_adShownSubscription = m_adHiddenSubscription = 0;
}

void Game::AdShown(bool rewarded) {
  OutTo::Out(0, std::string("AD SHOWN: ") + (rewarded ? "True" : "False"));
  Vibro::Mute(true);
  SoundsMan::m_sfxMute = true;
  SoundsMan::m_musicMute = true;
}

void Game::AdHidden(bool rewarded) {
  OutTo::Out(0, std::string("AD HIDDEN: ") + (rewarded ? "True" : "False"));
  const Stats& stats = Stats::Instance();
  // Read from the settings rather than simply unmuted, so a player who had turned music off still
  // has it off after the video.
  Vibro::Mute(stats.muteVibro());
  SoundsMan::m_sfxMute = stats.muteSFX();
  SoundsMan::m_musicMute = stats.muteMusic();
}

void Game::Restart() {
  ++m_restarts;
  if (GameManager* manager = GameManager::Instance) {
    manager->Restart();
  } else {
    Log::Error("no run loop: the run state is not reset");
  }
  const Stats& stats = Stats::Instance();
  Analytics::SendEvent("LEVEL_START2", "level", stats.level(), "day", stats.DaysFromStart(),
                       "skill_jump", stats.firstJumpLevel(), "skill_rocket", stats.forwardLevel(),
                       "skill_cash", stats.cashLevel());
  DeviceAnalytics::SendEvent("LEVEL_START", "level", stats.level(), "distance", stats.scores());
}

void Game::onClick(bool pressed) {
  m_isPressed = pressed;
  // Lifting the finger changes m_isPressed alone; the press in Data stays set until other code,
  // such as GameManager::Restart, clears it.
  if (!pressed) return;
  if (UIProc* ui = Ui()) ui->ShowMainMenu(false);
  Data::s_isButtonPressed = true;
  if (GameManager* manager = GameManager::Instance) manager->TutorialNext();
}

void Game::OnGameOver() {
  RecordResult();
  ShowResult();
}

void Game::RecordResult() {
  Stats& stats = Stats::Instance();
  // The record, the level and the result screen's unpaid coins are one change, so a closed
  // game keeps the coins of the level it counted.
  Stats::Transaction tx;
  // Read before the new distance is stored below, or the comparison would be against this run
  // itself. Matching the record is not beating it: with a best of 120, 120 is no record and 120.5
  // is.
  const float best = stats.MaxFlyDistance();
  const float d = Data::s_distanceInAir;
  Log::Info("{} / {}", best, d);
  stats.scores(ScoreOf(d));
  // A distance that is not a number is no record and never reaches the store.
  const bool finite = std::isfinite(d);
  if (finite) stats.MaxFlyDistance(d);
  // Raised before the events below are sent, so a run that started as level 7 reports 8 in them.
  stats.level(SaturatingAdd(stats.level(), 1));
  if (finite && best < d && RunGhost::Instance) RunGhost::Instance->OnRecord(d);
  WndGameOver::KeepResult(stats.scores(), finite && best < d, d);
  Analytics::SendEvent("LEVEL_FAIL2", "level", stats.level(), "day", stats.DaysFromStart(),
                       "distance", stats.scores(), "skill_jump", stats.firstJumpLevel(),
                       "skill_rocket", stats.forwardLevel(), "skill_cash", stats.cashLevel());
  DeviceAnalytics::SendEvent("LEVEL_FAIL", "level", stats.level(), "distance", stats.scores());
}

void Game::ShowResult() {
  UIProc* ui = Ui();
  if (ui && ui->m_wndGameOver) ui->m_wndGameOver->ShowKept();
  SoundsMan::Play("4pok");
}

void Game::OnFinish() {
  if (UIProc* ui = Ui()) ui->ShowWin(Stats::Instance().level());
  SoundsMan::Play("4pok");
}

UIProc* Game::Ui() const { return m_ui ? m_ui.get() : UIProc::Instance(); }

}  // namespace zv
