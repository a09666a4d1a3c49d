// The slow motion of real-time play: frames of real time are handed on shorter, at about a third
// of their length, for at most 0.4 s of real time; outside it, and once its window has passed on
// the game's clock (as under automation, which never asks), frames are handed on whole.
#include "world/SlowMotion.h"

#include <cmath>

#include <gtest/gtest.h>

namespace zv {
namespace {

constexpr double kFrame = 1.0 / 60.0;

/// Plays frames of `frame` real seconds from clock reading `start` as the real-time loop does;
/// returns the real seconds until the slow motion no longer covers the clock, and the game
/// seconds they stood for.
std::pair<double, double> Play(const SlowMotion& slow, double start, double frame) {
  double clock = start;
  double real = 0.0;
  while (slow.Covers(clock) && real < 5.0) {
    clock += slow.Pace(clock, frame);
    real += frame;
  }
  return {real, clock - start};
}

struct WindowCase {
  const char* name;
  double asked;
  double frame;
  double lasts;
};

void PrintTo(const WindowCase& c, std::ostream* out) { *out << c.name; }

class SlowMotionWindow : public ::testing::TestWithParam<WindowCase> {};

TEST_P(SlowMotionWindow, LastsItsRealTimeAtAThirdOfTheSpeed) {
  const WindowCase& c = GetParam();
  SlowMotion slow;
  slow.Start(10.0, c.asked);
  EXPECT_NEAR(slow.Pace(10.0, c.frame), SlowMotion::kPace * c.frame, 1e-9)
      << "a third of the speed at once";
  const auto [real, game] = Play(slow, 10.0, c.frame);
  EXPECT_NEAR(real, c.lasts, c.frame + 1e-9);
  // The last frame may run on past the slow motion and round up to a whole frame.
  EXPECT_GE(game, slow.GameSpan() - 1e-9);
  EXPECT_LE(game, slow.GameSpan() + 2.0 * c.frame + 1e-9);
  EXPECT_LT(game, 0.55 * real) << "about half the speed overall, or slower";
  const double frames = game / c.frame;
  EXPECT_NEAR(frames, std::round(frames), 1e-6)
      << "it ends on a whole number of frames: the frames after it fall where they would have";
  EXPECT_DOUBLE_EQ(slow.Pace(10.0 + game, c.frame), c.frame) << "then real time again";
}

INSTANTIATE_TEST_SUITE_P(Windows, SlowMotionWindow,
                         ::testing::Values(WindowCase{"Longest", 0.4, kFrame, 0.4},
                                           WindowCase{"Shorter", 0.35, kFrame, 0.35},
                                           WindowCase{"TooLongIsCut", 3.0, kFrame,
                                                      SlowMotion::kMaxRealSeconds},
                                           WindowCase{"SlowDisplay", 0.4, 1.0 / 24.0, 0.4},
                                           WindowCase{"FastDisplay", 0.4, 1.0 / 144.0, 0.4}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(SlowMotionRules, EasesBackToRealTimeAndLeavesOtherClockReadingsAlone) {
  EXPECT_DOUBLE_EQ(SlowMotion::PaceAt(0.0, 0.4), SlowMotion::kPace);
  EXPECT_DOUBLE_EQ(SlowMotion::PaceAt(0.29, 0.4), SlowMotion::kPace);
  EXPECT_GT(SlowMotion::PaceAt(0.35, 0.4), SlowMotion::kPace);
  EXPECT_LT(SlowMotion::PaceAt(0.35, 0.4), 1.0);
  EXPECT_DOUBLE_EQ(SlowMotion::PaceAt(0.4, 0.4), 1.0);

  SlowMotion slow;
  EXPECT_DOUBLE_EQ(slow.Pace(0.0, kFrame), kFrame) << "none started";
  slow.Start(5.0);
  EXPECT_DOUBLE_EQ(slow.Pace(4.9, kFrame), kFrame) << "before it";
  EXPECT_DOUBLE_EQ(slow.Pace(5.0 + slow.GameSpan() + 0.01, kFrame), kFrame)
      << "its window has passed";
  EXPECT_DOUBLE_EQ(slow.Pace(5.0, 0.0), 0.0);
  // A frame that runs out of the window is slow only for its part inside it, and ends the slow
  // motion on a whole number of frames of its length since the start.
  const double frame = 0.25;
  const double first = slow.Pace(5.0, frame);
  EXPECT_NEAR(first, SlowMotion::kPace * frame, 1e-9);
  const double second = slow.Pace(5.0 + first, frame);
  EXPECT_GT(second, slow.GameSpan() - first + (2.0 * frame - SlowMotion::kMaxRealSeconds) - 1e-3);
  const double frames = (first + second) / frame;
  EXPECT_NEAR(frames, std::round(frames), 1e-6);
  EXPECT_DOUBLE_EQ(slow.Pace(5.0, 1.0), 1.0) << "a stall longer than the slow motion is not slowed";
}

}  // namespace
}  // namespace zv
