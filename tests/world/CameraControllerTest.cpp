/*
 * Drives CameraController through whole frames on a small scene. A test writes the rider's state
 * into the statics of Data and into the fields of the rider and its pelvis, runs frames, then
 * reads the rig, its child camera, the wind object and the animator. The rig carries the follow
 * movement, while the shop view and the look at the pelvis turn the child camera, so tests of
 * those read the camera's own transform. Several tests run one frame first, so that the start
 * offset is in place before they set values of their own.
 */
#include <vector>
#include "world/CameraController.h"

#include <memory>

#include <gtest/gtest.h>

#include "platform/core/Animator.h"
#include "platform/core/AnimatorController.h"
#include "platform/core/Input.h"
#include "platform/core/MainLoop.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "player/PlayerController.h"
#include "run/Data.h"

namespace zv {
namespace {

/// One physics step per frame.
constexpr double kStep = 0.02;

/// A camera rig with its camera as a child, the wind effect, and a bare rider with a pelvis.
class CameraControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // These values are static and outlast a test, so each test starts by putting them back.
    Data::s_playerPosition = glm::vec3(0.0f);
    Data::s_distanceInAir = 0.0f;
    Data::s_isGrounded = false;
    Data::s_isGameOver = false;

    auto states = std::make_shared<AnimatorController>("CameraRig");
    states->AddState({.name = "Idle"});
    // The end of the run looks this state up by name, so the name comes from the controller's own
    // constant.
    states->AddState({.name = CameraController::kEndState});
    Object& rig = scene.CreateObject("CameraRig");
    animator = &rig.AddComponent<Animator>(states);
    camera = &scene.CreateObject("Camera", &rig).AddComponent<Camera>();
    wind = &scene.CreateObject("Wind", &rig);
    cam = &rig.AddComponentWith<CameraController>([this](CameraController& c) {
      c._cameraStartOffset = {0.0f, 1.0f, -2.0f};
      c._cameraDefaultOffset = {1.0f, 3.0f, -6.0f};
      c.m_changeTime = 0.1f;
      c.m_windFx = Ref<Object>(wind);
    });

    Object& riderObject = scene.CreateObject("Rider");
    rider = &riderObject.AddComponent<PlayerController>();
    pelvis = &scene.CreateObject("Pelvis", &riderObject).AddComponent<Rigidbody>();
    // A kinematic body is not pulled by gravity and stays where MovePosition puts it, so the
    // expected look direction is known.
    pelvis->SetKinematic(true);
    rider->m_ragdollPelvis = Ref<Rigidbody>(pelvis);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) loop.RunFrame(kStep);
  }
  glm::vec3 RigPosition() const { return cam->transform().position(); }

  Scene scene;
  Input input;
  // Built from scene and input, so it must be declared after them.
  MainLoop loop{scene, input};
  Animator* animator = nullptr;
  Camera* camera = nullptr;
  Object* wind = nullptr;
  CameraController* cam = nullptr;
  PlayerController* rider = nullptr;
  Rigidbody* pelvis = nullptr;
};

void ExpectNear(const glm::vec3& got, const glm::vec3& want, float tolerance = 1e-4f) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], tolerance) << "axis " << i;
}

// Height goes from 10 halfway to 2, which is 6, plus offset 3 gives 9; z goes from 0 halfway to
// 20, which is 10, minus 6 gives 4. The x value is the offset's alone.
TEST_F(CameraControllerTest, EachStepMovesHalfwayTowardTheRiderAndAddsTheOffset) {
  Frames(1);
  cam->_cameraOffset = {1.0f, 3.0f, -6.0f};
  cam->transform().SetPosition({0.0f, 10.0f, 0.0f});
  Data::s_playerPosition = {0.0f, 2.0f, 20.0f};
  Frames(1);
  ExpectNear(RigPosition(), {1.0f, 3.0f + 10.0f - 4.0f, -6.0f + 10.0f});
}

// At rest p = (p + target) / 2 + offset, so p = target + 2 * offset: 6 above and 12 behind the
// rider. The target height is held between 2 and 1000, and the rider's x of 0.7 plays no part.
TEST_F(CameraControllerTest, RestingRiderIsFollowedWithinTheHeightBounds) {
  struct Case {
    float height;
    float followed;
  } cases[] = {{0.5f, 2.0f}, {2.0f, 2.0f}, {40.0f, 40.0f}, {999.0f, 999.0f}, {1500.0f, 1000.0f}};
  Frames(1);
  cam->_cameraOffset = {1.0f, 3.0f, -6.0f};
  for (const Case& c : cases) {
    Data::s_playerPosition = {0.7f, c.height, 50.0f};
    // The remaining distance halves at each step, so 80 steps leave nothing measurable even after
    // the jump from 40 to 999.
    Frames(80);
    ExpectNear(RigPosition(), {1.0f, c.followed + 6.0f, 50.0f - 12.0f}, 1e-3f);
  }
}

TEST_F(CameraControllerTest, StartBlendRunsDuringStartBikeOnlyAndStopsAtItsTime) {
  Frames(1);
  ExpectNear(cam->_cameraOffset, cam->_cameraStartOffset);

  // The state name must match exactly; a name that merely begins with StartBike leaves the timer
  // at 0.
  rider->m_animatorState.name = "StartBike2";
  Frames(3);
  ExpectNear(cam->_cameraOffset, cam->_cameraStartOffset);
  EXPECT_EQ(cam->timer, 0.0f);

  rider->m_animatorState.name = "StartBike";
  Frames(1);
  ExpectNear(cam->_cameraOffset, cam->_cameraStartOffset);  // the blend starts from t = 0
  EXPECT_FLOAT_EQ(cam->timer, 0.02f);
  Frames(1);
  // The second step uses t = 0.02 / 0.1 = 0.2, a fifth of the way from the start offset (0, 1, -2)
  // to the default (1, 3, -6).
  ExpectNear(cam->_cameraOffset, {0.2f, 1.4f, -2.8f});

  Frames(10);
  const glm::vec3 settled = cam->_cameraOffset;
  EXPECT_GE(cam->timer, cam->m_changeTime);
  // Only a lower bound, because the blend may stop short of t = 1. A linear blend ending at t =
  // 0.8 gives y = 1 + 0.8 * 2 = 2.6.
  EXPECT_GE(settled.y, 2.59f);
  Frames(5);
  EXPECT_EQ(cam->_cameraOffset, settled) << "no further steps once the blend time is reached";

  cam->ResetCam();
  EXPECT_EQ(cam->timer, 0.0f);
  EXPECT_EQ(cam->_cameraOffset, settled) << "the offset waits for the next start blend";
}

// The limit is on speed and includes 2.0 itself. The last case hides wind that the one before had
// shown: on the ground it stays off even at 30.
TEST_F(CameraControllerTest, WindShowsAlongTheFlightAboveTwoMetresASecond) {
  struct Case {
    glm::vec3 velocity;
    bool grounded;
    bool shown;
    float pitch;
  } cases[] = {
      {{0.0f, 0.0f, 1.99f}, false, false, 0.0f}, {{0.0f, 0.0f, 2.0f}, false, true, 180.0f},
      {{0.0f, 5.0f, 0.0f}, false, true, 90.0f},  {{0.0f, 3.0f, 3.0f}, false, true, 135.0f},
      {{0.0f, 0.0f, 30.0f}, true, false, 0.0f},
  };
  for (const Case& c : cases) {
    rider->m_moveVelocity = c.velocity;
    Data::s_isGrounded = c.grounded;
    Frames(1);
    EXPECT_EQ(wind->activeSelf(), c.shown) << c.velocity.y << ", " << c.velocity.z;
    if (c.shown) {
      const glm::vec3 forward = wind->transform().forward();
      const float radians = glm::radians(c.pitch);
      // The object's forward points against the velocity: flight along +z gives pitch 180 and
      // forward (0, 0, -1), straight up gives 90 and (0, -1, 0).
      ExpectNear(forward, {0.0f, -std::sin(radians), std::cos(radians)});
    }
  }
  EXPECT_EQ(CameraController::WindPitch(glm::vec3(0.0f)), 90.0f) << "no direction: level";
  EXPECT_FLOAT_EQ(CameraController::WindPitch({0.0f, -1.0f, 0.0f}), 270.0f);
}

TEST_F(CameraControllerTest, FarClipStretchesWithHeightExceptInTheShopView) {
  struct Case {
    float height;
    float farClip;
  } cases[] = {
      {0.0f, 200.0f}, {50.0f, 200.0f}, {100.0f, 375.0f}, {150.0f, 550.0f}, {900.0f, 550.0f}};
  for (const Case& c : cases) {
    Data::s_playerPosition = {0.0f, c.height, 0.0f};
    Frames(1);
    EXPECT_FLOAT_EQ(camera->farClipPlane, c.farClip) << c.height;
  }
  cam->SetCamOrtographic();
  EXPECT_TRUE(camera->orthographic);
  for (const Case& c : cases) {
    Data::s_playerPosition = {0.0f, c.height, 0.0f};
    Frames(1);
    EXPECT_FLOAT_EQ(camera->farClipPlane, CameraController::kShopFarClip) << c.height;
  }
  cam->SetCamPerspective();
  EXPECT_FALSE(camera->orthographic);
  Frames(1);
  // The rider is still at height 900 from the last case, so one frame in perspective brings back
  // the upper bound.
  EXPECT_FLOAT_EQ(camera->farClipPlane, 550.0f);
}

TEST_F(CameraControllerTest, TheShopViewTurnsAroundTheRidersFrontAndGivesTheRunViewBack) {
  Data::s_playerPosition = {0.0f, 1.5f, 0.0f};
  Frames(1);
  const float runSize = camera->orthographicSize;
  const float runNear = camera->nearClipPlane;
  cam->SetCamOrtographic();
  std::vector<glm::vec3> places;
  for (int i = 0; i < 3; ++i) {
    Frames(30);
    const glm::vec3 at = camera->transform().position();
    // In front of the rider (+z), looking back at it, the rider inside the near and far planes.
    EXPECT_GT(at.z, Data::s_playerPosition.z) << i;
    const glm::vec3 toRider = Data::s_playerPosition - at;
    EXPECT_GT(glm::dot(glm::normalize(toRider), camera->transform().forward()), 0.99f) << i;
    // Depth is measured along the view direction, because the clip planes cut by that and not by
    // straight distance.
    const float depth = glm::dot(toRider, camera->transform().forward());
    EXPECT_GT(depth, camera->nearClipPlane);
    EXPECT_LT(depth, camera->farClipPlane);
    places.push_back(at);
  }
  EXPECT_GT(glm::distance(places[0], places[2]), 0.5f) << "the view turns";
  cam->SetCamPerspective();
  // No frame runs after the switch, so SetCamPerspective itself must restore the pose, size and
  // near plane.
  EXPECT_EQ(camera->transform().localPosition(), glm::vec3(0.0f));
  EXPECT_EQ(camera->transform().localRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  EXPECT_FLOAT_EQ(camera->orthographicSize, runSize);
  EXPECT_FLOAT_EQ(camera->nearClipPlane, runNear);
}

// The sign of s_distanceInAir decides: 3 is beyond the jump line and leaves the camera's rotation
// alone, -2 is before it and turns the camera to the pelvis.
TEST_F(CameraControllerTest, RunEndedBeforeTheJumpLineLooksAtThePelvis) {
  Frames(1);
  pelvis->MovePosition({0.0f, 0.0f, 40.0f});
  Data::s_playerPosition = {0.0f, 0.0f, 40.0f};
  Data::s_isGameOver = true;
  Data::s_distanceInAir = 3.0f;
  Frames(1);
  EXPECT_EQ(camera->transform().localRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f))
      << "beyond the jump line the camera keeps its rotation";

  Data::s_distanceInAir = -2.0f;
  pelvis->MovePosition({3.0f, 1.0f, 10.0f});
  // The rig keeps moving toward the rider, so the direction to the still pelvis changes and the
  // aim must be renewed every frame.
  for (int frame = 0; frame < 3; ++frame) {
    Frames(1);
    const glm::vec3 toPelvis = glm::normalize(pelvis->position() - camera->transform().position());
    ExpectNear(camera->transform().forward(), toPelvis);
  }
  cam->ResetCam();
  EXPECT_EQ(camera->transform().localPosition(), glm::vec3(0.0f));
  EXPECT_EQ(camera->transform().localRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

// ResetCam rebinds the animator but does not allow a second play: a new run that ends, with
// s_isGameOver going false and then true, leaves the state at Idle.
TEST_F(CameraControllerTest, EndOfRunAnimationPlaysOnceInTheApplicationsLife) {
  Frames(1);
  EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
  Data::s_isGameOver = true;
  Frames(1);
  EXPECT_TRUE(cam->m_isPlay);
  EXPECT_EQ(animator->GetCurrentStateName(), CameraController::kEndState);

  cam->ResetCam();
  EXPECT_EQ(animator->GetCurrentStateName(), "Idle") << "the reset rebinds the animation";
  Data::s_isGameOver = false;
  Frames(1);
  Data::s_isGameOver = true;
  Frames(2);
  EXPECT_EQ(animator->GetCurrentStateName(), "Idle") << "later runs end without it";
}

}  // namespace
}  // namespace zv
