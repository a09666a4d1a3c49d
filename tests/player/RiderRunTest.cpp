/*
 * Plays runs from the first tap to the result and checks the rider along the way: the ride down
 * the ramp, the launch or the lost jump, thrust, landing and the end of the run. The tests wait on
 * game state with RunUntil, whose time limit turns a stalled run into a failure, and then tap or
 * hold the finger. Timing decides the outcome: once the start tap's block is over, a tap is early
 * while s_firstJumpFactor is zero and launches when it is above zero, and without a second tap the
 * run is lost at the ramp's end.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "content/RampContent.h"
#include "platform/core/Scene.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Text.h"
#include "player/RiderGame.h"
#include "player/RoadStateTrigger.h"
#include "player/StartZoneJumpFactor.h"
#include "ui/GameUI.h"
#include "ui/UIProc.h"

namespace zv::test {
namespace {

class RiderRunTest : public RiderGame {
 protected:
  bool Riding() { return !rider().m_isWaiting; }
};

TEST_F(RiderRunTest, ScriptedRunLaunchesFliesLandsAndScoresWholeMetres) {
  NewRun();
  Tap();
  ASSERT_TRUE(RunUntil([&] { return Riding(); }, 1.0)) << "the first tap starts the ride";
  // Waiting for the full factor of 1 puts the launch tap in the best zone, well past the early
  // window.
  ASSERT_TRUE(RunUntil([&] { return Data::s_firstJumpFactor == 1.0f; }, 5.0));
  EXPECT_EQ(rider().m_jumpState, 1) << "the ready zone was entered with a launch factor";
  Down();  // the launch tap, and the finger stays down
  app->RunFrames(2);
  EXPECT_TRUE(rider().m_isRocketLaunchUsed);
  EXPECT_FALSE(rider().m_isOnBike);
  EXPECT_TRUE(rider().m_tapIsBlocked);
  // The tank's capacity in seconds; m_jetFlyForwardTimer counts down from it, so the first value
  // below it shows that thrust has begun.
  const float fullTank = gm().m_jetFlyForwardTime;
  ASSERT_TRUE(RunUntil([&] { return !rider().m_PlayerRigidbody; }, 6.0))
      << "the bike is left behind";
  ASSERT_TRUE(RunUntil([&] { return gm().m_jetFlyForwardTimer < fullTank; }, 3.0))
      << "thrust burns fuel";
  // The exact comparison holds because burning stops at zero and does not run below it.
  ASSERT_TRUE(RunUntil([&] { return gm().m_jetFlyForwardTimer == 0.0f; }, 10.0));
  EXPECT_EQ(rider().m_jetPack->object().parent(), rider().m_flyCharacterRoot.get())
      << "an empty tank with the finger down throws the jetpack off";
  ASSERT_TRUE(RunUntil([&] { return Data::s_isGrounded; }, 30.0)) << "the rider lands";
  ASSERT_TRUE(RunUntil([&] { return Data::s_isGameOver; }, 30.0)) << "and comes to rest";
  Up();
  app->RunFor(2.5);  // a record shows its chest before the result
  const float d = Data::s_distanceInAir;
  EXPECT_GT(d, 20.0f);
  // The score drops the fraction: 57.9 m would score 57.
  EXPECT_EQ(Stats::Instance().scores(), static_cast<int>(d));
  EXPECT_FALSE(rider().m_isCrashed);
}

TEST_F(RiderRunTest, EarlyTapShowsItsVerdictThenLosesTheRunAndFallsToRest) {
  NewRun();
  Tap();
  ASSERT_TRUE(RunUntil([&] { return rider().m_readyForJumpTimer > 1.82f; }, 4.0));
  ASSERT_EQ(Data::s_firstJumpFactor, 0.0f) << "no start zone before the early-jump window";
  Tap();
  // 0.05 s is three frames, just enough for a physics step to pick up the tap.
  ASSERT_TRUE(RunUntil([&] { return rider().m_isLosing; }, 0.05)) << "the next step reads the tap";
  EXPECT_EQ(rider().m_jumpState, -1);
  // The verdict shows for a second of real time in slow motion, then the run ends.
  const Object* verdict = UIProc::InRunDisplay()->m_fxFail.get();
  EXPECT_TRUE(verdict->activeSelf());
  EXPECT_EQ(verdict->GetComponent<Text>()->text, "TOO EARLY!");
  EXPECT_DOUBLE_EQ(app->scene().time().timeScale, PlayerController::kVerdictTimeScale);
  // Together with the next wait this brackets the verdict: the run must still be going after 0.9 s
  // and be over by about 1.1 s.
  app->RunFor(0.9);
  EXPECT_FALSE(Data::s_isGameOver);
  ASSERT_TRUE(RunUntil([&] { return Data::s_isGameOver; }, 0.2))
      << "the run ends after the verdict";
  EXPECT_TRUE(rider().m_isCrashed);
  EXPECT_DOUBLE_EQ(app->scene().time().timeScale, 1.0);
  EXPECT_EQ(Stats::Instance().scores(), 0);
  ASSERT_TRUE(rider().m_PlayerRigidbody) << "the ragdoll follows later";
  app->RunFor(0.5);
  EXPECT_FALSE(rider().m_PlayerRigidbody);
  EXPECT_FALSE(rider().m_ragdollPelvis->isKinematic());
  // The ragdoll falls off the bicycle and comes to rest on the ramp's deck or the ground.
  const float before = rider().m_ragdollPelvis->position().y;
  app->RunFor(3.0);
  const Rigidbody& pelvis = *rider().m_ragdollPelvis;
  EXPECT_LT(pelvis.position().y, before - 0.5f) << "the pelvis fell";
  EXPECT_GT(pelvis.position().y, 0.0f) << "onto the deck or the ground, not through it";
  EXPECT_LT(glm::length(pelvis.velocity()), 0.5f) << "and rests";
}

TEST_F(RiderRunTest, BeforeTheZonesEveryTapAfterTheStartTapsBlockIsAnEarlyJump) {
  // The ride reaches the first start zone a little over 2 s into the start animation.
  const struct {
    // Seconds on m_readyForJumpTimer at the tap. At 0.3 the start tap's block still swallows it
    // and the ride goes on; from 0.55 on it loses the run.
    float at;
    bool early;
  } cases[] = {{0.3f, false}, {0.55f, true}, {1.0f, true}, {1.5f, true}, {1.95f, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.at);
    // A lost run cannot be continued, so the rows do not share one.
    NewRun();
    Tap();
    ASSERT_TRUE(RunUntil([&] { return rider().m_readyForJumpTimer > c.at; }, 4.0));
    ASSERT_EQ(Data::s_firstJumpFactor, 0.0f) << "still before the zones";
    Tap();
    app->RunFrames(1);
    EXPECT_EQ(rider().m_isLosing, c.early);
    EXPECT_EQ(rider().m_isOnBike, !c.early);
    if (c.early) {
      EXPECT_STREQ(rider().lostVerdict(), PlayerController::kTooEarly);
    }
  }
}

TEST_F(RiderRunTest, EveryFrameOfTheStartZonesUpToTheJumpLineLaunches) {
  int sampled = 0;
  // Run number n taps n frames after the factor first appears, so the launch window is tried frame
  // by frame. The loop has no bound of its own; it ends when the rider reaches the jump line
  // before the tap.
  for (int frame = 0;; ++frame) {
    SCOPED_TRACE(frame);
    NewRun();
    Tap();
    ASSERT_TRUE(RunUntil([&] { return Data::s_firstJumpFactor != 0.0f; }, 5.0));
    app->RunFrames(frame);
    if (Data::s_playerPosition.z >= Data::s_jumpLinePositionZ) break;
    ASSERT_GT(Data::s_firstJumpFactor, 0.0f) << "the cue shows a factor above zero";
    Tap();
    app->RunFrames(1);
    ASSERT_TRUE(rider().m_isRocketLaunchUsed) << "a tap the cue invites launches";
    EXPECT_FALSE(rider().IsLost());
    ++sampled;
  }
  // 0.7 s is about 42 frames at 60 a second. Without this count, a loop that broke off at once
  // would pass having tested nothing.
  EXPECT_GT(sampled, 30) << "the zones last about 0.7 s";
}

TEST_F(RiderRunTest, NeverTappingLosesTheBicycleAtTheEndOfTheRamp) {
  NewRun();
  Tap();
  ASSERT_TRUE(RunUntil([&] { return rider().m_isLosing; }, 10.0));
  EXPECT_EQ(UIProc::InRunDisplay()->m_fxFail->GetComponent<Text>()->text, "MISSED!");
  // The verdict's second comes between losing and crashing, hence a limit slightly above 1 s.
  ASSERT_TRUE(RunUntil([&] { return rider().m_isCrashed; }, 1.2));
  EXPECT_EQ(rider().m_roadState, 3);
  EXPECT_FALSE(rider().m_isRocketLaunchUsed);
  app->RunFrames(2);
  EXPECT_TRUE(Data::s_isGameOver);
}

TEST_F(RiderRunTest, SelfPlayLaunchesFromThePerfectZoneAndFinishes) {
  gm().m_isAutoPlay = true;
  NewRun();
  Tap();
  ASSERT_TRUE(RunUntil([&] { return rider().m_isRocketLaunchUsed; }, 6.0));
  // Self-play must wait for the full factor instead of taking the first one that would launch.
  EXPECT_EQ(rider().m_jumpFactor, 1.0f);
  ASSERT_TRUE(RunUntil([&] { return Data::s_isGameOver; }, 120.0));
  EXPECT_GT(Data::s_distanceInAir, 60.0f);
  EXPECT_LT(Data::s_distanceInAir, 160.0f);
}

TEST_F(RiderRunTest, SelfPlayNeverStartsARideByItself) {
  gm().m_isAutoPlay = true;
  NewRun();
  app->RunFor(2.0);
  EXPECT_TRUE(rider().m_isWaiting);
  EXPECT_EQ(rider().m_readyForJumpTimer, 0.0f);
}

TEST_F(RiderRunTest, TheRampIsTheScenesBuiltOnceAndEveryRiderStartsAtItsTop) {
  const RampSettings ramp = LoadRamp(RampPath());
  for (int run = 0; run < 3; ++run) {
    NewRun();
    // The counts must match the ramp's own data after every restart; a ramp built again with each
    // run would double them on the second pass.
    EXPECT_EQ(app->scene().FindObjectsOfType<StartZoneJumpFactor>().size(), ramp.startZones.size());
    EXPECT_EQ(app->scene().FindObjectsOfType<RoadStateTrigger>().size(), ramp.roadStates.size());
    // Triggers carried by the rig would move along with the rider, so they may belong to the ramp
    // only.
    EXPECT_TRUE(rider().object().GetComponentsInChildren<StartZoneJumpFactor>(true).empty());
    // The bicycle stands on the deck: the rider body does not sink or fall before the ride.
    const float y = rider().m_PlayerRigidbody->position().y;
    EXPECT_NEAR(y, RiderStartPosition(ramp).y, 0.05f);
  }
  // The level's ready zone lies past the start of the first start zone: entering it, the rider
  // already has a launch factor.
  Tap();
  ASSERT_TRUE(RunUntil([&] { return rider().m_jumpState == 1; }, 5.0));
  EXPECT_GT(Data::s_firstJumpFactor, 0.0f);
}

TEST_F(RiderRunTest, ThrustBurnsOneStepOfFuelPerPhysicsStepAndNeverBelowEmpty) {
  NewRun();
  Tap();
  ASSERT_TRUE(RunUntil([&] { return rider().m_jumpState == 1; }, 5.0));
  Down();
  const float fullTank = gm().m_jetFlyForwardTime;
  ASSERT_TRUE(RunUntil([&] { return gm().m_jetFlyForwardTimer < fullTank; }, 6.0));
  const double step = app->scene().time().fixedStep;
  int thrustSteps = 0;
  while (gm().m_jetFlyForwardTimer > 0.0f) {
    const float before = gm().m_jetFlyForwardTimer;
    // A frame may hold no physics step or several, so the fuel burnt is worked out from the step
    // counter and not from the frame count.
    const std::int64_t steps = app->scene().time().fixedStepCount;
    app->RunFrames(1);
    const auto burnt = static_cast<int>(app->scene().time().fixedStepCount - steps);
    thrustSteps += burnt;
    // If 0.01 s of fuel is left and a step takes 0.02 s, the timer must read 0 and not -0.01.
    EXPECT_NEAR(gm().m_jetFlyForwardTimer,
                std::max(0.0, static_cast<double>(before) - step * burnt), 1e-5);
    // Ends the loop with a failure if the timer stops falling.
    ASSERT_LT(thrustSteps, 1000) << "the tank never empties";
  }
  app->RunFor(0.5);
  EXPECT_EQ(gm().m_jetFlyForwardTimer, 0.0f);
  // The tank lasts its time in steps, give or take the step it runs dry in.
  EXPECT_NEAR(thrustSteps * step, fullTank, 2.0 * step);
}

TEST_F(RiderRunTest, ComingToRestOneMetreOrLessPastTheJumpLineDoesNotEndTheRun) {
  const struct {
    float pastLine;
    // The limit itself does not end the run: 1.0 m goes on and 1.2 m ends it. The negative row is
    // a rider short of the line.
    bool ends;
  } cases[] = {{-3.0f, false}, {0.5f, false}, {1.0f, false}, {1.2f, true}, {30.0f, true}};
  for (const auto& c : cases) {
    NewRun();
    // A rider at rest on the ground at that distance: the rig stands still, kinematic, until the
    // first tap, so only its place and the grounded mark are set here.
    rider().m_isWaiting = false;
    const float pelvisZ = rider().m_ragdollPelvis->position().z;
    const glm::vec3 at = rider().object().transform().position();
    // The whole rig is shifted so that the pelvis, not the rig's origin, lies pastLine beyond the
    // line. With the pelvis 0.2 m ahead of the origin and pastLine 0.5, the origin goes to 0.3 m
    // past it.
    rider().object().transform().SetPosition(
        {at.x, at.y, at.z + Data::s_jumpLinePositionZ + c.pastLine - pelvisZ});
    Data::s_isGrounded = true;
    app->RunFor(0.5);
    EXPECT_NEAR(Data::s_distanceInAir, c.pastLine, 0.01f) << c.pastLine;
    EXPECT_EQ(Data::s_isGameOver, c.ends) << c.pastLine;
    EXPECT_FALSE(rider().m_isCrashed);
  }
}

}  // namespace
}  // namespace zv::test
