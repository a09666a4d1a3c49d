#pragma once

#include <cstddef>

namespace zv {

// The designers' values of the game's economy and pacing, each declared once as a row:
//
//   X(name, remote key, built-in value, lowest, highest)
//
// The remote key is the name the remote settings give it (nullptr: no remote setting, the
// built-in value holds). A remote value outside [lowest, highest] reads as the built-in one.
// Flight tuning is a table of its own (flow/FlightTuning.h, from assets/rider.json).
#define ZV_DESIGNER_VALUES(X)                                                                   \
  /* Flight coefficients over the built-in flight tuning. */                                    \
  X(UpgradeCoeffBaseJump, "upgrade_coeff_base_jump", 1.0, 0.1, 10.0)                            \
  X(UpgradeCoeffJump, "upgrade_coeff_jump", 2.1, 0.0, 20.0)                                     \
  X(UpgradeCoeffTimeBaseJump, "upgrade_coeff_time_base_jump", 1.0, 0.1, 10.0)                   \
  X(UpgradeCoeffTimeJump, "upgrade_coeff_time_jump", 1.0, 0.0, 10.0)                            \
  X(UpgradeCoeffBaseRocket, "upgrade_coeff_base_rocket", 1.0, 0.1, 10.0)                        \
  X(UpgradeCoeffRocket, "upgrade_coeff_rocket", 2.25, 0.0, 20.0)                                \
  X(UpgradeCoeffTimeBaseRocket, "upgrade_coeff_time_base_rocket", 1.0, 0.1, 10.0)               \
  X(UpgradeCoeffTimeRocket, "upgrade_coeff_time_rocket", 1.0, 0.0, 10.0)                        \
  /* Seconds of glide at parachute level 1 and per further level (FlightTuning's built-ins). */ \
  X(ParachuteFlyTime, "parachute_fly_time", 2.0, 0.0, 30.0)                                     \
  X(ParachuteFlyTimeUpgrade, "parachute_fly_time_upgrade", 0.5, 0.0, 10.0)                      \
  /* Best distance, in metres, before the parachute can be bought. */                           \
  X(ParachuteUnlockDistance, "parachute_unlock_distance", 2000.0, 0.0, 1e6)                     \
  /* Upgrade prices in coins: the price of level 2, and what each further level adds. */        \
  X(UpgradeStartPriceJump, "upgrade_start_price_jump", 500.0, 0.0, 1e6)                         \
  X(UpgradePriceJump, "upgrade_price_jump", 250.0, 0.0, 1e6)                                    \
  X(UpgradeStartPriceRocket, "upgrade_start_price_rocket", 500.0, 0.0, 1e6)                     \
  X(UpgradePriceRocket, "upgrade_price_rocket", 250.0, 0.0, 1e6)                                \
  X(UpgradeStartPriceOffline, "upgrade_start_price_offline", 500.0, 0.0, 1e6)                   \
  X(UpgradePriceOffline, "upgrade_price_offline", 250.0, 0.0, 1e6)                              \
  X(UpgradeStartPriceParachute, "upgrade_start_price_parachute", 500.0, 0.0, 1e6)               \
  X(UpgradePriceParachute, nullptr, 250.0, 0.0, 1e6)                                            \
  /* Coins a metre of a run, and the least a run pays. */                                       \
  X(CoinsPerMetre, nullptr, 2.0, 0.0, 1000.0)                                                   \
  X(MinRunCoins, nullptr, 5.0, 0.0, 1e6)                                                        \
  /* Diamonds for a record, and for a shop video. */                                            \
  X(JewelsPerDay, "jewels_per_day", 10.0, 0.0, 1000.0)                                          \
  X(JewelsPerRewarded, "jewels_per_rewarded", 50.0, 0.0, 1000.0)                                \
  /* Seconds to the first hat, between hats, between upgrade videos, between boosters. */       \
  X(HatsIntervalStart, "hats_interval_start", 90.0, 0.0, kDesignerWeek)                         \
  X(HatsInterval, "hats_interval", 300.0, 0.0, kDesignerWeek)                                   \
  X(RewardBtnDelay, "reward_btn_delay", 300.0, 0.0, kDesignerWeek)                              \
  X(X2JewelsInterval, "x2_jewels_interval", 1800.0, 0.0, kDesignerWeek)                         \
  /* The diamond booster's first day, first level and the videos watched before it. */          \
  X(X2JewelsDay, "x2_jewels_day", 2.0, 0.0, 3650.0)                                             \
  X(X2JewelsLevel, "x2_jewels_level", 20.0, 0.0, 1e6)                                           \
  X(X2JewelsRewards, "x2_jewels_rewards", 1.0, 0.0, 1e9)                                        \
  /* Levels after which the shop and the achievements show. */                                  \
  X(ShopVisibleLevel, "shop_visible_level", 3.0, 0.0, 1e6)                                      \
  X(AchivVisibleLevel, "achiv_visible_level", 3.0, 0.0, 1e6)                                    \
  /* Levels before the rating request, and the stars that open the store's review. */           \
  X(InappRateLevel, "inapp_rate_level_android", 99.0, 0.0, 1e6)                                 \
  X(InappRateStars, "inapp_rate_stars_android", 5.0, 1.0, 5.0)                                  \
  /* Seconds between item offers. */                                                            \
  X(ItemOfferInterval, "XXXX", 300.0, 0.0, kDesignerWeek)

/// The longest interval a designer may set: a week, in seconds.
inline constexpr double kDesignerWeek = 7.0 * 24.0 * 3600.0;

#define ZV_DESIGNER_ENUM(name, key, value, lowest, highest) name,
enum class Designer : std::size_t { ZV_DESIGNER_VALUES(ZV_DESIGNER_ENUM) kCount };
#undef ZV_DESIGNER_ENUM

/// One row of the table.
struct DesignerValue {
  const char* name;
  const char* remoteKey;  ///< nullptr: no remote setting
  double builtIn;
  double lowest;
  double highest;
};

#define ZV_DESIGNER_ROW(name, key, value, lowest, highest) {#name, key, value, lowest, highest},
inline constexpr DesignerValue kDesignerValues[] = {ZV_DESIGNER_VALUES(ZV_DESIGNER_ROW)};
#undef ZV_DESIGNER_ROW

constexpr const DesignerValue& DesignerRow(Designer d) {
  return kDesignerValues[static_cast<std::size_t>(d)];
}
/// The built-in value, as the int or float its users read.
constexpr int BuiltInInt(Designer d) { return static_cast<int>(DesignerRow(d).builtIn); }
constexpr float BuiltInFloat(Designer d) { return static_cast<float>(DesignerRow(d).builtIn); }
constexpr const char* RemoteKey(Designer d) { return DesignerRow(d).remoteKey; }

}  // namespace zv
