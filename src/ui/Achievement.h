#pragma once

#include <cstdint>

namespace zv {

/// The twelve kinds of achievement ladder; the values are stored and must not change.
enum class Achievement : std::int32_t {
  distance = 0,
  level = 1,
  upgradeTramplin = 2,
  upgradeJetpack = 3,
  upgradeOffline = 4,
  totalCoins = 5,
  totalDiamonds = 6,
  openHats = 7,
  openJetpacks = 8,
  openCharacters = 9,
  openBikes = 10,
  rewardedVideo = 11,
};

inline constexpr int kAchievementKinds = 12;

/// What a step pays.
enum class AchievementPrize : std::int32_t { coin = 0, diamond = 1 };

/// One step of a ladder: the progress value to reach and the amount it pays.
struct AchievmentData {
  std::int32_t goal = 0;
  std::int32_t prize = 0;
};

}  // namespace zv
