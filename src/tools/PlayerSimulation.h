#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/RunRecord.h"
#include "tools/SimulationConfig.h"

namespace zv {

class Application;

/// One simulated player from a fresh save through the configured runs, playing the whole game
/// headless as a person would through its windows: the tap, the launch, the flight, the payout,
/// the purchases in the menu, the achievement prizes and, between sittings, the offline coins.
/// Uses the game's process-wide state: one simulation a process at a time.
class PlayerSimulation {
 public:
  PlayerSimulation(const SimulationConfig& config, std::uint64_t seed);
  ~PlayerSimulation();
  PlayerSimulation(const PlayerSimulation&) = delete;
  PlayerSimulation& operator=(const PlayerSimulation&) = delete;

  /// Plays every run. The records are in run order; a run that the game did not end within
  /// its time limit is recorded with `ended` false and the player goes on.
  std::vector<RunRecord> Play();

  /// The record that unlocks the parachute, and the level past which the diamonds booster is
  /// offered, as the game read them (valid after Play).
  float parachuteDistance() const { return m_parachuteDistance; }
  int boosterLevel() const { return m_boosterLevel; }

  /// The launch factor of a casual tap for a uniform draw `u` in [0, 1).
  static float CasualFactor(const SimulationConfig& config, double u);
  /// Whether, and how, a casual player loses the run before any launch, for a uniform draw `u`
  /// in [0, 1).
  static RunLoss CasualLoss(const SimulationConfig& config, double u);

 private:
  void StartSession(int session);
  void EndSession();
  /// Runs frames until the main menu is on screen with nothing over it, answering the windows
  /// that come first (offline coins, messages, offers, the rating question).
  void SettleInMenu();
  void FlyRun(RunRecord& record);
  /// One frame of a casual player's hand during the ride: lifts a finger that is down, or taps
  /// when the plan says so (in the target zone, hastily before it, or never). The finger's state
  /// after it.
  bool HandTap(RunLoss loss, float target, bool fingerDown);
  void TakePayout(RunRecord& record);
  void BuyUpgrades();
  void CollectAchievements();
  /// The buttons that the window of that class offers now, as object paths.
  std::vector<std::string> Buttons(const std::string& windowClass) const;
  bool Click(const std::string& path);
  bool WindowVisible(const std::string& windowClass) const;
  /// Takes the doubled payout of the window on screen for a video; false when none is offered.
  bool TakeVideo(const std::string& buttonPath);
  /// Lets `seconds` of play pass without simulating them: the clock moves, the minutes grow.
  void PassTime(double seconds);
  void Frames(int n);
  void Fill(RunRecord& record);

  SimulationConfig m_config;
  std::uint64_t m_seed;
  std::filesystem::path m_dir;
  std::unique_ptr<Application> m_app;
  std::mt19937 m_draws;
  std::int64_t m_nextStartTicks;
  double m_frameSeconds = 0.0;   ///< play simulated frame by frame
  double m_passedSeconds = 0.0;  ///< play that was not (videos, thinking)
  int m_orderIndex = 0;
  int m_coinsAtLastRecord = 0;
  int m_upgradesBought = 0;
  float m_parachuteDistance = 2000.0f;
  int m_boosterLevel = 20;
};

}  // namespace zv
