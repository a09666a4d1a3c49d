#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zv {

/// How a simulated player launches the rocket.
enum class LaunchPolicy {
  Perfect,  ///< self-play: the tap in the perfect zone every run
  Casual,   ///< the zone of the tap drawn every run: perfect, good or early, or a run lost
};

/// How a casual player loses a run, as newcomers do.
enum class RunLoss {
  None,    ///< the tap comes in the ready zone
  Early,   ///< a hasty tap before the ready zone: "TOO EARLY!"
  Missed,  ///< no tap at all: the bicycle rides off the ramp, "MISSED!"
};

/// The upgrades, in the order the main menu lists them.
enum class Upgrade { Jump, Rocket, Offline, Parachute };

/// What one simulated player does, and for how long; the same for every seed.
struct SimulationConfig {
  int runs = 60;
  LaunchPolicy launch = LaunchPolicy::Perfect;
  /// Chances of the casual player's tap zones: perfect (factor 1), good (0.75), early (0.5).
  double casualPerfect = 0.25;
  double casualGood = 0.5;
  /// Shares of the casual player's runs lost before any launch; together about one run in
  /// eight, as newcomers lose them. The zone chances above share out the rest.
  double casualEarlyTaps = 0.0625;
  double casualMissedZones = 0.0625;
  /// The doubled payouts of the result and offline windows are taken for a video.
  bool alwaysVideo = false;
  /// Empty: the cheapest affordable upgrade first, as long as coins last. Otherwise this order,
  /// over and over: the next one is bought as soon as it is affordable, and none before it.
  std::vector<Upgrade> buyOrder;
  /// Runs in one sitting; between sittings the game is closed for `absenceSeconds`.
  int sessionRuns = 10;
  double absenceSeconds = 3600.0;
  /// Time between runs that is not simulated frame by frame: looking at the menu, deciding.
  double thinkSeconds = 3.0;
  /// Length of a rewarded video as a player sits through it.
  double videoSeconds = 30.0;
  /// The remote settings file; empty: every default.
  std::string settingsFile;
  /// The trusted clock at the first start: 2025-01-06 09:00 local, a Monday.
  std::int64_t startTicks = 638717508000000000;
};

/// The name of a loss as the reports write it: "", "early" or "missed".
const char* LossName(RunLoss loss);

/// Parses "jump,rocket,offline,parachute" (any order, repeats allowed). False on a bad name.
bool ParseBuyOrder(const std::string& text, std::vector<Upgrade>& order, std::string& error);
/// The name of an upgrade as the options and the reports write it.
const char* UpgradeName(Upgrade u);

}  // namespace zv
