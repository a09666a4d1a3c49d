/*
 * Checks the markers that show flight distance: the sign that travels with the rider, the circle
 * on the ground below and the sign for the best flight. Tests write the rider's position and
 * distance into Data, run frames and read the resulting texts, scales and active flags. The rows
 * of a table share one marker and run in order, so they also show that a marker can change back.
 */
#include <gtest/gtest.h>

#include <string>

#include "WorldFixture.h"
#include "content/MarkerContent.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "world/CurrentFlyDistance.h"
#include "world/DownCircle.h"
#include "world/MaxFlyDistance.h"

namespace zv::test {
namespace {

using DistanceMarkersTest = WorldFixture;

// Halves go up: 10.5 is exact in binary and gives 11, where rounding to even would give 10.
TEST_F(DistanceMarkersTest, DistanceTextIsTheNearestWholeMetre) {
  const struct {
    float d;
    const char* text;
  } rows[] = {{10.4f, "10 m"},  {10.5f, "11 m"},      {10.6f, "11 m"},
              {99.6f, "100 m"}, {1234.49f, "1234 m"}, {10000.0f, "10000 m"}};
  for (const auto& r : rows) EXPECT_EQ(CurrentFlyDistance::Format(r.d), r.text) << r.d;
}

// The limit itself is hidden, since 10.0 shows nothing and 10.4 does. The sign takes over the
// rider's z within one frame, hidden or not. Texts are compared only while shown, so those of the
// hidden rows have no effect.
TEST_F(DistanceMarkersTest, CurrentSignFollowsTheRiderAndShowsBeyondTenMetres) {
  Object& sign = scene.Instantiate(CurrentFlySignTemplate());
  auto* c = sign.GetComponent<CurrentFlyDistance>();
  ASSERT_TRUE(c && c->m_distance && c->m_image);
  const struct {
    float d;
    bool shown;
    const char* text;
  } rows[] = {{-1.0f, false, ""},
              {10.0f, false, ""},
              {10.4f, true, "10 m"},
              {57.2f, true, "57 m"},
              {8.0f, false, "57 m"}};
  float z = 0.0f;
  for (const auto& r : rows) {
    z += 30.0f;
    Data::s_playerPosition.z = z;
    Data::s_distanceInAir = r.d;
    RunFrames(1);
    SCOPED_TRACE(r.d);
    EXPECT_FLOAT_EQ(sign.transform().position().z, z);
    EXPECT_EQ(c->m_distance->object().activeSelf(), r.shown);
    EXPECT_EQ(c->m_image->object().activeSelf(), r.shown);
    if (r.shown) {
      EXPECT_EQ(c->m_distance->text, r.text);
    }
  }
}

// The sign outlives the end of the run by more than 0.1 s and is empty by 0.3 s.
TEST_F(DistanceMarkersTest, CurrentSignEmptiesShortlyAfterTheRunEnds) {
  Object& sign = scene.Instantiate(CurrentFlySignTemplate());
  auto* c = sign.GetComponent<CurrentFlyDistance>();
  Data::s_distanceInAir = 80.0f;
  Data::s_playerPosition.z = 100.0f;
  RunFrames(1);
  ASSERT_EQ(c->m_distance->text, "80 m");
  Data::s_isGameOver = true;
  RunFor(0.1);
  EXPECT_EQ(c->m_distance->text, "80 m");
  EXPECT_TRUE(c->m_image->object().activeSelf());
  RunFor(0.2);
  EXPECT_EQ(c->m_distance->text, "");
  EXPECT_FALSE(c->m_image->object().activeSelf());
  // The distance is still 80, which would show during a run; after the end the sign keeps
  // following but must stay blank.
  Data::s_playerPosition.z = 120.0f;
  RunFor(0.5);
  EXPECT_FLOAT_EQ(sign.transform().position().z, 120.0f);
  EXPECT_EQ(c->m_distance->text, "");
}

TEST_F(DistanceMarkersTest, GroundCircleGrowsWithHeightAndHidesUpToTenMetres) {
  Object& circle = scene.CreateObject("DownCircle");
  BuildGroundCircle(circle, CircleSettings{});
  const struct {
    float y;
    float d;
    float scale;
  } rows[] = {{-3.0f, 50.0f, 0.2f}, {0.0f, 50.0f, 0.2f},  {10.0f, 50.0f, 0.6f},
              {20.0f, 50.0f, 1.0f}, {45.0f, 50.0f, 1.0f}, {10.0f, 10.0f, 0.0f},
              {10.0f, 10.01f, 0.6f}};
  for (const auto& r : rows) {
    Data::s_playerPosition = {1.5f, r.y, 200.0f};
    Data::s_distanceInAir = r.d;
    RunFrames(1);
    SCOPED_TRACE("y " + std::to_string(r.y) + " d " + std::to_string(r.d));
    const glm::vec3 s = circle.transform().localScale();
    EXPECT_NEAR(s.x, r.scale, 1e-5f);
    EXPECT_NEAR(s.y, r.scale, 1e-5f);
    EXPECT_EQ(s.z, 0.0f);
    if (r.scale > 0.0f) {
      const glm::vec3 p = circle.transform().position();
      // The rider's x of 1.5 is ignored; the circle stays on the centre line, just above the
      // ground, and follows z only.
      EXPECT_EQ(p.x, 0.0f);
      EXPECT_NEAR(p.y, 0.05f, 1e-6f);
      EXPECT_EQ(p.z, 200.0f);
    }
  }
}

TEST_F(DistanceMarkersTest, BestSignGlowsUntilTheRiderPassesTheBest) {
  // Stored before the sign is created, so that the sign finds a best distance to work with.
  Stats::Instance().MaxFlyDistance(50.0f);
  Object& sign = scene.Instantiate(MaxFlySignTemplate());
  auto* c = sign.GetComponent<MaxFlyDistance>();
  ASSERT_TRUE(c && c->m_glow);
  const struct {
    float d;
    bool glow;
  } rows[] = {{-1.0f, true}, {50.0f, true}, {50.01f, false}, {120.0f, false}, {49.0f, true}};
  // The glow is decided anew each frame: exactly 50 still glows, 50.01 does not, and falling back
  // to 49 lights it again.
  for (const auto& r : rows) {
    Data::s_distanceInAir = r.d;
    RunFrames(1);
    EXPECT_EQ(c->m_glow->activeSelf(), r.glow) << r.d;
  }
  // Flying 120 does not raise the best that the sign compares against.
  EXPECT_FLOAT_EQ(c->m_maxDistance, 50.0f);
  EXPECT_TRUE(c->m_distance->object().activeSelf());
  EXPECT_EQ(c->m_distance->text, "BEST") << "the label is the template's own";
}

// Needs Stats without a stored best, so the 50 written by the test above must not carry over.
TEST_F(DistanceMarkersTest, BestSignWithoutABestHidesItsTexts) {
  Object& sign = scene.Instantiate(MaxFlySignTemplate());
  auto* c = sign.GetComponent<MaxFlyDistance>();
  RunFrames(1);
  EXPECT_FALSE(c->m_distance->object().activeSelf());
  EXPECT_FALSE(c->m_meshText->activeSelf());
  EXPECT_FALSE(c->m_image->object().activeSelf());
}

}  // namespace
}  // namespace zv::test
