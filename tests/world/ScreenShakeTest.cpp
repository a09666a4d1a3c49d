// The run view's jolts: a shake and a bounce move the camera within their size and die out
// within their time, the same on every run.
#include "world/ScreenShake.h"

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

namespace zv {
namespace {

// Sizes and times are what the test asks for; the expected duration is listed apart because a long
// request is cut.
struct JoltCase {
  const char* name;
  bool bounce;
  float size;
  float seconds;
  /// The jolt's time once held to kMaxSeconds.
  float lasts;
};

void PrintTo(const JoltCase& c, std::ostream* out) { *out << c.name; }

class ScreenShakeTest : public ::testing::TestWithParam<JoltCase> {
 protected:
  // Lets one test body serve both kinds of jolt, and starts two objects in exactly the same way.
  void Start(ScreenShake& s) const {
    const JoltCase& c = GetParam();
    if (c.bounce) {
      s.Bounce(c.size, c.seconds);
    } else {
      s.Shake(c.size, c.seconds);
    }
  }
};

TEST_P(ScreenShakeTest, MovesWithinItsSizeAndDiesOutWithinItsTime) {
  const JoltCase& c = GetParam();
  ScreenShake shake;
  Start(shake);
  // A second jolt advanced in step with the first shows that the motion depends on its inputs and
  // time alone, not on a random draw.
  ScreenShake again;
  Start(again);
  constexpr float kFrame = 1.0f / 60.0f;
  float largest = 0.0f;
  float moved = 0.0f;
  float t = 0.0f;
  while (shake.active()) {
    const glm::vec3 offset = shake.Offset();
    EXPECT_EQ(offset, again.Offset()) << "the same jolt every time, at " << t << " s";
    largest = std::max(largest, glm::length(offset));
    // A bounce is measured on the vertical axis and a shake on the horizontal one, while the
    // largest value takes the whole length.
    moved = std::max(moved, std::abs(c.bounce ? offset.y : offset.x));
    shake.Advance(kFrame);
    again.Advance(kFrame);
    t += kFrame;
    // Also ends the loop if a jolt stays active for good.
    ASSERT_LE(t, ScreenShake::kMaxSeconds + kFrame) << "still shaking";
  }
  // Time is counted in whole frames, so the end may be off by one frame.
  EXPECT_NEAR(t, c.lasts, kFrame);
  EXPECT_EQ(shake.Offset(), glm::vec3(0.0f)) << "back on the rest";
  EXPECT_LE(largest, c.size * 1.25f) << "never far beyond its size";
  EXPECT_GE(moved, c.size * 0.5f) << "it shows";
}

INSTANTIATE_TEST_SUITE_P(
    Jolts, ScreenShakeTest,
    ::testing::Values(JoltCase{"ShortShake", false, 0.2f, 0.25f, 0.25f},
                      JoltCase{"LongShakeIsCut", false, 0.2f, 2.0f, ScreenShake::kMaxSeconds},
                      JoltCase{"Bounce", true, 0.3f, 0.3f, 0.3f},
                      JoltCase{"LongBounceIsCut", true, 0.1f, 1.0f, ScreenShake::kMaxSeconds}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(ScreenShakeRules, AWeakerShakeGivesWayToAStrongerOneAndNotTheOtherWayRound) {
  ScreenShake shake;
  shake.Shake(0.3f, 0.3f);
  shake.Advance(0.05f);
  // About 0.25 s are left. Had the weak shake been accepted, this would read 0.3.
  const float left = shake.ShakeLeft();
  shake.Shake(0.05f, 0.3f);
  EXPECT_FLOAT_EQ(shake.ShakeLeft(), left) << "the weak one is dropped";
  // Strength decides, not duration: the new shake wins although its 0.2 s are shorter than what
  // was left.
  shake.Shake(0.5f, 0.2f);
  EXPECT_FLOAT_EQ(shake.ShakeLeft(), 0.2f) << "the strong one takes over";
  shake.Bounce(0.2f, 0.3f);
  EXPECT_FLOAT_EQ(shake.BounceLeft(), 0.3f) << "a bounce runs beside a shake";
  EXPECT_FLOAT_EQ(shake.ShakeLeft(), 0.2f);
}

}  // namespace
}  // namespace zv
