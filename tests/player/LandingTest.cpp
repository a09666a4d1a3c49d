#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "player/RiderGame.h"

namespace zv::test {
namespace {

/// Self-played runs at fixed seeds and upgrade levels: hard touchdowns at up to about 60 m/s.
/// The pelvis (a capsule 0.12 m in radius) never sinks into the ground and comes to rest lying
/// on it.
class LandingTest : public RiderGame,
                    public ::testing::WithParamInterface<std::tuple<std::uint64_t, int, int>> {
 protected:
  void SetUp() override {
    game.options.seed = std::get<0>(GetParam());
    RiderGame::SetUp();
    gm().m_isAutoPlay = true;
  }
};

/// The pelvis centre when the capsule lies on the ground.
constexpr float kLyingHeight = 0.12f;
/// How far the pelvis centre may dip below the ground's surface at a touchdown.
constexpr float kDeepestDip = 0.15f;
/// How far the resting pelvis may lie from its lying height.
constexpr float kRestTolerance = 0.1f;

TEST_P(LandingTest, ThePelvisStaysOnTheGroundAndRestsLyingOnIt) {
  const auto [seed, rocket, springboard] = GetParam();
  NewRun(springboard, rocket);
  Tap();
  float lowest = 1.0e9f;
  glm::vec3 lowestAt{0.0f};
  const bool ended = RunUntil(
      [&] {
        if (const Rigidbody* pelvis = rider().m_ragdollPelvis.get(); pelvis && Data::s_isGrounded) {
          const glm::vec3 p = pelvis->position();
          if (p.y < lowest) {
            lowest = p.y;
            lowestAt = p;
          }
        }
        return Data::s_isGameOver;
      },
      120.0);
  ASSERT_TRUE(ended) << "the run never ended";
  ASSERT_FALSE(rider().m_isCrashed) << "the run crashed instead of landing";
  // The run ends once the pelvis has nearly stopped; a second later it lies still.
  app->RunFor(1.0);
  const glm::vec3 rest = rider().m_ragdollPelvis->position();
  EXPECT_GT(lowest, -kDeepestDip) << "the pelvis sank to " << lowestAt.y << " at z " << lowestAt.z;
  EXPECT_NEAR(rest.y, kLyingHeight, kRestTolerance) << "resting at z " << rest.z;
}

INSTANTIATE_TEST_SUITE_P(SeedsAndLevels, LandingTest,
                         ::testing::Combine(::testing::Values(13u, 21u, 23u),
                                            ::testing::Values(1, 4, 7, 8, 10),
                                            ::testing::Values(1, 4, 7, 10)),
                         [](const auto& param) {
                           return "seed" + std::to_string(std::get<0>(param.param)) + "_rocket" +
                                  std::to_string(std::get<1>(param.param)) + "_springboard" +
                                  std::to_string(std::get<2>(param.param));
                         });

/// A pelvis-sized capsule thrown onto a ground slab as long as a ground tile comes to lie on it,
/// wherever along the slab it lands.
TEST(GroundSlabTest, ACapsuleLiesOnALongSlabWhereverItLands) {
  constexpr float kSlabLength = 1448.0f;
  for (const float z : {5.0f, 124.0f, 600.0f, 1400.0f}) {
    Scene scene;
    PhysicsWorld& physics = PhysicsWorld::For(scene);
    Object& slab = scene.CreateObject("Ground");
    slab.transform().SetPosition({0.0f, -0.5f, kSlabLength * 0.5f});
    slab.AddComponent<BoxCollider>().SetSize({60.0f, 1.0f, kSlabLength});
    Object& pelvis = scene.CreateObject("Pelvis");
    pelvis.transform().SetPosition({0.1f, 1.0f, z});
    auto& body = pelvis.AddComponent<Rigidbody>();
    body.SetMass(10.0f);
    body.SetContinuousCollision(true);
    body.SetAngularDrag(5.0f);
    auto& capsule = pelvis.AddComponent<CapsuleCollider>();
    capsule.SetRadius(kLyingHeight);
    capsule.SetHeight(0.36f);
    capsule.SetDirection(0);
    body.SetVelocity({0.0f, -30.0f, 10.0f});
    float lowest = 1.0e9f;
    float highest = -1.0e9f;
    for (int step = 0; step < 250; ++step) {
      physics.Step(0.02f);
      if (step >= 150) {
        lowest = std::min(lowest, body.position().y);
        highest = std::max(highest, body.position().y);
      }
    }
    EXPECT_NEAR(lowest, kLyingHeight, 0.01f) << "at z " << z;
    EXPECT_NEAR(highest, kLyingHeight, 0.01f) << "at z " << z;
  }
}

}  // namespace
}  // namespace zv::test
