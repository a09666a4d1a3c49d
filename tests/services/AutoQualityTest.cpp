/*
 * Drives AutoQuality through the fixture's main loop with frames of chosen real length and checks
 * what a measurement leaves behind: the FPS entry in the store, the engine's quality settings and
 * one console line. A component added on an unmeasured store skips a warm-up, averages the frame
 * rate over a time window, then switches the richer features on or off. A low result is stored
 * only after a second window confirms it. The store outlives Launch() while the scene and settings
 * do not, so tests relaunch to see what a stored rate does.
 */
#include "services/AutoQuality.h"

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

/// Frames of the warm-up, deliberately slower than any measured rate: they must not count.
constexpr double kWarmUpFrame = 0.1;
// 40 frames of 0.1 s are 4 s at 10 fps; counted into a 12 s window at 30 fps, they would pull the
// average clearly below 30.
constexpr int kWarmUpFrames = 40;

// rfind with position 0 can match only at the start of a line, so a prefix found further along
// does not count.
bool HasLineStartingWith(const std::vector<std::string>& lines, const std::string& prefix) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
}

// Anti-aliasing and shadow distance must be 0 in both outcomes; only anisotropic filtering,
// shadows and fog follow the measured rate.
void ExpectFeatures(bool rich) {
  const QualitySettings& q = QualitySettings::Current();
  EXPECT_EQ(q.antiAliasing(), 0);
  EXPECT_EQ(q.anisotropicFiltering(), rich);
  EXPECT_EQ(q.shadows(), rich ? ShadowQuality::HardOnly : ShadowQuality::Disable);
  EXPECT_EQ(q.fog(), rich);
  EXPECT_EQ(q.shadowDistance(), 0.0f);
}

struct MeasureCase {
  const char* name;
  float testTime;       ///< the content value
  float effectiveTime;  ///< what is measured
  double frame;         ///< real length of each measured frame
  bool paused;          ///< the game's time scale is 0 while measuring
  int fps;
  bool rich;
};

void PrintTo(const MeasureCase& c, std::ostream* os) { *os << c.name; }

class AutoQualityMeasure : public QualityFixture,
                           public ::testing::WithParamInterface<MeasureCase> {};

// Stops a quarter second before the window's end to show that nothing has happened yet, then runs
// half a second across it. The margins absorb the whole-frame steps of RunFor.
TEST_P(AutoQualityMeasure, StoresTheAverageAfterTheWarmUpAndSetsTheFeatures) {
  const MeasureCase& c = GetParam();
  auto& quality = scene().CreateObject("quality").AddComponentWith<AutoQuality>(
      [&](AutoQuality& q) { q.m_testTime = c.testTime; });
  EXPECT_EQ(AutoQuality::Instance, &quality);
  // Read after the component is added, so only switches made during the warm-up or the measurement
  // can move the count.
  const std::uint64_t changesBefore = QualitySettings::Current().changeCount();

  Frames(kWarmUpFrames, kWarmUpFrame);
  // With a time scale of 0 scaled time stands still, so the window can only end if it is timed by
  // real frame lengths.
  if (c.paused) scene().time().timeScale = 0.0;
  RunFor(c.effectiveTime - 0.25, c.frame);
  EXPECT_TRUE(quality.measuring());
  EXPECT_EQ(Stored("FPS"), 0);
  EXPECT_EQ(QualitySettings::Current().changeCount(), changesBefore)
      << "nothing is switched before the measurement ends";

  RunFor(0.5, c.frame);
  if (!c.rich) {
    // Too low for the features: they go at once, but the rate is stored only when a second
    // measurement agrees.
    EXPECT_TRUE(quality.measuring());
    EXPECT_EQ(Stored("FPS"), 0);
    ExpectFeatures(false);
    // About 0.25 s of the second window has already run, so one more full window length is enough
    // to end it.
    RunFor(c.effectiveTime, c.frame);
  }
  EXPECT_FALSE(quality.measuring());
  EXPECT_EQ(Stored("FPS"), c.fps);
  EXPECT_FALSE(m_prefs.HasUnsavedChanges());
  ExpectFeatures(c.rich);
  // One line is expected even after two windows: the slow first result writes nothing to the
  // console.
  EXPECT_EQ(Console(), std::vector<std::string>{"fps " + std::to_string(c.fps) +
                                                " / dev_model Handset X2 / dev_name night-owl"});
  const std::vector<std::string> warnings = m_log.Lines("warning");
  EXPECT_EQ(HasLineStartingWith(warnings, "quality: measurement time"),
            c.testTime != c.effectiveTime);
}

// 29 and 30 fps sit on either side of the limit for the features. A window of -1 is replaced by 12
// s, and that case alone expects the warning.
INSTANTIATE_TEST_SUITE_P(
    Cases, AutoQualityMeasure,
    ::testing::Values(MeasureCase{"fps29", 12.0f, 12.0f, 1.0 / 29.0, false, 29, false},
                      MeasureCase{"fps30", 12.0f, 12.0f, 1.0 / 30.0, false, 30, true},
                      MeasureCase{"fps30WhilePaused", 12.0f, 12.0f, 1.0 / 30.0, true, 30, true},
                      MeasureCase{"shorterWindow", 6.0f, 6.0f, 1.0 / 64.0, false, 64, true},
                      MeasureCase{"windowNotADuration", -1.0f, 12.0f, 1.0 / 45.0, false, 45, true}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(QualityFixture, AZeroResultLeavesTheRateUnmeasuredAndTheNextLaunchMeasuresAgain) {
  auto& quality = scene().CreateObject("quality").AddComponent<AutoQuality>();
  Frames(kWarmUpFrames, kWarmUpFrame);
  Frames(1, 1.0 / 30.0);
  // Two frames in about 20.03 s average 0.1 fps, which becomes 0. Unlike a low but real rate, this
  // ends the measurement without a second window.
  Frames(1, 20.0);  // the application sat in the background
  ASSERT_FALSE(quality.measuring());
  EXPECT_EQ(Stored("FPS"), 0);
  EXPECT_EQ(Console().size(), 1u);
  EXPECT_TRUE(HasLineStartingWith(Console(), "fps 0 / "));

  Launch();
  auto& again = scene().CreateObject("quality").AddComponent<AutoQuality>();
  EXPECT_TRUE(again.measuring());
  Frames(kWarmUpFrames, kWarmUpFrame);
  RunFor(12.25, 1.0 / 30.0);
  EXPECT_FALSE(again.measuring());
  EXPECT_EQ(Stored("FPS"), 30);
  ExpectFeatures(true);
}

TEST_F(QualityFixture, TheStoredRateIsAppliedOnLaterLaunchesWithoutMeasuring) {
  scene().CreateObject("quality").AddComponent<AutoQuality>();
  Frames(kWarmUpFrames, kWarmUpFrame);
  // 29 fps is too low for the features, so two 12 s windows must pass before the rate is stored;
  // the extra half second covers frame rounding.
  RunFor(24.5, 1.0 / 29.0);
  ASSERT_EQ(Stored("FPS"), 29);

  Launch();
  EXPECT_EQ(AutoQuality::Instance, nullptr) << "cleared with the last launch's scene";
  EXPECT_TRUE(QualitySettings::Current().fog()) << "the engine starts from its defaults";
  auto& quality = scene().CreateObject("quality").AddComponent<AutoQuality>();
  EXPECT_FALSE(quality.measuring());
  ExpectFeatures(false);

  RunFor(20.0, 1.0 / 64.0);
  EXPECT_EQ(Stored("FPS"), 29) << "a faster later launch does not measure again";
  ExpectFeatures(false);
  EXPECT_FALSE(HasLineStartingWith(Console(), "fps "));
}

TEST_F(QualityFixture,
       OneSlowStretchCostsTheFeaturesOnlyUntilASecondMeasurementFindsThemAffordable) {
  auto& quality = scene().CreateObject("quality").AddComponent<AutoQuality>();
  Frames(kWarmUpFrames, kWarmUpFrame);
  RunFor(12.0, 1.0 / 20.0);
  ExpectFeatures(false);
  EXPECT_EQ(Stored("FPS"), 0) << "one slow measurement is not kept";
  // The second window decides alone: 50 is stored, not a mean of 20 and 50.
  RunFor(12.25, 1.0 / 50.0);
  EXPECT_FALSE(quality.measuring());
  EXPECT_EQ(Stored("FPS"), 50);
  ExpectFeatures(true);
  EXPECT_EQ(Console(),
            std::vector<std::string>{"fps 50 / dev_model Handset X2 / dev_name night-owl"});
}

// Calls the static function with no component in the scene. Without a stored rate it returns false
// and must leave the settings untouched, down to the change count.
TEST_F(QualityFixture, AStoredRateIsReadStraightFromTheStoreSoThatTheWindowOpensWithIt) {
  QualitySettings& q = QualitySettings::Current();
  const std::uint64_t before = q.changeCount();
  EXPECT_FALSE(AutoQuality::ApplyStoredRate(m_prefs)) << "a first launch has no rate";
  EXPECT_EQ(q.changeCount(), before);
  EXPECT_EQ(q.antiAliasing(), QualitySettings::kDefaultAntiAliasing);
  m_prefs.SetInt("FPS", 29);
  EXPECT_TRUE(AutoQuality::ApplyStoredRate(m_prefs));
  ExpectFeatures(false);
  m_prefs.SetInt("FPS", 58);
  EXPECT_TRUE(AutoQuality::ApplyStoredRate(m_prefs));
  ExpectFeatures(true);
}

}  // namespace
}  // namespace zv
