// Bursts of low-poly pieces: they draw no number from the engine's generator and add nothing to
// the physics (so a run cannot end otherwise for them), never show larger than the rider's torso
// however near the camera, and are gone when their last piece dies.
#include "world/PuffBurst.h"

#include <gtest/gtest.h>

#include "platform/core/Input.h"
#include "platform/core/MainLoop.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "player/PlayerController.h"

namespace zv {
namespace {

class PuffBurstTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Object& eye = scene.CreateObject("Camera");
    camera = &eye.AddComponent<Camera>();
    Object& riderObject = scene.CreateObject("Rider");
    rider = &riderObject.AddComponent<PlayerController>();
    pelvis = &scene.CreateObject("Pelvis", &riderObject).AddComponent<Rigidbody>();
    pelvis->SetKinematic(true);
    pelvis->object().transform().SetPosition({0.0f, 0.0f, 10.0f});
    rider->m_ragdollPelvis = Ref<Rigidbody>(pelvis);
    level = &scene.CreateObject("Level");
    loop.RunFrame(1.0 / 60.0);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) loop.RunFrame(1.0 / 60.0);
  }

  Scene scene;
  Input input;
  MainLoop loop{scene, input};
  Camera* camera = nullptr;
  PlayerController* rider = nullptr;
  Rigidbody* pelvis = nullptr;
  Object* level = nullptr;
};

PuffBurst::Look Big() {
  PuffBurst::Look look;
  look.count = 20;
  look.startSize = 0.3f;
  look.endSize = 2.0f;
  look.lifetime = 0.5f;
  look.startSpeed = 3.0f;
  look.spin = 400.0f;
  look.gravity = 2.0f;
  return look;
}

TEST_F(PuffBurstTest, DrawsNoEngineNumberAddsNoBodyAndGoesWhenItsPiecesDie) {
  Random::Seed(99);
  const float expected = Random::Value();
  Random::Seed(99);
  PuffBurst& burst = PuffBurst::Spawn(*level, {0.0f, 0.0f, 12.0f}, Big());
  const Ref<Object> object(&burst.object());
  EXPECT_EQ(burst.liveCount(), 20u);
  EXPECT_TRUE(object->GetComponentsInChildren<Rigidbody>(true).empty());
  EXPECT_TRUE(object->GetComponentsInChildren<Collider>(true).empty());
  Frames(20);
  EXPECT_GT(burst.liveCount(), 0u);
  Frames(20);
  EXPECT_FALSE(object) << "gone after its longest life";
  EXPECT_EQ(Random::Value(), expected) << "the engine's sequence is where it was";
}

TEST_F(PuffBurstTest, NoPieceShowsLargerThanTheTorsoNearTheCamera) {
  // The rider 10 m ahead; the burst 2 m from the camera, growing to 2 m across.
  PuffBurst& burst = PuffBurst::Spawn(*level, {0.0f, 0.0f, 2.0f}, Big());
  for (int frame = 0; frame < 25; ++frame) {
    Frames(1);
    const float cap = PuffBurst::kTorsoSize * 3.0f / 10.0f;  // no piece comes nearer than 3 m
    ASSERT_LE(burst.LargestSize(), cap) << "frame " << frame;
  }
}

TEST(PuffBurstRules, TheCapIsTheTorsoSeenAtThePiecesDistance) {
  struct Case {
    float size, piece, rider, capped;
  };
  for (const Case c :
       {Case{0.3f, 10.0f, 10.0f, 0.3f}, Case{1.0f, 10.0f, 10.0f, PuffBurst::kTorsoSize},
        Case{1.0f, 5.0f, 10.0f, 0.5f * PuffBurst::kTorsoSize},
        Case{0.2f, 1.0f, 10.0f, 0.1f * PuffBurst::kTorsoSize},
        Case{1.0f, 20.0f, 10.0f, 2.0f * PuffBurst::kTorsoSize}, Case{1.0f, 5.0f, 0.0f, 1.0f}}) {
    EXPECT_FLOAT_EQ(PuffBurst::ScreenCap(c.size, c.piece, c.rider), c.capped)
        << c.size << " m at " << c.piece << " m, rider at " << c.rider << " m";
  }
}

}  // namespace
}  // namespace zv
