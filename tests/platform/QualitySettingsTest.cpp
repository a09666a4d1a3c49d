/*
 * Checks the settings object that Current() hands out: how levels, anti-aliasing, shadow distance
 * and frame rate are brought into range, and when the change count moves. That object outlives a
 * test, so the fixture resets it before and after each one; without this, a level or fog switch
 * set in one test would leak into the next. Tests write through the setters and read back through
 * the same object.
 */
#include "platform/render/QualitySettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/LogCapture.h"

namespace zv {
namespace {

class QualitySettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { Q().Reset(); }
  void TearDown() override { Q().Reset(); }
  static QualitySettings& Q() { return QualitySettings::Current(); }
  test::LogCapture m_log;
};

TEST_F(QualitySettingsTest, StartsAtTheHighestLevelAndClampsLevels) {
  EXPECT_EQ(Q().names(), (std::vector<std::string>{"Low", "Medium", "High"}));
  EXPECT_EQ(Q().GetQualityLevel(), 2);
  EXPECT_EQ(Q().levelName(), "High");
  const struct {
    int asked, level;
  } cases[] = {{1, 1}, {0, 0}, {-1, 0}, {-40, 0}, {2, 2}, {3, 2}, {99, 2}};
  for (const auto& c : cases) {
    Q().SetQualityLevel(c.asked);
    EXPECT_EQ(Q().GetQualityLevel(), c.level) << "asked " << c.asked;
  }

  // Two names make level 1 the highest. The empty list that follows is refused with one warning
  // and leaves both names in place, so asking for 5 later clamps to index 1. The single warning
  // also shows that the clamping above logs none.
  Q().SetLevelNames({"Fast", "Fancy"});
  EXPECT_EQ(Q().GetQualityLevel(), 1) << "new levels select the highest";
  Q().SetLevelNames({});
  EXPECT_EQ(Q().levelCount(), 2);
  EXPECT_EQ(m_log.Lines("warning").size(), 1u);
  Q().SetQualityLevel(5);
  EXPECT_EQ(Q().levelName(), "Fancy");
}

TEST_F(QualitySettingsTest, ValuesOutOfRangeFallBackToTheNearestValidOne) {
  const struct {
    int asked, samples;
  } aa[] = {{0, 0}, {1, 0}, {-4, 0}, {2, 2}, {3, 2}, {4, 4}, {7, 4}, {8, 8}, {16, 8}};
  for (const auto& c : aa) {
    Q().SetAntiAliasing(c.asked);
    EXPECT_EQ(Q().antiAliasing(), c.samples) << "asked " << c.asked;
  }
  // Infinity falls back to 0 as NaN and negatives do; it is not clamped to some largest distance.
  for (float bad : {-3.0f, std::nanf(""), INFINITY}) {
    Q().SetShadowDistance(bad);
    EXPECT_EQ(Q().shadowDistance(), 0.0f) << bad;
  }
  Q().SetTargetFrameRate(0);
  EXPECT_EQ(Q().targetFrameRate(), QualitySettings::kPlatformFrameRate);
  Q().SetTargetFrameRate(60);
  EXPECT_EQ(Q().targetFrameRate(), 60);
}

TEST_F(QualitySettingsTest, EveryActualChangeAndOnlyThatRaisesTheChangeCount) {
  std::uint64_t count = Q().changeCount();
  // Compares with the count at the previous call, then moves that baseline on, so a check covers
  // just the setters run since the last one.
  const auto changed = [&] {
    const bool raised = Q().changeCount() != count;
    count = Q().changeCount();
    return raised;
  };
  Q().SetFog(true);
  EXPECT_FALSE(changed()) << "fog is on by default";
  Q().SetFog(false);
  EXPECT_TRUE(changed());
  Q().SetShadows(ShadowQuality::All);
  EXPECT_FALSE(changed());
  Q().SetShadows(ShadowQuality::HardOnly);
  EXPECT_TRUE(changed());
  Q().SetQualityLevel(7);
  EXPECT_FALSE(changed()) << "clamped to the level it already has";
  Q().SetQualityLevel(0);
  EXPECT_TRUE(changed());
  Q().SetAnisotropicFiltering(false);
  EXPECT_TRUE(changed());
  Q().SetShadowDistance(QualitySettings::kDefaultShadowDistance);
  EXPECT_FALSE(changed());
  Q().Reset();
  EXPECT_TRUE(changed());
  EXPECT_TRUE(Q().fog());
  EXPECT_EQ(Q().shadows(), ShadowQuality::All);
  EXPECT_EQ(Q().GetQualityLevel(), 2);
}

}  // namespace
}  // namespace zv
