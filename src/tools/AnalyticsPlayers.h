#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace zv {

/// Real players as the team's collector stored them (zorvane-collect's database), in the shape
/// of the simulation's result so the same plots draw them: one player a device, its runs in the
/// order they ended (the device analytics' "LEVEL_FAIL", which carries the run's distance), each
/// with the minutes since the device's first event (wall clock, time away included).
///
/// The first upgrade is the first run whose levels ("LEVEL_FAIL2") exceed those of the player's
/// first run; the game sends that event to no log today, and without it the summary lists the
/// first upgrade as unavailable. A run of distance 0 never left the ramp and counts as lost to an
/// early tap; a missed zone flies a little and looks like a short flight, so it goes uncounted
/// and the summary lists missed zones as unavailable.
class AnalyticsPlayers {
 public:
  /// {"source", "players": [{"settings", "device", "runs": [{"run", "distance", "minute"}]}],
  /// "summary": [{"settings", "seeds", "runs", "milestones": {"first_upgrade", "500m"},
  /// "lost_runs": {"early", "missed": null, "share"}, "unavailable"}]};
  /// nothing (and why in `error`) when the file is not a collector's database.
  static std::optional<nlohmann::json> Read(const std::filesystem::path& db, std::string& error);

  /// The distance of the "500m" milestone.
  static constexpr float kMilestoneDistance = 500.0f;
};

}  // namespace zv
