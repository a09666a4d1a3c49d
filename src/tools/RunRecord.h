#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace zv {

/// What one simulated run came to, with the player's state after its payout and purchases.
struct RunRecord {
  int run = 0;                ///< 1 for the first run
  float distance = 0.0f;      ///< metres flown past the jump line
  float launchFactor = 0.0f;  ///< the zone of the launch tap (1 perfect); 0 for a lost run
  std::string lost;           ///< "early" or "missed" for a run lost before any launch
  bool ended = true;          ///< the run ended by itself within the time limit
  bool video = false;         ///< the payout was taken for a video
  int coinsEarned = 0;        ///< run payout, achievement and offline coins since the last run
  int balance = 0;            ///< coins after the payout and the purchases
  int jump = 1, rocket = 1, offline = 1, parachute = 1;
  int diamonds = 0;
  int achievements = 0;    ///< prize steps collected so far, all ladders together
  int level = 1;           ///< the run counter after this run
  float best = 0.0f;       ///< the record after this run
  double minute = 0.0;     ///< minutes of play at the end of this run's purchases
  int upgradesBought = 0;  ///< after this run, all kinds together
};

void to_json(nlohmann::json& j, const RunRecord& r);
void from_json(const nlohmann::json& j, RunRecord& r);

}  // namespace zv
