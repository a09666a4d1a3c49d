/*
 * Feeds ResolutionTuner frames of chosen length by calling OnFrame directly, without a main loop,
 * and reads the outcome from the shared RenderScale. Slow frames drop the scale at once to the
 * quarter step that should fit a 60 fps frame, while fast ones raise it by one step after a wait.
 * RenderScale is global state, so tests set the device ratio first and reset it at the end.
 */
#include "services/ResolutionTuner.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/core/Platform.h"
#include "platform/core/Scene.h"
#include "platform/render/RenderScale.h"
#include "platform/store/MemoryPrefStore.h"

namespace zv {
namespace {

class ResolutionTunerTest : public ::testing::Test {
 protected:
  void SetUp() override { RenderScale::Current().SetDeviceRatio(3.0f); }
  void TearDown() override { RenderScale::Current().Reset(); }

  /// Frames of `length` seconds for about `seconds`.
  void Run(double seconds, double length) {
    for (double t = 0.0; t < seconds - 1e-9; t += length) m_tuner.OnFrame(length);
  }
  /// Frames of `length` seconds until the scale changes (at most `limit` seconds): how long it
  /// took.
  double UntilChange(double limit, double length) {
    // Watches the change count, so a move in either direction ends the wait. The returned time
    // includes the frame that made the change; without one it is about `limit`.
    const std::uint64_t before = RenderScale::Current().changeCount();
    double t = 0.0;
    while (t < limit && RenderScale::Current().changeCount() == before) {
      m_tuner.OnFrame(length);
      t += length;
    }
    return t;
  }
  float Scale() const { return RenderScale::Current().scale(); }

  Scene m_scene;
  // Built with the fixture, hence before SetUp sets the device ratio, and after m_scene, which
  // owns the component.
  ResolutionTuner& m_tuner = m_scene.CreateObject("tuner").AddComponent<ResolutionTuner>();
};

TEST_F(ResolutionTunerTest, APhoneStartsAtTwiceThePagePixelsAndSlowFramesLowerItAtOnceToWhatFits) {
  EXPECT_EQ(Scale(), 2.0f) << "a 3x screen starts at 2x";
  EXPECT_FALSE(ResolutionTuner::Settled());
  Run(ResolutionTuner::kStartUp - 0.05, 0.2);
  EXPECT_EQ(Scale(), 2.0f) << "the start-up's frames do not count";
  // Frames of 40 ms at 2x: the cost of a 60 fps frame is at 2 * sqrt(16.7 / 40) = 1.29.
  Run(1.1, 0.04);
  EXPECT_EQ(Scale(), 1.25f);
  // At 1.25x, 30 ms frames give 1.25 * sqrt(16.7 / 30) = 0.93, which is under the floor of 1.
  Run(1.1, 0.03);
  EXPECT_EQ(Scale(), 1.0f) << "still slow: the floor, the page's own pixels";
  EXPECT_TRUE(ResolutionTuner::Settled()) << "at the floor the features may be measured";
  Run(5.0, 0.05);
  EXPECT_EQ(Scale(), 1.0f);
}

TEST_F(ResolutionTunerTest, FastFramesRaiseTheScaleAStepAtATimeAndARaiseThatFailsWaitsTwiceAsLong) {
  Run(ResolutionTuner::kStartUp, 0.016);
  // 2 * sqrt(16.7 / 35) = 1.38, taken down to the quarter step 1.25.
  Run(1.05, 0.035);
  ASSERT_EQ(Scale(), 1.25f);
  double waited = UntilChange(60.0, 0.016);
  EXPECT_GE(waited, ResolutionTuner::kRaiseBackoff - 0.1);
  EXPECT_LE(waited, ResolutionTuner::kRaiseBackoff + 1.1);
  EXPECT_EQ(Scale(), 1.5f) << "one step up";
  EXPECT_FALSE(ResolutionTuner::Settled()) << "a raise is measured again before the features";
  // 1.5 * sqrt(16.7 / 24) is about 1.25, so the failed raise is undone by exactly one step.
  Run(1.05, 0.024);  // too much: back down, to what fits
  EXPECT_EQ(Scale(), 1.25f);
  waited = UntilChange(60.0, 0.016);
  EXPECT_GE(waited, 2.0 * ResolutionTuner::kRaiseBackoff - 0.1)
      << "the next raise waits twice as long";
  // Reaching the time limit could also satisfy the lower bound above; the scale proves that a
  // raise really took place.
  EXPECT_EQ(Scale(), 1.5f);
}

// Each inner block is one start of the game: its scene and tuner end with it, while the preference
// store carries over.
TEST(ResolutionTunerStore, ASettledScaleIsWhereTheNextStartBeginsNeverAboveTheCeiling) {
  MemoryPrefStore prefs;
  Platform::Install({.prefs = &prefs});
  RenderScale::Current().SetDeviceRatio(3.0f);
  {
    Scene scene;
    auto& tuner = scene.CreateObject("tuner").AddComponent<ResolutionTuner>();
    for (double t = 0.0; t < ResolutionTuner::kStartUp + 1.05; t += 0.035) tuner.OnFrame(0.035);
    ASSERT_EQ(RenderScale::Current().scale(), 1.25f);
    EXPECT_EQ(prefs.GetInt(ResolutionTuner::kStoreKey, 0), 0) << "not kept before it settles";
    for (double t = 0.0; t < ResolutionTuner::kSettledAfter + 1.1; t += 0.016) tuner.OnFrame(0.016);
    // The scale is kept as a whole percentage, 1.25 as 125.
    EXPECT_EQ(prefs.GetInt(ResolutionTuner::kStoreKey, 0), 125);
    EXPECT_FALSE(prefs.HasUnsavedChanges());
  }
  RenderScale::Current().SetDeviceRatio(3.0f);
  {
    Scene scene;
    scene.CreateObject("tuner").AddComponent<ResolutionTuner>();
    EXPECT_EQ(RenderScale::Current().scale(), 1.25f) << "the next start begins where it settled";
  }
  // 300 stands for 3x, which the screen itself could show, so only the tuner's ceiling can bring
  // it down to 2x.
  prefs.SetInt(ResolutionTuner::kStoreKey, 300);
  RenderScale::Current().SetDeviceRatio(3.0f);
  {
    Scene scene;
    scene.CreateObject("tuner").AddComponent<ResolutionTuner>();
    EXPECT_EQ(RenderScale::Current().scale(), 2.0f) << "never above twice the page's pixels";
  }
  RenderScale::Current().Reset();
  Platform::Uninstall();
}

TEST_F(ResolutionTunerTest, StallsAndAScreenWithNothingToChooseLeaveTheScaleAlone) {
  Run(ResolutionTuner::kStartUp, 0.016);
  // Counted as slow frames, these would ask for 2 * sqrt(0.0167) = 0.26 and send the scale to the
  // floor.
  Run(3.0, 1.0);  // the page in the background: each frame a second long
  EXPECT_EQ(Scale(), 2.0f);
  RenderScale::Current().SetDeviceRatio(1.0f);
  EXPECT_TRUE(ResolutionTuner::Settled());
  Run(3.0, 0.1);
  EXPECT_EQ(Scale(), 1.0f);
}

}  // namespace
}  // namespace zv
