#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/SeedResult.h"

namespace zv {

/// Turns simulated players into what a designer reads: per-run rows (CSV) and, per settings,
/// the runs and minutes to each milestone over the seeds and the coins earned a minute.
class BalanceReport {
 public:
  /// Milestones in the order they are reported.
  static constexpr const char* kMilestones[] = {"first_upgrade", "500m", "parachute",
                                                "booster_level"};

  /// The run (1-based) at which one player reached a milestone; 0 when it never did.
  static int RunReaching(const SeedResult& player, const std::string& milestone);

  /// The purchases are looked at through this run: the early game, where every run should
  /// bring something.
  static constexpr int kEarlyRuns = 20;

  /// The most runs one player waited from one upgrade bought to the next, from its first
  /// purchase through run `throughRun` (a wait still running at that run counts as far as it
  /// got); `throughRun` when it bought nothing by then.
  static int LongestUpgradeWait(const SeedResult& player, int throughRun);

  /// One object per settings name, in order of first appearance: {"settings", "seeds",
  /// "milestones": {name: {"reached", "runs": {median, min, max}, "minutes": {...}}},
  /// "coins_per_minute": {median, min, max}, "distance_last_run": {...},
  /// "longest_upgrade_wait": {...} (through kEarlyRuns), "lost_runs": {"early", "missed",
  /// "share"}}. Medians are of the players that reached the milestone.
  static nlohmann::json Summary(const std::vector<SeedResult>& players);

  /// One header line and one line per run of every player.
  static std::string Csv(const std::vector<SeedResult>& players);

  /// A few lines of the summary for the terminal.
  static std::string Text(const nlohmann::json& summary);
};

}  // namespace zv
