/*
 * Checks three static rules of PlayerController as plain functions, without a scene or a running
 * game: thrust near the ceiling, the sign of the attitude correction, and the landing factor. The
 * first two are driven by tables, in which the rows at the edges of a range matter most.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "player/PlayerController.h"

namespace zv {
namespace {

struct ThrustCase {
  float y;
  bool rising;
  glm::vec3 expected;
};

void PrintTo(const ThrustCase& c, std::ostream* out) {
  *out << "height " << c.y << (c.rising ? ", rising" : ", falling");
}

class ThrustTest : public ::testing::TestWithParam<ThrustCase> {};

TEST_P(ThrustTest, CeilingTurnsVerticalThrustIntoASpring) {
  const ThrustCase& c = GetParam();
  // The same thrust goes in each time, under a ceiling of 100. Sideways and forward parts must
  // come out unchanged; height and direction may alter the vertical part alone.
  const glm::vec3 t = PlayerController::ThrustFor({0.0f, 2.0f, 3.0f}, c.y, 100.0f, c.rising);
  EXPECT_NEAR(t.x, c.expected.x, 1e-5f);
  EXPECT_NEAR(t.y, c.expected.y, 1e-5f);
  EXPECT_NEAR(t.z, c.expected.z, 1e-5f);
}

// At 60 rising and 20 falling the thrust passes through. From 80 to 100 the vertical part drops
// from 0 to -5 when rising and from 7.5 to 5 when falling, so a falling rider is still held up. At
// 120 it is -5 as at 100: the downward push has a limit.
INSTANTIATE_TEST_SUITE_P(Heights, ThrustTest,
                         ::testing::Values(ThrustCase{60.0f, true, {0.0f, 2.0f, 3.0f}},
                                           ThrustCase{20.0f, false, {0.0f, 2.0f, 3.0f}},
                                           ThrustCase{80.0f, true, {0.0f, 0.0f, 3.0f}},
                                           ThrustCase{100.0f, true, {0.0f, -5.0f, 3.0f}},
                                           ThrustCase{120.0f, true, {0.0f, -5.0f, 3.0f}},
                                           ThrustCase{80.0f, false, {0.0f, 7.5f, 3.0f}},
                                           ThrustCase{100.0f, false, {0.0f, 5.0f, 3.0f}}));

struct AttitudeCase {
  float qx;
  int expected;
};

void PrintTo(const AttitudeCase& c, std::ostream* out) { *out << "qx " << c.qx; }

class AttitudeTest : public ::testing::TestWithParam<AttitudeCase> {};

TEST_P(AttitudeTest, BangBangHoldsBetweenTargetAndTargetLessATenth) {
  EXPECT_EQ(PlayerController::AttitudeSign(GetParam().qx, 0.5f), GetParam().expected);
}

// From 0.4 to 0.5, both ends included, the answer is 0; below that it is 1. The sign of qx does
// not matter at 0.6, but 1.0 gives 0 and not -1. NaN must also give 0, so a broken rotation asks
// for no turn.
INSTANTIATE_TEST_SUITE_P(
    Rotations, AttitudeTest,
    ::testing::Values(AttitudeCase{0.6f, -1}, AttitudeCase{-0.6f, -1}, AttitudeCase{1.0f, 0},
                      AttitudeCase{0.5f, 0}, AttitudeCase{0.45f, 0}, AttitudeCase{0.4f, 0},
                      AttitudeCase{0.3f, 1}, AttitudeCase{0.0f, 1},
                      AttitudeCase{std::numeric_limits<float>::quiet_NaN(), 0}));

// The factor is speed / 250, capped at 1: 125 gives 0.5, and 400 gives 1 instead of 1.6.
TEST(LandingFactorTest, GrowsWithSpeedUpTo250) {
  EXPECT_FLOAT_EQ(PlayerController::LandingFactor(0.0f), 0.0f);
  EXPECT_FLOAT_EQ(PlayerController::LandingFactor(125.0f), 0.5f);
  EXPECT_FLOAT_EQ(PlayerController::LandingFactor(250.0f), 1.0f);
  EXPECT_FLOAT_EQ(PlayerController::LandingFactor(400.0f), 1.0f);
}

}  // namespace
}  // namespace zv
