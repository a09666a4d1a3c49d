#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Animator.h"
#include "platform/render/Camera.h"
#include "player/RiderGame.h"
#include "world/CameraController.h"

namespace zv::test {
namespace {

/// The boot scene's camera over self-played runs: the start blend reaches the ride framing on
/// every run, and the end of the first run plays the rig's camera animation.
class RunFramingTest : public RiderGame {
 protected:
  void SetUp() override {
    RiderGame::SetUp();
    gm().m_isAutoPlay = true;
  }

  /// The camera's offset from the point the follow aims at (the pelvis, held at least 2 m up),
  /// sampled over the ride once the start blend is over, up to the launch.
  std::vector<glm::vec3> RideOffsets() {
    NewRun();
    Tap();
    std::vector<glm::vec3> offsets;
    RunUntil(
        [&] {
          if (rider().m_isOnBike && rider().m_readyForJumpTimer > 1.2f) {
            const glm::vec3 camera =
                CameraController::Instance->m_camera->object().transform().position();
            const glm::vec3 aim{0.0f, std::max(Data::s_playerPosition.y, 2.0f),
                                Data::s_playerPosition.z};
            offsets.push_back(camera - aim);
          }
          return rider().m_isRocketLaunchUsed;
        },
        8.0);
    return offsets;
  }
};

TEST_F(RunFramingTest, EveryRideIsFramedTenMetresBehindAndThreeAboveCentred) {
  for (const char* run : {"first run", "later run"}) {
    const std::vector<glm::vec3> offsets = RideOffsets();
    ASSERT_GT(offsets.size(), 30u) << run;
    for (const glm::vec3& o : offsets) {
      EXPECT_NEAR(o.x, 0.0f, 0.1f) << run;
      EXPECT_NEAR(o.y, 3.0f, 0.3f) << run;
      EXPECT_NEAR(o.z, -10.0f, 1.0f) << run;
    }
    ASSERT_TRUE(RunUntil([] { return Data::s_isGameOver; }, 60.0)) << run;
  }
}

TEST_F(RunFramingTest, TheFirstRunsEndPlaysTheCameraAnimation) {
  Animator* animation = CameraController::Instance->m_animation.get();
  ASSERT_NE(animation, nullptr) << "the camera rig has its animation";
  NewRun();
  Tap();
  EXPECT_FALSE(animation->IsInState(CameraController::kEndState));
  ASSERT_TRUE(RunUntil([] { return Data::s_isGameOver; }, 60.0));
  app->RunFrames(2);
  EXPECT_TRUE(animation->IsInState(CameraController::kEndState));
  const Transform& camera = CameraController::Instance->m_camera->object().transform();
  app->RunFor(2.0);
  EXPECT_LT(camera.localPosition().z, -1.0f) << "the camera draws back from the rider";
  EXPECT_GT(camera.localPosition().y, 0.5f) << "and rises";
}

TEST_F(RunFramingTest, ARunLostOnTheRampIsSeenFromBesideItLookingAtTheRider) {
  gm().m_isAutoPlay = false;
  for (const bool early : {true, false}) {
    SCOPED_TRACE(early ? "too early" : "missed");
    NewRun();
    Tap();
    if (early) {
      ASSERT_TRUE(RunUntil([&] { return rider().m_readyForJumpTimer > 1.0f; }, 3.0));
      Tap();
    }
    ASSERT_TRUE(RunUntil([] { return Data::s_isGameOver; }, 10.0));
    app->RunFor(1.5);
    const Transform& camera = CameraController::Instance->m_camera->object().transform();
    const glm::vec3 toRider = rider().m_ragdollPelvis->position() - camera.position();
    const glm::vec3 forward = camera.rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    EXPECT_GT(std::fabs(camera.position().x), 4.0f) << "beside the ramp, not in its gate";
    EXPECT_GT(glm::dot(glm::normalize(toRider), forward), 0.98f) << "the rider at the centre";
  }
}

}  // namespace
}  // namespace zv::test
