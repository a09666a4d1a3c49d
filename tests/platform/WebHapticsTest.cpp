#include "platform/services/WebHaptics.h"

#include <gtest/gtest.h>

#include <vector>

namespace zv {
namespace {

unsigned Buzz(HapticStrength strength) {
  const std::vector<unsigned> pattern = WebHaptics::PatternFor(strength);
  // The browser's pattern alternates on and off: only the odd places vibrate.
  unsigned on = 0;
  for (std::size_t i = 0; i < pattern.size(); i += 2) on += pattern[i];
  return on;
}

TEST(WebHaptics, AStrongerImpactVibratesLongerAndAPageWithoutVibrationOnlyLogs) {
  EXPECT_LT(Buzz(HapticStrength::Light), Buzz(HapticStrength::Medium));
  EXPECT_LT(Buzz(HapticStrength::Medium), Buzz(HapticStrength::Heavy));
  for (HapticStrength s : {HapticStrength::Light, HapticStrength::Medium, HapticStrength::Heavy}) {
    EXPECT_EQ(WebHaptics::PatternFor(s).size() % 2, 1u) << "a pattern ends on a vibration";
  }
  WebHaptics haptics;  // no page here: nothing to vibrate
  EXPECT_FALSE(haptics.available());
  haptics.Impact(HapticStrength::Heavy);
  haptics.SetEnabled(false);
  EXPECT_FALSE(haptics.enabled());
}

}  // namespace
}  // namespace zv
