// The run view's answers to a self-played run's big moments: the launch's flash, shake and slow
// motion, the touchdown's dust and bounce, all over within their times; and a run that ends
// exactly where it ends without them.
#include <cmath>
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Object.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "player/JetpackFxController.h"
#include "player/RiderGame.h"
#include "ui/GameUI.h"
#include "ui/ScreenFlash.h"
#include "ui/UIProc.h"
#include "world/CameraController.h"
#include "world/PuffBurst.h"
#include "world/RunJuice.h"

namespace zv::test {
namespace {

class RunJuiceTest : public RiderGame {
 protected:
  void SetUp() override {
    RiderGame::SetUp();
    gm().m_isAutoPlay = true;
  }
  CameraController& rig() { return *CameraController::Instance; }
  RunJuice& juice() { return *rig().object().GetComponent<RunJuice>(); }
  ScreenFlash& flash() {
    return *UIProc::InRunDisplay()->object().GetComponentInChildren<ScreenFlash>(true);
  }
  Transform& cameraPose() { return rig().m_camera->object().transform(); }
};

TEST_F(RunJuiceTest, APerfectLaunchFlashesShakesAndSlowsDownThenAllIsOverInTime) {
  NewRun();
  Tap();
  const glm::vec3 rest = cameraPose().localPosition();
  ASSERT_TRUE(RunUntil([&] { return juice().launches() > 0; }, 10.0)) << "the rider launched";
  ASSERT_EQ(juice().perfectLaunches(), 1) << "self-play launches in the perfect zone";
  EXPECT_TRUE(flash().active());
  EXPECT_GT(flash().opacity(), 0.3f);
  EXPECT_TRUE(rig().shake().active());
  EXPECT_LE(rig().shake().ShakeLeft(), ScreenShake::kMaxSeconds);

  // The slow motion as the real-time loop plays it: frames of real time handed on shorter.
  const double frame = 1.0 / 60.0;
  double real = 0.0;
  double gameSeconds = 0.0;
  std::vector<double> paces;
  while (rig().slowMotion().Covers(app->scene().time().unscaledTime) && real < 2.0) {
    const double delta = rig().PlayDelta(frame);
    paces.push_back(delta / frame);
    real += frame;
    gameSeconds += delta;
    app->RunFrame(delta);
  }
  EXPECT_LE(real, SlowMotion::kMaxRealSeconds + frame) << "the slow motion lasts at most 0.4 s";
  EXPECT_GE(real, SlowMotion::kMaxRealSeconds - frame);
  ASSERT_FALSE(paces.empty());
  EXPECT_NEAR(paces.front(), SlowMotion::kPace, 1e-6) << "about a third of the speed";
  EXPECT_LT(gameSeconds, 0.5 * real);
  EXPECT_DOUBLE_EQ(rig().PlayDelta(frame), frame) << "then real time again";

  app->RunFor(ScreenShake::kMaxSeconds);
  EXPECT_FALSE(rig().shake().active());
  EXPECT_FALSE(flash().active());
  EXPECT_EQ(flash().opacity(), 0.0f);
  const glm::vec3 after = cameraPose().localPosition();
  EXPECT_EQ(after, rest) << "the camera is back on its rest";
}

TEST_F(RunJuiceTest, ATouchdownRaisesALowRingOfDustAndBouncesTheView) {
  NewRun(4, 8);
  Tap();
  ASSERT_TRUE(RunUntil([&] { return juice().touchdowns() > 0; }, 60.0)) << "the rider came down";
  EXPECT_GT(juice().lastTouchdownSpeed(), RunJuice::kHardLandingSpeed) << "these levels land hard";
  EXPECT_EQ(juice().hardTouchdowns(), 1);
  EXPECT_GT(rig().shake().BounceLeft(), 0.0f);
  EXPECT_GT(rig().shake().ShakeLeft(), 0.0f);
  EXPECT_TRUE(rig().slowMotion().Covers(app->scene().time().unscaledTime));
  const std::vector<PuffBurst*> dust = app->scene().FindObjectsOfType<PuffBurst>();
  ASSERT_EQ(dust.size(), 1u);
  const glm::vec3 at = dust.front()->transform().position();
  EXPECT_NEAR(at.z, Data::s_playerPosition.z, 3.0f) << "where the rider came down";
  EXPECT_LT(at.y, 0.2f) << "on the ground";
  EXPECT_LE(dust.front()->look().endSize, PuffBurst::kTorsoSize);
  app->RunFor(ScreenShake::kMaxSeconds);
  EXPECT_FALSE(rig().shake().active());
  EXPECT_EQ(juice().touchdowns(), 1) << "one touchdown a run";
}

/// What a run leaves behind that its course decides: where it ended, the coins and the level.
struct Outcome {
  float distance = 0.0f;
  glm::vec3 rest{0.0f};
  int coins = 0;
  std::vector<float> jumpers;
  float nextDistance = 0.0f;
};

/// Two self-played runs with their payouts from a fresh save at seed 7: with the run view's
/// answers, or with them switched off (the juice and the jetpack trails disabled).
Outcome PlaySession(GameApp& game, bool juice) {
  std::filesystem::remove_all(game.dir());
  Application& app = game.Launch();
  Stats::Instance().IsTutorialPassed(10);
  Stats::Instance().forwardLevel(8);
  Stats::Instance().firstJumpLevel(4);
  app.SetAutoPlay(true);
  const auto quiet = [&] {
    if (juice) return;
    if (auto* j = CameraController::Instance->object().GetComponent<RunJuice>())
      j->SetEnabled(false);
    for (JetpackFxController* fx : app.scene().FindObjectsOfType<JetpackFxController>(true))
      fx->SetEnabled(false);
  };
  Outcome out;
  for (int run = 0; run < 2; ++run) {
    app.RunFor(1.0);
    quiet();
    app.Pointer(PointerEvent::Type::Down);
    app.RunFrames(1);
    app.Pointer(PointerEvent::Type::Up);
    for (int frame = 0; frame < 60 * 60 && !Data::s_isGameOver; ++frame) {
      quiet();
      app.RunFrames(1);
    }
    EXPECT_TRUE(Data::s_isGameOver);
    (run == 0 ? out.distance : out.nextDistance) = Data::s_distanceInAir;
    if (run == 0) {
      out.rest = PlayerController::Instance->m_ragdollPelvis->position();
      for (const Ref<Object>& o : LevelController::Instance->m_jumpersList) {
        if (o) out.jumpers.push_back(o->transform().position().z);
      }
      // The record's chest, the result screen and the payout, taken by self-play.
      app.RunFor(6.0);
      out.coins = Stats::Instance().coins();
    }
  }
  return out;
}

TEST_F(RunJuiceTest, RunsEndExactlyAsTheyDoWithoutTheRunViewsAnswers) {
  const Outcome with = PlaySession(game, true);
  const Outcome without = PlaySession(game, false);
  ASSERT_GT(with.distance, 50.0f) << "the runs flew";
  EXPECT_EQ(with.distance, without.distance);
  EXPECT_EQ(with.rest, without.rest);
  EXPECT_GT(with.coins, 0);
  EXPECT_EQ(with.coins, without.coins);
  EXPECT_EQ(with.jumpers, without.jumpers);
  EXPECT_EQ(with.nextDistance, without.nextDistance) << "and the run after the payout too";
  app = nullptr;
}

}  // namespace
}  // namespace zv::test
