/*
 * Turns a RunRecord into a JSON object and back, field by field, through two free functions that
 * nlohmann::json finds by argument-dependent lookup. Both spell the keys out by hand, so a key
 * renamed in one must be renamed in the other, or reading back a written record throws.
 */
#include "tools/RunRecord.h"

namespace zv {

void to_json(nlohmann::json& j, const RunRecord& r) {
  j = nlohmann::json{{"run", r.run},
                     {"distance", r.distance},
                     {"launch_factor", r.launchFactor},
                     {"lost", r.lost},
                     {"ended", r.ended},
                     {"video", r.video},
                     {"coins_earned", r.coinsEarned},
                     {"balance", r.balance},
                     {"jump", r.jump},
                     {"rocket", r.rocket},
                     {"offline", r.offline},
                     {"parachute", r.parachute},
                     {"diamonds", r.diamonds},
                     {"achievements", r.achievements},
                     {"level", r.level},
                     {"best", r.best},
                     {"minute", r.minute},
                     {"upgrades_bought", r.upgradesBought}};
}

// Each key is required: `at` throws on a missing one and `get` on a value of an incompatible type.
// The fields are filled in order, so a throw leaves those before it already overwritten.
void from_json(const nlohmann::json& j, RunRecord& r) {
  r.run = j.at("run").get<int>();
  r.distance = j.at("distance").get<float>();
  r.launchFactor = j.at("launch_factor").get<float>();
  r.lost = j.at("lost").get<std::string>();
  r.ended = j.at("ended").get<bool>();
  r.video = j.at("video").get<bool>();
  r.coinsEarned = j.at("coins_earned").get<int>();
  r.balance = j.at("balance").get<int>();
  r.jump = j.at("jump").get<int>();
  r.rocket = j.at("rocket").get<int>();
  r.offline = j.at("offline").get<int>();
  r.parachute = j.at("parachute").get<int>();
  r.diamonds = j.at("diamonds").get<int>();
  r.achievements = j.at("achievements").get<int>();
  r.level = j.at("level").get<int>();
  r.best = j.at("best").get<float>();
  r.minute = j.at("minute").get<double>();
  r.upgradesBought = j.at("upgrades_bought").get<int>();
}

}  // namespace zv
