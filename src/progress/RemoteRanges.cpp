#include "progress/RemoteRanges.h"

namespace zv {

namespace {
constexpr double kWeek = 7.0 * 24.0 * 3600.0;
}  // namespace

const std::map<std::string, RemoteSettings::Range>& RemoteRanges() {
  // key                               min     max        default: what it tunes
  static const std::map<std::string, RemoteSettings::Range> ranges = {
      {"upgrade_coeff_base_jump", {0.1, 10.0}},         // 1.0: the springboard's base lift
      {"upgrade_coeff_jump", {0.0, 20.0}},              // 2.1: lift added per springboard level
      {"upgrade_coeff_time_base_jump", {0.1, 10.0}},    // 1.0: the base up-flight time
      {"upgrade_coeff_time_jump", {0.0, 10.0}},         // 1.0: up-flight time per level
      {"upgrade_coeff_base_rocket", {0.1, 10.0}},       // 1.0: the rocket's base thrust
      {"upgrade_coeff_rocket", {0.0, 20.0}},            // 2.25: thrust added per rocket level
      {"upgrade_coeff_time_base_rocket", {0.1, 10.0}},  // 1.0: the base fuel time
      {"upgrade_coeff_time_rocket", {0.0, 10.0}},       // 1.0: fuel time per level
      {"parachute_fly_time", {0.0, 30.0}},              // 2.0 s: the base glide
      {"parachute_fly_time_upgrade", {0.0, 10.0}},      // s of glide per parachute level
      {"parachute_unlock_distance", {0.0, 1e6}},        // 2000 m
      {"upgrade_price_jump", {0.0, 1e6}},               // 250 coins a level
      {"upgrade_price_rocket", {0.0, 1e6}},             // 250 coins a level
      {"upgrade_price_offline", {0.0, 1e6}},            // 250 coins a level
      {"upgrade_start_price_jump", {0.0, 1e6}},         // 500 coins for level 2
      {"upgrade_start_price_rocket", {0.0, 1e6}},       // 500 coins for level 2
      {"upgrade_start_price_offline", {0.0, 1e6}},      // 500 coins for level 2
      {"upgrade_start_price_parachute", {0.0, 1e6}},    // 500 coins for level 2
      {"jewels_per_day", {0.0, 1000.0}},                // 10 diamonds for a record
      {"jewels_per_rewarded", {0.0, 1000.0}},           // 50 diamonds for a shop video
      {"hats_interval_start", {0.0, kWeek}},            // 90 s to the first hat
      {"hats_interval", {0.0, kWeek}},                  // 300 s between hats
      {"reward_btn_delay", {0.0, kWeek}},               // 300 s between upgrade videos
      {"x2_jewels_interval", {0.0, kWeek}},             // 1800 s between boosters
      {"x2_jewels_day", {0.0, 3650.0}},                 // 2: the booster's first day
      {"x2_jewels_level", {0.0, 1e6}},                  // 20: the booster's first level
      {"x2_jewels_rewards", {0.0, 1e9}},                // 1 video watched before it
      {"shop_visible_level", {0.0, 1e6}},               // 3
      {"achiv_visible_level", {0.0, 1e6}},              // 3
      {"inapp_rate_level_android", {0.0, 1e6}},         // 99 levels before the rating request
      {"inapp_rate_stars_android", {1.0, 5.0}},         // 5 stars open the store's review
      {"XXXX", {0.0, kWeek}},                           // 300 s between item offers
  };
  return ranges;
}

}  // namespace zv
