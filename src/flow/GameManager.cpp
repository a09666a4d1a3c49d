#include "flow/GameManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include <fmt/format.h>

#include "debug/OutTo.h"
#include "flow/Game.h"
#include "platform/core/Device.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Platform.h"
#include "platform/core/Scene.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/WorldBend.h"
#include "platform/services/TrustedClock.h"
#include "platform/ui/Localizer.h"
#include "player/PlayerController.h"
#include "progress/Saturating.h"
#include "progress/Stats.h"
#include "run/Data.h"
#include "services/SoundsMan.h"
#include "shop/HatMenu.h"
#include "ui/GameUI.h"
#include "ui/UIProc.h"
#include "ui/WndGameOver.h"
#include "ui/WndMainMenu.h"
#include "ui/WndOfflineMoney.h"
#include "world/AssetsContainer.h"
#include "world/CameraController.h"
#include "world/ChestController.h"
#include "world/LevelController.h"
#include "world/MapController.h"

namespace zv {

namespace {
/// A rider moving forward this slowly (m/s, inclusive) on the ground has come to rest.
constexpr float kRestSpeed = 0.25f;
/// A record's result screen waits this long, in seconds, so the chest can play.
constexpr double kRecordGameOverDelay = 2.0;
/// The chest stands this far ahead of the rider's pelvis along the track.
constexpr float kChestAhead = 4.0f;
/// The start-up gift paid from the second day on.
constexpr int kStartGiftDiamonds = 200;
/// A development build on a device starts with these balances when they are empty.
constexpr int kDevCoins = 10'000'000;
constexpr int kDevDiamonds = 10'000;
/// The offline check runs on a resume only this long (unscaled seconds) after the start.
constexpr double kResumeCheckAfter = 10.0;
/// The time the player last left the game, as regional date-and-time text.
constexpr const char* kLastSessionKey = "lastSession";
/// Offline coins below this are not worth a window.
constexpr int kMinOfflinePayout = 2;

WndMainMenu* MainMenu() {
  UIProc* ui = UIProc::Instance();
  return ui ? ui->m_mainMenu.get() : nullptr;
}

bool DevelopmentBuild() {
  const Device* device = Platform::Services().device;
  return device && device->developmentBuild;
}

std::string TimerText(float seconds) { return fmt::format("{}", seconds); }

/// The level root of this run, or null (with a log line naming `what`) when there is none.
Object* LevelRoot(const char* what) {
  Object* root = LevelController::Instance ? LevelController::Instance->m_game.get() : nullptr;
  if (!root) Log::Error("no level root: the {} is not placed", what);
  return root;
}
}  // namespace

GameManager* GameManager::Instance = nullptr;

GameManager::GameManager() { Instance = this; }

GameManager::~GameManager() {
  if (Instance == this) Instance = nullptr;
}

void GameManager::Awake() {
  m_isTutorial = Stats::Instance().IsTutorialPassed() < m_tutorialAtStart;
}

void GameManager::Start() {
  Stats& stats = Stats::Instance();
  if (DevelopmentBuild()) {
    if (stats.coins() == 0) stats.coins(kDevCoins);
    if (stats.Diamonds() == 0) stats.Diamonds(kDevDiamonds);
  }
  m_tutorialState = 0;
  OutTo::Out(2, TimerText(stats.GetTimer(hatTimerName)));
  if (!stats.HasTimer(hatTimerName)) {
    stats.SetTimer(hatTimerName, stats.GetDesignerInt(Designer::HatsIntervalStart));
  }
  if (stats.DaysBetweenStart() >= 1) {
    if (UIProc* ui = UIProc::Instance())
      ui->ShowMessage(Localizer::TrFormat("+ {0} DIAMONDS", {std::to_string(kStartGiftDiamonds)}));
    stats.Diamonds(SaturatingAdd(stats.Diamonds(), kStartGiftDiamonds));
    if (WndMainMenu* menu = MainMenu()) menu->UpdateData(false);
  }
}

void GameManager::Restart() {
  Stats& stats = Stats::Instance();
  OutTo::Out(2, TimerText(stats.GetTimer(hatTimerName)));
  reward_btn_delay = stats.GetRemoteInt(RemoteKey(Designer::RewardBtnDelay), reward_btn_delay);
  _firstJumpDistancedStepPrice =
      stats.GetRemoteInt(RemoteKey(Designer::UpgradePriceJump), _firstJumpDistancedStepPrice);
  _forwardVelocityStepPrice =
      stats.GetRemoteInt(RemoteKey(Designer::UpgradePriceRocket), _forwardVelocityStepPrice);
  _cashStepPrice = stats.GetRemoteInt(RemoteKey(Designer::UpgradePriceOffline), _cashStepPrice);
  // The first level's prices too, so that the first purchase can come within the first runs.
  _firstJumpDistanceStartPrice =
      stats.GetRemoteInt(RemoteKey(Designer::UpgradeStartPriceJump), _firstJumpDistanceStartPrice);
  _forwardVelocityStartPrice =
      stats.GetRemoteInt(RemoteKey(Designer::UpgradeStartPriceRocket), _forwardVelocityStartPrice);
  _cashStartPrice =
      stats.GetRemoteInt(RemoteKey(Designer::UpgradeStartPriceOffline), _cashStartPrice);
  _parachuteStartPrice =
      stats.GetRemoteInt(RemoteKey(Designer::UpgradeStartPriceParachute), _parachuteStartPrice);
  m_frame = 0;
  Log::Info("RESTART");
  // A record's result screen still to open belongs to the run that is being thrown away, and
  // so does the unpaid result kept for it.
  CancelInvoke(&GameManager::OpenResult);
  if (m_resultDue) {
    m_resultDue = false;
    WndGameOver::GiveUpKept();
  }
  m_runSeconds = 0.0f;
  m_stillSeconds = 0.0f;

  Data::s_isGameOver = false;
  Data::s_playerPosition = glm::vec3(0.0f);
  Data::s_firstJumpFactor = 0.0f;
  Data::s_distanceInAir = -1.0f;
  // A tap belongs to the run it was given in: self-play's last press of a run cut short in the
  // air would otherwise start the next ride under the menu.
  Data::s_isButtonPressed = false;

  if (LevelController::Instance) {
    LevelController::Instance->GenerateLevel();
  } else {
    Log::Error("no level controller: the run starts without a level");
  }
  if (MapController::Instance) MapController::Instance->ResetMap();
  if (CameraController::Instance) CameraController::Instance->ResetCam();

  m_tutorialState = 0;
  m_isTutorialOpen = false;
  m_isCanParachute = false;
  m_isTutorial = m_isAutoPlay ? false : stats.IsTutorialPassed() < m_tutorialAtStart;
  if (!m_isTutorial) {
    if (WndMainMenu* menu = MainMenu()) menu->ShowUpgradeButtons(true);
  }
}

void GameManager::FixedUpdate() {
  if (m_isLowFPS && DevelopmentBuild()) ++m_frame;
  if (!Data::s_isGameOver) ShowTutorialHints();
  MeasureRun();
  m_fuelBarFactor = FuelFraction();
  // The horizon curves down from a little ahead of the rider.
  WorldBend& bend = WorldBend::Current();
  bend.SetVerticalOffset(m_curveOffset + Data::s_playerPosition.z);
  bend.SetVerticalSize(-m_curveFactor);
}

void GameManager::ShowTutorialHints() {
  GameUI* display = UIProc::InRunDisplay();
  if (Data::s_firstJumpFactor == 1.0f && m_tutorialState == 0 && m_isTutorial) {
    if (display) display->ShowButtonNext(1, true);
    m_isTutorialOpen = true;
    // The world stands still until the tap that answers the hint.
    scene().time().timeScale = 0.0;
  }
  if (m_tutorialState == 2 && !m_isTutorialOpen && m_isTutorial) {
    if (display) display->ShowButtonNext(2, true);
    m_isTutorialOpen = true;
  }
}

void GameManager::MeasureRun() {
  const PlayerController* rider = PlayerController::Instance;
  if (!rider || rider->m_isWaiting) return;
  if (!Data::s_isGameOver) {
    Data::s_distanceInAir = Data::s_playerPosition.z - Data::s_jumpLinePositionZ;
    // Whatever the settings and the save say, a run ends: one that never comes to rest stops
    // where it is.
    m_runSeconds += time().fixedDeltaTime();
    if (m_runSeconds > kMaxRunSeconds) {
      Log::Warn("the run has lasted {} s without coming to rest; it ends at {} m", kMaxRunSeconds,
                Data::s_distanceInAir);
      RunEnd();
      return;
    }
  }
  // The pelvis is the rider's body; a rig without one is read through what it last published.
  const Rigidbody* pelvis = rider->m_ragdollPelvis.get();
  const float forwardSpeed = pelvis ? pelvis->velocity().z : Data::s_velocity.z;
  if (forwardSpeed <= kRestSpeed && Data::s_distanceInAir > m_saveDistance && !Data::s_isGameOver &&
      Data::s_isGrounded) {
    RunEnd();
  }
  // A rider that has come to rest on something that is not the ground (an obstacle's top) ends
  // the run too, once it has lain still a while.
  const float speed = pelvis ? glm::length(pelvis->velocity()) : glm::length(Data::s_velocity);
  m_stillSeconds = speed <= kRestSpeed && Data::s_distanceInAir > m_saveDistance
                       ? m_stillSeconds + time().fixedDeltaTime()
                       : 0.0f;
  if (m_stillSeconds > kStillRunEndSeconds && !Data::s_isGameOver) {
    Log::Info("the rider lies still off the ground at {} m; the run ends", Data::s_distanceInAir);
    RunEnd();
  }
  if (rider->m_isCrashed && !Data::s_isGameOver) GameOver();
}

void GameManager::RunEnd() {
  Stats& stats = Stats::Instance();
  const float d = Data::s_distanceInAir;
  if (!(d > stats.MaxFlyDistance())) {
    GameOver();
    Data::s_isGameOver = true;
    return;
  }
  SoundsMan::Play("record_fx_flash");
  m_hatsInterval = stats.GetRemoteInt(RemoteKey(Designer::HatsInterval), m_hatsInterval);
  const AssetsContainer* assets = AssetsContainer::Instance;
  if (assets && assets->m_fx.confetti) {
    if (Object* root = LevelRoot("record confetti")) {
      const PlayerController* rider = PlayerController::Instance;
      const Rigidbody* pelvis = rider ? rider->m_ragdollPelvis.get() : nullptr;
      const glm::vec3 at = pelvis ? pelvis->position() : Data::s_playerPosition;
      scene().Instantiate(*assets->m_fx.confetti, root, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
  } else {
    Log::Error("no confetti effect in the catalogue: the record plays without it");
  }
  {
    // The record's prize, the record, the level and the unpaid result are one change: a game
    // closed while the chest plays keeps all of them or none. Only the screen waits.
    Stats::Transaction tx;
    const int opened = stats.HatSkinsOpened();
    const int hats = assets ? static_cast<int>(assets->m_hatSkins.size()) : 0;
    // A timer that reads exactly 0 has not run out.
    if (opened >= 1 && opened < hats && stats.GetTimer(hatTimerName) < 0.0f) {
      stats.SetTimer(hatTimerName, m_hatsInterval);
      if (HatMenu::Instance) HatMenu::Instance->UnlockNewHat();
      SpawnChest(0, false, 0);
      Log::Info("NEW SKIN");
    } else {
      GetDiamondsOnFinish();
    }
    FinishRun();
  }
  m_resultDue = true;
  Invoke(&GameManager::OpenResult, kRecordGameOverDelay);
  Data::s_isGameOver = true;
}

void GameManager::GameOver() {
  FinishRun();
  OpenResult();
}

void GameManager::FinishRun() {
  m_tutorialState = 0;
  Data::s_isGameOver = true;
  m_isTutorial = false;
  m_isTutorialOpen = false;
  if (Game* game = Game::Instance()) game->RecordResult();
}

void GameManager::OpenResult() {
  m_resultDue = false;
  if (Game* game = Game::Instance()) game->ShowResult();
  if (GameUI* display = UIProc::InRunDisplay()) {
    display->ShowFuelBar(false);
    display->ShowButtonNext(2, false);
  }
  Log::Info("GAMOVER");
}

void GameManager::TutorialNext() {
  GameUI* display = UIProc::InRunDisplay();
  if (m_tutorialState == 0) {
    if (!m_isTutorialOpen) return;
    m_tutorialState = 1;
    if (display) {
      display->onClickNextTutorial(1);
    } else {
      scene().time().timeScale = 1.0;
    }
    m_isTutorialOpen = false;
    Stats& stats = Stats::Instance();
    stats.IsTutorialPassed(stats.IsTutorialPassed() + 1);
  }
  if (m_tutorialState == 2 && m_isTutorialOpen) {
    m_tutorialState = 3;
    if (display) display->onClickNextTutorial(2);
    m_isTutorial = false;
    m_isTutorialOpen = false;
  }
}

void GameManager::GetUpgrade() {
  const Stats& stats = Stats::Instance();
  const float bJ = stats.GetDesignerFloat(Designer::UpgradeCoeffBaseJump);
  const float bR = stats.GetDesignerFloat(Designer::UpgradeCoeffBaseRocket);
  const float cJ = stats.GetDesignerFloat(Designer::UpgradeCoeffJump);
  const float cR = stats.GetDesignerFloat(Designer::UpgradeCoeffRocket);
  const float tbJ = stats.GetDesignerFloat(Designer::UpgradeCoeffTimeBaseJump);
  const float tbR = stats.GetDesignerFloat(Designer::UpgradeCoeffTimeBaseRocket);
  const float tJ = stats.GetDesignerFloat(Designer::UpgradeCoeffTimeJump);
  const float tR = stats.GetDesignerFloat(Designer::UpgradeCoeffTimeRocket);
  const float pT = stats.GetRemoteFloat(RemoteKey(Designer::ParachuteFlyTime), m_baseParachuteTime);
  const float pU =
      stats.GetRemoteFloat(RemoteKey(Designer::ParachuteFlyTimeUpgrade), m_upgradeParachuteTime);
  const float pD =
      stats.GetRemoteFloat(RemoteKey(Designer::ParachuteUnlockDistance), m_parachuteEnableDistance);

  // Levels beyond what a player can buy (a damaged save) fly as the highest that flies sanely.
  const auto steps = [](int level) {
    return static_cast<float>(std::clamp(level, 1, kMaxFlightLevel) - 1);
  };
  const float stepsJ = steps(stats.firstJumpLevel());
  const float stepsR = steps(stats.forwardLevel());
  const float stepsP = steps(stats.parachuteLevel());

  m_parachuteEnableDistance = pD;
  m_jetFlyUpVector = bJ * m_baseJetFlyUpVector + cJ * stepsJ * m_upgradeFlyUpVector;
  m_jetFlyUpTime = tbJ * m_baseJetFlyUpTime + tJ * m_upgradeFlyUpTime * stepsJ;
  m_jetFlyForwardVector =
      bR * m_baseJetFlyForwardVector + cR * stepsR * m_upgradeJetFlyForwardVector;
  m_jetFlyForwardTime = tbR * m_baseJetFlyForwardTime + tR * m_upgradeJetFlyForwardTime * stepsR;
  m_jetFlyForwardTimer = m_jetFlyForwardTime;
  m_parachuteFlyTime = pT + pU * stepsP;
  m_isCanParachute = false;
}

void GameManager::UseJetPackFuel(float time) {
  if (m_jetFlyForwardTimer > 0.0f)
    m_jetFlyForwardTimer = std::max(0.0f, m_jetFlyForwardTimer - time);
}

void GameManager::GetDiamondsOnFinish() {
  Stats& stats = Stats::Instance();
  int d = stats.GetDesignerInt(Designer::JewelsPerDay);
  if (stats.GetTimer("diamonds_x2") > 0.0f) d *= 2;
  GetExtraDiamonds(d, d);
  Log::Info("NEW DIAMOND");
}

void GameManager::GetExtraDiamonds(int addDiamonds, int showDiamonds) {
  Stats& stats = Stats::Instance();
  stats.Diamonds(SaturatingAdd(stats.Diamonds(), addDiamonds));
  SpawnChest(showDiamonds, true, addDiamonds);
}

void GameManager::SpawnChest(int diamonds, bool isShowDiamants, int txtDiamonds) {
  const AssetsContainer* assets = AssetsContainer::Instance;
  if (!assets || !assets->m_chest) {
    Log::Error("no chest in the catalogue: the reward is paid without its show");
    return;
  }
  Object* root = LevelRoot("reward chest");
  if (!root) return;
  Object& chest = scene().Instantiate(*assets->m_chest, root,
                                      {0.0f, 0.0f, Data::s_playerPosition.z + kChestAhead},
                                      glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  auto* show = chest.GetComponent<ChestController>();
  if (!show) {
    Log::Error("the reward chest has no show: the reward is paid without it");
    return;
  }
  if (isShowDiamants) {
    GameUI* display = UIProc::InRunDisplay();
    show->ShowDiamond(diamonds, display ? display->m_diamonds.get() : nullptr, txtDiamonds);
  } else {
    show->ShowHat(Stats::Instance().HatSkin());
  }
}

int GameManager::UpgradePrice(int startPrice, int stepPrice, int level) {
  const std::int64_t steps = std::max(level, 1) - std::int64_t{1};
  const std::int64_t price = std::int64_t{startPrice} + std::int64_t{stepPrice} * steps;
  return ClampToInt(price);
}

void GameManager::UpdatePrices() {
  const Stats& stats = Stats::Instance();
  m_firstJumpDistancePrice = UpgradePrice(_firstJumpDistanceStartPrice,
                                          _firstJumpDistancedStepPrice, stats.firstJumpLevel());
  m_forwardVelocityPrice =
      UpgradePrice(_forwardVelocityStartPrice, _forwardVelocityStepPrice, stats.forwardLevel());
  m_cashPrice = UpgradePrice(_cashStartPrice, _cashStepPrice, stats.cashLevel());
  m_parachutePrice =
      UpgradePrice(_parachuteStartPrice, _parachuteStepPrice, stats.parachuteLevel());
}

int GameManager::OfflineMoney(float seconds, int cashLevel) {
  // NaN fails this test too: a time away that cannot be measured earns nothing.
  if (!(seconds > static_cast<float>(m_minWaitTime))) return 0;
  const std::int64_t extraLevels = std::int64_t{cashLevel} - 1;
  m_moneyPerMinute =
      m_baseMoneyPerMinute + m_upgradeMoneyPerMinute * static_cast<float>(extraLevels);
  m_maxMoneyPerOneTime = ClampToInt(std::int64_t{m_baseMaxMoneyPerOneTime} +
                                    std::int64_t{m_upgradeMaxMoneyPerOneTime} * extraLevels);
  const float money =
      std::trunc((seconds - static_cast<float>(m_minWaitTime)) * m_moneyPerMinute / 60.0f);
  if (!(money >= 0.0f)) return 0;
  // Compared as floats first: a long absence may earn more than an int holds.
  if (money >= static_cast<float>(m_maxMoneyPerOneTime)) return m_maxMoneyPerOneTime;
  return static_cast<int>(money);
}

bool GameManager::CheckOfflineMoney() {
  Stats& stats = Stats::Instance();
  // The time paid for and the offer that pays it are one change: a closed game loses neither.
  Stats::Transaction tx;
  // An offer the last session left unpaid comes back, with whatever has been earned since.
  const std::int64_t pending = stats.HasParam(WndOfflineMoney::kPendingKey)
                                   ? std::max(0, stats.GetParamInt(WndOfflineMoney::kPendingKey, 0))
                                   : 0;
  int money = 0;
  // Nothing is paid on the very first start, nor for a text that cannot be read back (after a
  // change of the device's region, say): the clock simply restarts below.
  if (stats.HasParam(kLastSessionKey)) {
    const std::string text = stats.GetParamStr(kLastSessionKey, "");
    DateTime left;
    if (!DateTime::ParseRegional(text, left)) {
      Log::Warn(
          "offline earnings: \"{}\" holds '{}', not a date-time; nothing is paid and the "
          "time is written anew",
          kLastSessionKey, text.substr(0, 40));
    } else {
      // Measured from the latest time seen: a device clock set back does not move the base back
      // with it, so moving it forward again pays nothing twice.
      const DateTime latest = Platform::Clock().LatestBeforeLaunch();
      if (left < latest) left = latest;
      const float seconds = static_cast<float>(stats.TimeNow().SecondsSince(left));
      money = OfflineMoney(seconds, stats.cashLevel());
      if (money >= kMinOfflinePayout) Log::Info("sec offline = {} / Money = {}", seconds, money);
      if (money < kMinOfflinePayout) money = 0;
    }
  }
  bool opened = false;
  const int offer =
      static_cast<int>(std::min<std::int64_t>(pending + money, std::numeric_limits<int>::max()));
  if (offer > 0) {
    if (UIProc* ui = UIProc::Instance()) {
      ui->OnOfflineMoney(offer);
      opened = true;
    } else {
      Log::Error("no window manager: {} offline coins are not offered", offer);
    }
  }
  SaveLastSession();
  return opened;
}

float GameManager::FuelFraction() const {
  return m_jetFlyForwardTime > 0.0f ? m_jetFlyForwardTimer / m_jetFlyForwardTime : 0.0f;
}

void GameManager::OnApplicationPause(bool paused) {
  if (paused) {
    SaveLastSession();
  } else if (time().unscaledTime > kResumeCheckAfter) {
    // A result on screen is paid before the time away is offered.
    if (UIProc* ui = UIProc::Instance()) {
      ui->CheckOfflineMoney();
    } else {
      CheckOfflineMoney();
    }
  }
}

void GameManager::OnApplicationQuit() { SaveLastSession(); }

void GameManager::SaveLastSession() {
  Stats& stats = Stats::Instance();
  stats.SetParam(kLastSessionKey, stats.TimeNow().ToRegionalString());
}

}  // namespace zv
