/*
 * Checks that NullHaptics counts impacts by strength, writes one debug line for each, and drops
 * both the count and the line while switched off.
 */
#include "platform/services/NullHaptics.h"

#include <gtest/gtest.h>

#include <spdlog/spdlog.h>

#include "support/LogCapture.h"

namespace zv {
namespace {

TEST(NullHaptics, CountsImpactsPerStrengthAndDropsThemWhileSwitchedOff) {
  test::LogCapture log;
  // The spdlog level is process-wide, so it is saved here and put back once the calls are done. At
  // a higher level the debug lines would be filtered out.
  const auto level = spdlog::get_level();
  spdlog::set_level(spdlog::level::debug);
  NullHaptics haptics;
  haptics.Impact(HapticStrength::Light);
  haptics.Impact(HapticStrength::Heavy);
  haptics.Impact(HapticStrength::Heavy);
  haptics.SetEnabled(false);
  EXPECT_FALSE(haptics.enabled());
  haptics.Impact(HapticStrength::Medium);
  haptics.SetEnabled(true);
  haptics.Impact(HapticStrength::Medium);
  spdlog::set_level(level);

  EXPECT_EQ(haptics.count(HapticStrength::Light), 1);
  EXPECT_EQ(haptics.count(HapticStrength::Medium), 1);
  EXPECT_EQ(haptics.count(HapticStrength::Heavy), 2);
  EXPECT_EQ(haptics.total(), 4);
  EXPECT_EQ(log.Lines("debug"),
            (std::vector<std::string>{"haptics: light impact", "haptics: heavy impact",
                                      "haptics: heavy impact", "haptics: medium impact"}));
}

}  // namespace
}  // namespace zv
