/*
 * Plays launches with chosen frame lengths and checks when QualitySwitcher lowers the graphics
 * level. On a first launch it takes frame rate samples for a limited time, counts those below a
 * minimum and drops the level by one when enough are low. A stored "quality_test" mark keeps later
 * launches from sampling again. The outcome is read from the console, the component's counter, the
 * quality settings and the stored preferences.
 */
#include "services/QualitySwitcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "platform/render/QualitySettings.h"
#include "services/AutoQualityFixture.h"

namespace zv {
namespace {

using test::QualityFixture;

/// Frame lengths are powers of two so that every rate and clock sum is exact.
constexpr double kFastFrame = 1.0 / 64.0;
// Longer than the 16 s after which sampling closes, so a run covers the whole window and some time
// beyond it.
constexpr double kRunTime = 30.0;
// Expected once when the level is lowered, and not at all otherwise.
constexpr const char* kDeviceLine = "dev_model Handset X2 / dev_name night-owl";

// Counts whole-line matches, so a line that merely contains the text is not counted.
long Count(const std::vector<std::string>& lines, const std::string& line) {
  return std::count(lines.begin(), lines.end(), line);
}

// One launch: the thresholds, the stretch of slow frames and the expected outcome. Equal slowFrom
// and slowUntil give an empty stretch, so every frame is fast.
struct SwitchCase {
  const char* name;
  int minFPS;
  int numMinimals;
  double slowFrom;  ///< frames starting in [slowFrom, slowUntil) last slowFrame
  double slowUntil;
  double slowFrame;
  int lowSamples;  ///< "min FPS" lines expected
  int level;       ///< quality level at the end (the highest is 2)
};

void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }

class QualitySwitcherSampling : public QualityFixture,
                                public ::testing::WithParamInterface<SwitchCase> {};

// The level may drop by one step at most. In the tenLowSamples case the frames stay slow for 30 s,
// yet exactly ten low samples are expected, because sampling stops with the switch.
TEST_P(QualitySwitcherSampling, LowersTheLevelOnceWhenEnoughSamplesAreLow) {
  const SwitchCase& c = GetParam();
  auto& switcher =
      scene().CreateObject("switcher").AddComponentWith<QualitySwitcher>([&](QualitySwitcher& s) {
        s.m_minFPS = c.minFPS;
        s.m_numMinimals = c.numMinimals;
      });
  ASSERT_EQ(QualitySettings::Current().GetQualityLevel(), 2);

  for (double t = 0.0; t < kRunTime;) {
    // The start of a frame decides its length. With slowUntil at 6.55 and frames of 1/16 s, the
    // last slow frame starts at 6.5 and ends at 6.5625.
    const double frame = t >= c.slowFrom && t < c.slowUntil ? c.slowFrame : kFastFrame;
    Frames(1, frame);
    t += frame;
  }

  const std::vector<std::string> lines = Console();
  // Derived from the slow frame: 1/16 s gives "min FPS 16" and 1/32 s gives "min FPS 32".
  const std::string lowLine = "min FPS " + std::to_string(static_cast<int>(1.0 / c.slowFrame));
  EXPECT_EQ(Count(lines, lowLine), c.lowSamples);
  EXPECT_EQ(switcher.m_counterMins, c.lowSamples);
  EXPECT_EQ(QualitySettings::Current().GetQualityLevel(), c.level);
  const long switched = c.level < 2 ? 1 : 0;
  EXPECT_EQ(Count(lines, "change Quality Level"), switched);
  EXPECT_EQ(Count(lines, kDeviceLine), switched);
  // Holds whether sampling ended with a switch or because its window closed.
  EXPECT_FALSE(switcher.IsInvoking(&QualitySwitcher::proc)) << "sampling ends in every case";
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "quality_test // START");
  EXPECT_EQ(Stored("quality_test"), 1);
}

// The contentThresholds case shows that the component's fields are used: 32 FPS would pass a
// minimum of 28, but it is low against 50, and three samples then suffice. The case names become
// part of the test names, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Cases, QualitySwitcherSampling,
    ::testing::Values(SwitchCase{"tenLowSamples", 28, 10, 0.0, kRunTime, 1.0 / 16.0, 10, 1},
                      SwitchCase{"fastDevice", 28, 10, 0.0, 0.0, 1.0 / 16.0, 0, 2},
                      // Samples fall about every 0.3 s from 4 s on: nine of them before 6.55 s.
                      SwitchCase{"nineLowSamples", 28, 10, 0.0, 6.55, 1.0 / 16.0, 9, 2},
                      SwitchCase{"contentThresholds", 50, 3, 0.0, kRunTime, 1.0 / 32.0, 3, 1},
                      // The window closes 16 s in; a slow spell after it is never sampled.
                      SwitchCase{"slowAfterTheWindow", 28, 10, 16.6, kRunTime, 1.0 / 16.0, 0, 2}),
    [](const auto& p) { return std::string(p.param.name); });

// Five seconds in, sampling is still active, but the mark is already stored and saved. Closing the
// game at that point therefore uses up the one check.
TEST_F(QualityFixture, TheSwitchCheckRunsOnlyOnTheFirstLaunchEvenIfClosedDuringIt) {
  auto& first = scene().CreateObject("switcher").AddComponent<QualitySwitcher>();
  RunFor(5.0, kFastFrame);
  EXPECT_TRUE(first.IsInvoking(&QualitySwitcher::proc));
  EXPECT_EQ(Stored("quality_test"), 1) << "marked as soon as it is scheduled";
  EXPECT_FALSE(m_prefs.HasUnsavedChanges());

  Launch();
  auto& later = scene().CreateObject("switcher").AddComponent<QualitySwitcher>();
  // The same slow frames that cost a level in the tenLowSamples case must change nothing on a
  // later launch.
  RunFor(kRunTime, 1.0 / 16.0);
  EXPECT_FALSE(later.IsInvoking(&QualitySwitcher::proc));
  EXPECT_TRUE(Console().empty());
  EXPECT_EQ(later.m_counterMins, 0);
  EXPECT_EQ(QualitySettings::Current().GetQualityLevel(), 2);
  EXPECT_EQ(Stored("quality_test"), 1);
}

}  // namespace
}  // namespace zv
