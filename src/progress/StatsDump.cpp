/*
 * Flattens a Stats object into one JSON object by calling its getters. The values pass through
 * unchanged except the best flight distance, which first goes through ShortestDouble.
 */
#include "progress/StatsDump.h"

#include "platform/core/StdCompat.h"
#include "progress/Stats.h"

namespace zv {
namespace {

/// The double nearest to the shortest text of `v`, so 0.1f reads 0.1 in JSON, not 0.100000001.
double ShortestDouble(float v) {
  // 32 characters are ample: a float's shortest text needs at most about 15, as in
  // -1.17549435e-38.
  char text[32];
  const auto written = compat::ToChars(text, text + sizeof text, v);
  // Starts as the plain widened value, which stands if the parse stores nothing.
  double result = v;
  // The text has no terminating zero, so written.ptr marks where parsing must stop.
  compat::FromChars(text, written.ptr, result);
  return result;
}

}  // namespace

nlohmann::json StatsDump::ToJson(const Stats& stats) {
  // The library builds an object only while every element is a pair that starts with a string; one
  // entry of another shape would turn the whole result into an array. Keys come out sorted, so the
  // order of the rows here does not show in the output.
  return nlohmann::json{
      {"coins", stats.coins()},
      {"Diamonds", stats.Diamonds()},
      {"TotalCoins", stats.TotalCoins()},
      {"TotalDiamonds", stats.TotalDiamonds()},
      {"level", stats.level()},
      {"MaxFlyDistance", ShortestDouble(stats.MaxFlyDistance())},
      {"firstJumpLevel", stats.firstJumpLevel()},
      {"forwardLevel", stats.forwardLevel()},
      {"cashLevel", stats.cashLevel()},
      {"parachuteLevel", stats.parachuteLevel()},
      {"HatSkin", stats.HatSkin()},
      {"HatSkinsOpened", stats.HatSkinsOpened()},
      {"JetpackSkin", stats.JetpackSkin()},
      {"CharSkin", stats.CharSkin()},
      {"BikeSkin", stats.BikeSkin()},
      {"JetpackShopMask", stats.JetpackShopMask()},
      {"CharShopMask", stats.CharShopMask()},
      {"BikeShopMask", stats.BikeShopMask()},
      {"NewSkinsShopMask", stats.NewSkinsShopMask()},
      {"muteSFX", stats.muteSFX()},
      {"muteVibro", stats.muteVibro()},
      {"muteMusic", stats.muteMusic()},
      {"IsTutorialPassed", stats.IsTutorialPassed()},
      {"AchivEnable", stats.AchivEnable()},
      {"AchivDistance", stats.AchivDistance()},
      {"AchivLevel", stats.AchivLevel()},
      {"AchivTramplin", stats.AchivTramplin()},
      {"AchivJetpack", stats.AchivJetpack()},
      {"AchivOffline", stats.AchivOffline()},
      {"AchivTotalCoins", stats.AchivTotalCoins()},
      {"AchivTotalDiamonds", stats.AchivTotalDiamonds()},
      {"AchivOpenHats", stats.AchivOpenHats()},
      {"AchivOpenJetpacks", stats.AchivOpenJetpacks()},
      {"AchivOpenCharacters", stats.AchivOpenCharacters()},
      {"AchivOpenBikes", stats.AchivOpenBikes()},
      {"AchivRewardedVideo", stats.AchivRewardedVideo()},
      {"scores", stats.scores()},
      {"LastDayStart", stats.LastDayStart()},
      {"DaysFromStart", stats.DaysFromStart()},
  };
}

}  // namespace zv
