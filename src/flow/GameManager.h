#pragma once

#include <string>

#include <glm/glm.hpp>

#include "flow/FlightTuning.h"
#include "platform/core/Component.h"
#include "progress/DesignerValues.h"

namespace zv {

/// The run loop: measures the distance flown on every physics step, ends runs, rewards records
/// with a hat chest or diamonds, drives the two-step tutorial, restarts runs, and turns the four
/// upgrade levels into the flight values, fuel and prices of a run. Its designer values are the
/// flight tuning it derives from.
class GameManager : public Component, public FlightTuning {
 public:
  static GameManager* Instance;

  // Run loop.
  /// Shows the skate trigger boxes.
  bool m_isDevMode = false;
  /// In a development build, makes m_frame count physics steps.
  bool m_isLowFPS = false;
  /// The rider plays itself; the tutorial is skipped.
  bool m_isAutoPlay = false;
  /// World bend: metres ahead of the rider where the bend starts, and its strength.
  float m_curveOffset = 25.0f;
  float m_curveFactor = 0.4f;
  /// The tutorial shows while the stored tutorial count is below this.
  int m_tutorialAtStart = 2;
  /// The current run shows the tutorial.
  bool m_isTutorial = false;
  /// 0 before launch, 1 launched, 2 second hint pending, 3 finished for this run.
  int m_tutorialState = 0;
  /// A tutorial hint is on screen and waits for a tap.
  bool m_isTutorialOpen = false;
  /// A landing ends the run only beyond this distance, in metres.
  float m_saveDistance = 1.0f;
  /// Game seconds of the run since the ride began; a run this long ends where it is.
  float m_runSeconds = 0.0f;
  static constexpr float kMaxRunSeconds = 120.0f;
  /// Game seconds the rider has lain still beyond the jump line; this long ends the run.
  float m_stillSeconds = 0.0f;
  static constexpr float kStillRunEndSeconds = 1.5f;
  /// Upgrade levels above this fly as this one.
  static constexpr int kMaxFlightLevel = 200;
  /// Development step counter; only written into log lines.
  int m_frame = 0;
  /// Fuel left as a fraction of the full tank, refreshed every physics step.
  float m_fuelBarFactor = 0.0f;
  /// Seconds between rewarded upgrades; refreshed from the remote settings at each restart.
  int reward_btn_delay = BuiltInInt(Designer::RewardBtnDelay);
  /// The store timer that paces hat unlocks.
  std::string hatTimerName = "hatTimer";
  /// Seconds between hat unlocks; refreshed from the remote settings at each new record.
  int m_hatsInterval = BuiltInInt(Designer::HatsInterval);

  /// Best distance needed before the parachute upgrade can be bought, in metres.
  float m_parachuteEnableDistance = BuiltInFloat(Designer::ParachuteUnlockDistance);
  /// Offline coins per minute and the cap of one payout, at cash level 1 and per further level.
  float m_baseMoneyPerMinute = 60.0f;
  float m_upgradeMoneyPerMinute = 5.0f;
  int m_baseMaxMoneyPerOneTime = 200;
  int m_upgradeMaxMoneyPerOneTime = 5;
  /// Minimum absence, in seconds, before offline coins are paid.
  int m_minWaitTime = 15;

  // Upgrade prices in coins: start price, price step, and the current price the menu writes.
  int _firstJumpDistanceStartPrice = BuiltInInt(Designer::UpgradeStartPriceJump);
  int _firstJumpDistancedStepPrice = BuiltInInt(Designer::UpgradePriceJump);
  int m_firstJumpDistancePrice = _firstJumpDistanceStartPrice;
  int _forwardVelocityStartPrice = BuiltInInt(Designer::UpgradeStartPriceRocket);
  int _forwardVelocityStepPrice = BuiltInInt(Designer::UpgradePriceRocket);
  int m_forwardVelocityPrice = _forwardVelocityStartPrice;
  int _cashStartPrice = BuiltInInt(Designer::UpgradeStartPriceOffline);
  int _cashStepPrice = BuiltInInt(Designer::UpgradePriceOffline);
  int m_cashPrice = _cashStartPrice;
  int _parachuteStartPrice = BuiltInInt(Designer::UpgradeStartPriceParachute);
  int _parachuteStepPrice = BuiltInInt(Designer::UpgradePriceParachute);
  int m_parachutePrice = _parachuteStartPrice;

  // Flight values of this run, written by GetUpgrade.
  glm::vec3 m_jetFlyUpVector{0.0f};
  float m_jetFlyUpTime = 0.0f;
  glm::vec3 m_jetFlyForwardVector{0.0f};
  /// The full tank: seconds of thrust of this run.
  float m_jetFlyForwardTime = 0.0f;
  /// Seconds of thrust left; starts full, never below 0.
  float m_jetFlyForwardTimer = 0.0f;
  /// Parachute time of this run; nothing flies with it yet.
  float m_parachuteFlyTime = 0.0f;
  /// The parachute can open in flight. Nothing sets it: every computation clears it.
  bool m_isCanParachute = false;
  /// Current offline rate and cap, written by the offline earnings.
  float m_moneyPerMinute = 0.0f;
  int m_maxMoneyPerOneTime = 0;

  GameManager();
  ~GameManager() override;

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  /// Clears the run state, builds a new level with a new rider, resets map and camera.
  void Restart();
  /// Ends the run and hands it to the result screen.
  void GameOver();
  /// Answers an open tutorial hint; runs on every finger-down.
  void TutorialNext();

  /// Recomputes the run's flight values from the stored levels and the remote coefficients, and
  /// fills the tank.
  void GetUpgrade();
  /// Burns `time` seconds of fuel; the tank never goes below empty.
  void UseJetPackFuel(float time);
  bool isCanParashute() const { return false; }
  /// Pays the record diamonds ("jewels_per_day", doubled while "diamonds_x2" runs).
  void GetDiamondsOnFinish();
  /// Adds `addDiamonds` at once and shows `showDiamonds` flying out of a chest.
  void GetExtraDiamonds(int addDiamonds, int showDiamonds);
  /// Places a reward chest 4 m ahead of the rider, showing diamonds or the selected hat.
  void SpawnChest(int diamonds, bool isShowDiamants, int txtDiamonds);

  /// The price of an upgrade at `level` (levels start at 1): start + step * (level - 1), held
  /// within the int range; a level below 1 prices as level 1.
  static int UpgradePrice(int startPrice, int stepPrice, int level);
  /// Writes the four current prices from the stored upgrade levels.
  void UpdatePrices();

  /// Turns the time since the player left ("lastSession") into coins and opens the offline
  /// window when they are worth it (2 or more); always writes the current time as the new
  /// "lastSession". True when the window was opened.
  bool CheckOfflineMoney();
  /// The coins earned by `seconds` away at `cashLevel`: nothing up to m_minWaitTime, then the
  /// level's rate per minute up to the level's cap, truncated. Writes m_moneyPerMinute and
  /// m_maxMoneyPerOneTime when the absence is long enough to earn.
  int OfflineMoney(float seconds, int cashLevel);
  /// A record's result is kept and its screen waits for the chest.
  bool resultDue() const { return m_resultDue; }
  /// Jetpack fuel left as a fraction of the full tank; 0 when the tank size is not positive.
  float FuelFraction() const;

 private:
  /// The run-end decision of a rider that has come to rest: record flow or game over.
  void RunEnd();
  /// The run's end in the store: the tutorial's run state cleared and the result kept unpaid.
  void FinishRun();
  /// The result screen of the run that FinishRun kept.
  void OpenResult();
  void ShowTutorialHints();
  void MeasureRun();
  /// Writes the time the player left the game.
  void SaveLastSession();

  /// A record's result is kept in the store and its screen waits for the chest.
  bool m_resultDue = false;
};

}  // namespace zv
