/*
 * Builds small clips key by key and samples one bone at chosen times, checking the result against
 * values worked out by hand. Time is first wrapped or clamped to the clip length, then each curve
 * interpolates between its neighbouring keys. Positions are compared by their x value, rotations
 * by the angle between two quaternions, so that the sign of a quaternion does not matter. A bone
 * without a curve of some kind yields an empty optional for it, which is why presence is tested
 * apart from value.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/AnimationClip.h"
#include "support/LogCapture.h"

namespace zv {
namespace {

/// Degrees between two rotations, whichever sign their quaternions carry.
float AngleBetween(const glm::quat& a, const glm::quat& b) {
  // A quaternion and its negative are the same rotation, so the sign of the dot product is
  // dropped.
  const float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
  // Rounding can lift the dot product of two equal rotations just above 1, where acos gives NaN;
  // the min keeps it in range.
  return glm::degrees(2.0f * std::acos(std::min(1.0f, d)));
}

glm::quat AboutAxis(float degrees, const glm::vec3& axis) {
  return glm::angleAxis(glm::radians(degrees), axis);
}

struct SampleCase {
  const char* label;
  bool loop;
  float time;
  float expectedX;
};

// GoogleTest picks this up to name a failing case by its label instead of dumping the bytes of the
// struct.
void PrintTo(const SampleCase& c, std::ostream* out) { *out << c.label; }

class AnimationClipSampling : public ::testing::TestWithParam<SampleCase> {};

// A 2 s clip whose bone moves along x from 0 to 20 (keys at 0 and 2 s) with a key in between.
TEST_P(AnimationClipSampling, InterpolatesLinearlyAndWrapsOrClamps) {
  const SampleCase& c = GetParam();
  AnimationClip clip("Move", 2.0f, c.loop);
  // The keys go in as 2, 0 and 1.5 s on purpose: sampling is right only if the clip keeps them
  // sorted by time.
  clip.AddPositionKey("Hips", 2.0f, {20.0f, 0.0f, 0.0f});
  clip.AddPositionKey("Hips", 0.0f, {0.0f, 0.0f, 0.0f});
  clip.AddPositionKey("Hips", 1.5f, {15.0f, 0.0f, 0.0f});
  const BonePose pose = clip.Sample("Hips", c.time);
  ASSERT_TRUE(pose.position.has_value());
  EXPECT_FALSE(pose.rotation.has_value()) << "the bone has no rotation curve";
  EXPECT_NEAR(pose.position->x, c.expectedX, 1e-4f) << c.label;
}

// The curve is x = 10 t throughout. Looping wraps by the 2 s length: 9 s leaves 1 s and reads 10,
// and -0.5 s becomes 1.5 s and reads 15. At exactly 2 s a looping clip is back at 0, while a
// clamped one reads its last key, 20.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimationClipSampling,
    ::testing::Values(SampleCase{"first key", true, 0.0f, 0.0f},
                      SampleCase{"between keys", true, 0.5f, 5.0f},
                      SampleCase{"on an inner key", true, 1.5f, 15.0f},
                      SampleCase{"after the inner key", true, 1.75f, 17.5f},
                      SampleCase{"loop wraps at the length", true, 2.0f, 0.0f},
                      SampleCase{"loop wraps past the length", true, 2.5f, 5.0f},
                      SampleCase{"loop wraps many times", true, 9.0f, 10.0f},
                      SampleCase{"loop wraps negative time", true, -0.5f, 15.0f},
                      SampleCase{"clamped holds the end", false, 2.5f, 20.0f},
                      SampleCase{"clamped at the length", false, 2.0f, 20.0f},
                      SampleCase{"clamped holds the start", false, -1.0f, 0.0f},
                      SampleCase{"clamped inside", false, 1.0f, 10.0f}));

// The keys cover only 1 to 3 s of a 4 s clip, so 0.5 s and 3.5 s lie inside the clip but outside
// the curve, and the nearest key is held rather than extrapolated.
TEST(AnimationClipKeys, CurvesHoldTheirEndKeysOutsideTheirRange) {
  AnimationClip clip("Hold", 4.0f, false);
  clip.AddPositionKey("Arm", 1.0f, {1.0f, 0.0f, 0.0f});
  clip.AddPositionKey("Arm", 3.0f, {3.0f, 0.0f, 0.0f});
  EXPECT_FLOAT_EQ(clip.Sample("Arm", 0.5f).position->x, 1.0f);
  EXPECT_FLOAT_EQ(clip.Sample("Arm", 3.5f).position->x, 3.0f);
  EXPECT_FLOAT_EQ(clip.Sample("Arm", 2.0f).position->x, 2.0f);
  const BonePose none = clip.Sample("Leg", 1.0f);
  EXPECT_FALSE(none.position.has_value());
  EXPECT_FALSE(none.rotation.has_value());
}

TEST(AnimationClipKeys, AKeyAtAnExistingTimeReplacesIt) {
  AnimationClip clip("Replace", 1.0f, false);
  clip.AddPositionKey("Arm", 0.0f, {0.0f, 0.0f, 0.0f});
  clip.AddPositionKey("Arm", 1.0f, {4.0f, 0.0f, 0.0f});
  clip.AddPositionKey("Arm", 1.0f, {2.0f, 0.0f, 0.0f});
  ASSERT_EQ(clip.curves().size(), 1u);
  EXPECT_EQ(clip.curves()[0].positions.size(), 2u);
  // Halfway between 0 and the replacing key's 2 is 1; the older key's 4 would have given 2.
  EXPECT_FLOAT_EQ(clip.Sample("Arm", 0.5f).position->x, 1.0f);
}

TEST(AnimationClipRotation, QuaternionKeysSlerpAlongTheShortestArc) {
  AnimationClip clip("Turn", 1.0f, false);
  const glm::vec3 up(0.0f, 1.0f, 0.0f);
  clip.AddRotationKey("Head", 0.0f, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  clip.AddRotationKey("Head", 1.0f, AboutAxis(90.0f, up));
  EXPECT_LT(AngleBetween(*clip.Sample("Head", 0.5f).rotation, AboutAxis(45.0f, up)), 0.01f);
  EXPECT_LT(AngleBetween(*clip.Sample("Head", 0.25f).rotation, AboutAxis(22.5f, up)), 0.01f);

  // 270 degrees one way is 90 the other: the halfway pose is -45, not 135.
  AnimationClip back("TurnBack", 1.0f, false);
  back.AddRotationKey("Head", 0.0f, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  back.AddRotationKey("Head", 1.0f, AboutAxis(270.0f, up));
  EXPECT_LT(AngleBetween(*back.Sample("Head", 0.5f).rotation, AboutAxis(-45.0f, up)), 0.01f);
}

// As quaternions 0 and 360 degrees are one rotation, and a slerp between them would stand still.
// Interpolating the angle itself gives 90, 180 and 270 degrees at the three times.
TEST(AnimationClipRotation, EulerKeysInterpolateAngleByAngleSoAWheelTurnsAFullCircle) {
  AnimationClip clip("Wheel", 1.0f, true);
  const glm::vec3 across(1.0f, 0.0f, 0.0f);
  clip.AddEulerKey("Wheel", 0.0f, {0.0f, 0.0f, 0.0f});
  clip.AddEulerKey("Wheel", 1.0f, {360.0f, 0.0f, 0.0f});
  for (float t : {0.25f, 0.5f, 0.75f}) {
    EXPECT_LT(AngleBetween(*clip.Sample("Wheel", t).rotation, AboutAxis(360.0f * t, across)), 0.01f)
        << "at " << t << " s";
  }
}

TEST(AnimationClipRotation, ABoneRotatesByOneKindOfKeyOnly) {
  test::LogCapture log;
  AnimationClip clip("Mixed", 1.0f, false);
  clip.AddRotationKey("Head", 0.0f, AboutAxis(30.0f, {0.0f, 1.0f, 0.0f}));
  // The bone already has a quaternion key, so this Euler key is refused with one error, and the
  // sample at 1 s still holds the 30 degrees of the first key.
  clip.AddEulerKey("Head", 1.0f, {0.0f, 90.0f, 0.0f});
  ASSERT_EQ(clip.curves().size(), 1u);
  EXPECT_TRUE(clip.curves()[0].eulerRotations.empty());
  EXPECT_EQ(log.Lines("error").size(), 1u);
  EXPECT_LT(AngleBetween(*clip.Sample("Head", 1.0f).rotation, AboutAxis(30.0f, {0, 1, 0})), 0.01f);
}

TEST(AnimationClipRotation, AClipOfNoLengthReadsItsFirstPose) {
  AnimationClip clip("Pose", 0.0f, true);
  clip.AddPositionKey("Hips", 0.0f, {1.0f, 0.0f, 0.0f});
  clip.AddPositionKey("Hips", 1.0f, {2.0f, 0.0f, 0.0f});
  // With a length of 0 the time counts as 0 whatever is asked for. Sampling the curve at 0.7 s
  // would give 1.7 instead.
  EXPECT_FLOAT_EQ(clip.Sample("Hips", 0.7f).position->x, 1.0f);
}

}  // namespace
}  // namespace zv
