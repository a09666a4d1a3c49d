#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/CatalogueContent.h"
#include "platform/core/Animator.h"
#include "player/DynamicTargetController.h"
#include "player/StaticObjectController.h"
#include "player/TrackFixture.h"

namespace zv::test {
namespace {

using TrackBikeDriverTest = TrackFixture;

TEST(TrackBikeDriverLean, ProfileRisesToOneHalfwayAndFallsBackToZero) {
  struct Case {
    float max;
    float offset;
    float expected;
  };
  const Case
      cases[] =
          {
              {2.0f, 0.0f, 0.0f},     {2.0f, 0.25f, 0.25f},
              {2.0f, 0.5f, 0.5f},     {2.0f, 1.0f, 1.0f},
              {2.0f, 1.5f, 0.5f},     {2.0f, 2.0f, 0.0f},
              {2.0f, -1.0f, 1.0f},    {2.0f, -1.75f, 0.25f},
              {2.0f, 2.025f, 0.025f},  // just past the largest offset, as the swerve can leave it
              {4.0f, 1.0f, 0.5f},     {4.0f, 2.0f, 1.0f},
              {0.0f, 1.0f, 0.0f},  // no room to swerve: upright, not a division by zero
          };
  for (const Case& c : cases) {
    DynamicTargetController driver;
    driver.m_maxDetourOfffset = c.max;
    driver.m_detourOffset = c.offset;
    EXPECT_NEAR(driver.Pos(), c.expected, 1e-5f) << "M " << c.max << " o " << c.offset;
  }
}

/// One physics step of the swerve toward +x: whether the driver is in an obstacle zone, and what
/// it shows after the step. Toward -x everything but the zone flag is mirrored.
struct SwerveStep {
  bool inZone;
  float x;       // position: start x plus the offset before the step
  float lean;    // degrees about z
  float offset;  // after the step
};

/// M = 2, d = 0.25, largest lean 20 degrees, start x 0: lean = min(2 Pos(o), 1) x 20 with o the
/// offset before the step, against the swerve (negative toward +x in a zone).
const std::vector<SwerveStep> kSwerveTowardPlusX = {
    {true, 0.0f, 0.0f, 0.25f},   {true, 0.25f, -10.0f, 0.5f}, {true, 0.5f, -20.0f, 0.75f},
    {true, 0.75f, -20.0f, 1.0f}, {true, 1.0f, -20.0f, 1.25f}, {true, 1.25f, -20.0f, 1.5f},
    {true, 1.5f, -20.0f, 1.75f}, {true, 1.75f, -10.0f, 2.0f}, {true, 2.0f, 0.0f, 2.0f},
    {true, 2.0f, 0.0f, 2.0f},  // held at the largest offset, upright
    {false, 2.0f, 0.0f, 1.75f},  {false, 1.75f, 10.0f, 1.5f}, {false, 1.5f, 20.0f, 1.25f},
    {true, 1.25f, -20.0f, 1.5f},  // back into a zone: turns out again
    {false, 1.5f, 20.0f, 1.25f}, {false, 1.25f, 20.0f, 1.0f}, {false, 1.0f, 20.0f, 0.75f},
    {false, 0.75f, 20.0f, 0.5f}, {false, 0.5f, 20.0f, 0.25f}, {false, 0.25f, 10.0f, 0.0f},
    {false, 0.0f, 0.0f, 0.0f},  // back on its line, upright
};

TEST_F(TrackBikeDriverTest, SwervesStepByStepAndLeansIntoTheSwerve) {
  Rider(false);
  for (const bool towardPlusX : {true, false}) {
    Object& o = scene.CreateObject(towardPlusX ? "Plus" : "Minus");
    o.transform().SetPosition({3.0f, 0.7f, 5.0f});
    auto& driver = o.AddComponentWith<DynamicTargetController>([&](DynamicTargetController& d) {
      d.m_maxDetourOfffset = 2.0f;
      d.m_detourSpeed = 0.25f;
      d.m_maxAngle = 20.0f;
      d.m_isFrontDetour = towardPlusX;
    });
    const float sign = towardPlusX ? 1.0f : -1.0f;
    for (std::size_t i = 0; i < kSwerveTowardPlusX.size(); ++i) {
      const SwerveStep& s = kSwerveTowardPlusX[i];
      driver.m_isInObstacleZone = s.inZone;
      Steps(1);
      const glm::vec3 at = o.transform().position();
      const std::string where = (towardPlusX ? "+x step " : "-x step ") + std::to_string(i + 1);
      EXPECT_NEAR(at.x, 3.0f + sign * s.x, 1e-5f) << where;
      EXPECT_FLOAT_EQ(at.y, 0.0f) << where;
      // 6 / 60 m forward per physics step.
      EXPECT_NEAR(at.z, 5.0f + 0.1f * static_cast<float>(i + 1), 1e-4f) << where;
      EXPECT_NEAR(RollDegrees(o.transform().rotation()), sign * s.lean, 1e-3f) << where;
      EXPECT_NEAR(driver.m_detourOffset, sign * s.offset, 1e-6f) << where;
    }
    scene.Destroy(o);
  }
}

TEST_F(TrackBikeDriverTest, DefaultSwervePassesTheLargestOffsetByLessThanOneStep) {
  Rider(false);
  Object& o = scene.CreateObject("Driver");
  auto& driver = o.AddComponentWith<DynamicTargetController>(
      [](DynamicTargetController& d) { d.m_isFrontDetour = true; });
  driver.m_isInObstacleZone = true;
  Steps(60);
  // 27 steps of 0.075 m: 26 stop short of 2 m, the 27th passes it.
  EXPECT_NEAR(driver.m_detourOffset, 2.025f, 1e-4f);
  driver.m_isInObstacleZone = false;
  Steps(60);
  EXPECT_GT(driver.m_detourOffset, -0.075f);
  EXPECT_LT(driver.m_detourOffset, 0.075f);
}

TEST_F(TrackBikeDriverTest, WaitsWhileTheRiderIsOnItsBicycleAndStopsOnceTouched) {
  struct Case {
    const char* name;
    bool rider;
    bool onBike;
    bool touched;
    bool moves;
  };
  const Case cases[] = {{"rider on its bicycle", true, true, false, false},
                        {"no rider", false, false, false, false},
                        {"rider off its bicycle", true, false, false, true},
                        {"crashed driver", true, false, true, false}};
  for (const Case& c : cases) {
    PlayerController* rider = c.rider ? &Rider(c.onBike) : nullptr;
    Object& o = scene.CreateObject("Driver");
    o.transform().SetPosition({1.0f, 0.0f, 30.0f});
    auto& driver = o.AddComponent<DynamicTargetController>();
    driver.m_isInObstacleZone = true;
    driver.m_isTouched = c.touched;
    Steps(10);
    const glm::vec3 at = o.transform().position();
    if (c.moves) {
      EXPECT_NEAR(at.z, 31.0f, 1e-3f) << c.name;  // 10 steps of 0.1 m
      EXPECT_NE(driver.m_detourOffset, 0.0f) << c.name;
    } else {
      EXPECT_FLOAT_EQ(at.z, 30.0f) << c.name;
      EXPECT_FLOAT_EQ(at.x, 1.0f) << c.name;
      EXPECT_EQ(driver.m_detourOffset, 0.0f) << c.name;
    }
    scene.Destroy(o);
    if (rider) scene.Destroy(rider->object());
    Steps(1);
  }
}

TEST_F(TrackBikeDriverTest, CrashOnlyAfterItsFirstFrameSwitchesCollidersOffAndTipsTheModel) {
  Rider(true);
  const auto recipe = ObstacleTemplate("BikeDriverRed");
  ASSERT_TRUE(recipe);
  Object& o = scene.Instantiate(*recipe, nullptr, {0.0f, 0.0f, 20.0f}, glm::quat(1, 0, 0, 0));
  auto* driver = o.GetComponent<DynamicTargetController>();
  ASSERT_NE(driver, nullptr);
  ASSERT_FALSE(driver->m_boxColliders.empty());
  ASSERT_FALSE(driver->m_Amimators.empty());

  // Before its first frame it cannot be jumped on.
  driver->Crash();
  EXPECT_FALSE(driver->m_isTouched);
  EXPECT_TRUE(driver->m_boxColliders.front()->enabled());

  Steps(1);
  EXPECT_TRUE(driver->m_isCanJump);
  EXPECT_FLOAT_EQ(driver->m_startPosX, 0.0f);
  driver->Crash();
  EXPECT_TRUE(driver->m_isTouched);
  for (const auto& box : driver->m_boxColliders) EXPECT_FALSE(box->enabled());
  for (const auto& animator : driver->m_Amimators) EXPECT_TRUE(animator->GetBool("isCrash"));

  Steps(30);
  const Animator& animator = *driver->m_Amimators.front();
  EXPECT_TRUE(animator.IsInState("Crash"));
  const Object* bike = o.Find("Bike");
  ASSERT_NE(bike, nullptr);
  EXPECT_GT(std::abs(RollDegrees(bike->transform().localRotation())), 60.0f);  // on its side
}

TEST_F(TrackBikeDriverTest, AGroundedRidersColliderKnocksItOverAnAirborneOneDoesNot) {
  for (const bool grounded : {false, true}) {
    Rider(true);
    Object& o = scene.Instantiate(*ObstacleTemplate("BikeDriverBlue"), nullptr, {0.0f, 0.0f, 10.0f},
                                  glm::quat(1, 0, 0, 0));
    Object& pelvis = Mover("Pelvis", "Player", {0.0f, 1.0f, 6.0f});
    Data::s_isGrounded = grounded;
    Steps(1);
    for (int i = 0; i < 40; ++i) {
      pelvis.transform().SetPosition({0.0f, 1.0f, 6.0f + 0.2f * static_cast<float>(i)});
      Steps(1);
    }
    EXPECT_EQ(o.GetComponent<DynamicTargetController>()->m_isTouched, grounded)
        << (grounded ? "grounded" : "airborne");
    scene.Destroy(o);
    scene.Destroy(pelvis);
    scene.Destroy(PlayerController::Instance->object());
    Steps(1);
  }
}

TEST_F(TrackBikeDriverTest, SwervesAroundAJumperInsideItsObstacleZoneAndReturnsToItsLine) {
  Rider(false);
  const auto crate = ObstacleTemplate("Crate");  // 1.5 m cube
  Object& jumper = scene.Instantiate(*crate, nullptr, {0.0f, 0.0f, 12.0f}, glm::quat(1, 0, 0, 0));
  Object& o = scene.Instantiate(*ObstacleTemplate("BikeDriverRed"), nullptr, {0.0f, 0.0f, 0.0f},
                                glm::quat(1, 0, 0, 0));
  auto* driver = o.GetComponent<DynamicTargetController>();
  bool wasInZone = false;
  float closest = 10.0f;  // smallest |x| while alongside the crate
  for (int i = 0; i < 300; ++i) {
    Steps(1);
    wasInZone = wasInZone || driver->m_isInObstacleZone;
    const glm::vec3 at = o.transform().position();
    // The driver is 1.8 m long; alongside while the two overlap along z.
    if (std::abs(at.z - 12.0f) < 0.75f + 0.9f) closest = std::min(closest, std::abs(at.x));
  }
  EXPECT_TRUE(wasInZone);
  EXPECT_FALSE(driver->m_isInObstacleZone);
  EXPECT_GT(o.transform().position().z, 25.0f);
  // Swerved clear: half the crate's width plus half the driver's.
  EXPECT_GT(closest, 0.75f + 0.3f);
  EXPECT_LT(std::abs(o.transform().position().x), 0.075f);
  EXPECT_FALSE(driver->m_isTouched);
  EXPECT_FALSE(jumper.GetComponent<StaticObjectController>()->m_isCrashed);
}

}  // namespace
}  // namespace zv::test
