#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/RunRecord.h"

namespace zv {

/// One simulated player: the settings it played under, its seed and its runs.
struct SeedResult {
  std::string settings;  ///< the name of the settings on the plots ("defaults", a file's stem)
  std::uint64_t seed = 0;
  std::vector<RunRecord> runs;
  /// The thresholds of two milestones as the game read them under these settings.
  float parachuteDistance = 2000.0f;
  int boosterLevel = 20;
};

}  // namespace zv
