#pragma once

#include <nlohmann/json.hpp>

namespace zv {

class Stats;

/// The player's record as the driver's `state` and the debug tools show it.
class StatsDump {
 public:
  /// Every stored property by name, plus scores, LastDayStart and DaysFromStart.
  static nlohmann::json ToJson(const Stats& stats);
};

}  // namespace zv
