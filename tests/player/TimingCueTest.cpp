/*
 * Checks the timing cue twice: its fill curve alone, from a distance and a jump factor, and then
 * its display during a run, from the first tap through the start zones to the launch.
 */
#include "platform/core/Object.h"
#include "platform/ui/Image.h"
#include "player/RiderGame.h"
#include "ui/GameUI.h"
#include "ui/UIProc.h"

namespace zv::test {
namespace {

class TimingCueTest : public RiderGame {
 protected:
  GameUI& display() { return *UIProc::InRunDisplay(); }
};

TEST_F(TimingCueTest, TheCueFillsTowardThePerfectZoneAndDrainsAfterIt) {
  GameUI& ui = display();
  ASSERT_FLOAT_EQ(ui.m_cueReadyFrom, -6.0f) << "the designers' ramp";
  ASSERT_FLOAT_EQ(ui.m_cuePerfectFrom, -3.5f);
  ASSERT_FLOAT_EQ(ui.m_cuePerfectTo, -2.3f);
  ASSERT_FLOAT_EQ(ui.m_cueReadyTo, 0.0f);
  // The fill is linear on both sides of the perfect zone: -4.75 is 1.25 of the 2.5 m from -6 to
  // -3.5, so 0.5, and -1.15 is half of the last 2.3 m. Outside the ramp it is 0.
  const struct {
    float d;
    float factor;
    float fill;
  } cases[] = {{-6.0f, 0.5f, 0.0f}, {-4.75f, 0.75f, 0.5f}, {-3.6f, 0.75f, 0.96f},
               {-3.0f, 1.0f, 1.0f}, {-2.3f, 0.75f, 1.0f},  {-1.15f, 0.5f, 0.5f},
               {0.0f, 0.5f, 0.0f},  {2.0f, 0.5f, 0.0f},    {-8.0f, 0.5f, 0.0f}};
  for (const auto& c : cases) EXPECT_NEAR(ui.CueFill(c.d, c.factor), c.fill, 1e-5f) << c.d;
}

TEST_F(TimingCueTest, TheCueShowsThroughTheStartZonesUntilTheLaunch) {
  NewRun();
  Tap();
  Object& cue = *display().m_timingCue;
  ASSERT_TRUE(RunUntil([] { return Data::s_firstJumpFactor != 0.0f; }, 5.0));
  app->RunFrames(1);
  EXPECT_TRUE(cue.activeSelf()) << "in the start zones";
  // Waiting for exactly 1 puts the second tap, the launch, inside the perfect zone.
  ASSERT_TRUE(RunUntil([] { return Data::s_firstJumpFactor == 1.0f; }, 2.0));
  app->RunFrames(1);
  EXPECT_FLOAT_EQ(display().m_timingCueFill->fillAmount, 1.0f) << "full in the perfect zone";
  EXPECT_EQ(display().m_cueTicks, 4) << "a tick each quarter, the last on entering it";
  Tap();
  app->RunFrames(2);
  EXPECT_FALSE(cue.activeSelf()) << "gone once launched";
}

}  // namespace
}  // namespace zv::test
