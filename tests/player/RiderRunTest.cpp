#include <cmath>

#include "player/RiderGame.h"
#include "platform/Rigidbody.h"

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
  ASSERT_TRUE(RunUntil([&] { return Data::s_firstJumpFactor == 1.0f; }, 5.0));
  EXPECT_EQ(rider().m_jumpState, 1) << "the ready zone was entered with a launch factor";
  Down();  // the launch tap, and the finger stays down
  app->RunFrames(2);
  EXPECT_TRUE(rider().m_isRocketLaunchUsed);
  EXPECT_FALSE(rider().m_isOnBike);
  EXPECT_TRUE(rider().m_tapIsBlocked);
  const float fullTank = gm().m_jetFlyForwardTime;
  ASSERT_TRUE(RunUntil([&] { return !rider().m_PlayerRigidbody; }, 6.0)) << "the bike is left behind";
  ASSERT_TRUE(RunUntil([&] { return gm().m_jetFlyForwardTimer < fullTank; }, 3.0)) << "thrust burns fuel";
  ASSERT_TRUE(RunUntil([&] { return gm().m_jetFlyForwardTimer == 0.0f; }, 10.0));
  EXPECT_EQ(rider().m_jetPack->object().parent(), rider().m_flyCharacterRoot.get())
      << "an empty tank with the finger down throws the jetpack off";
  ASSERT_TRUE(RunUntil([&] { return Data::s_isGrounded; }, 30.0)) << "the rider lands";
  ASSERT_TRUE(RunUntil([&] { return Data::s_isGameOver; }, 30.0)) << "and comes to rest";
  Up();
  app->RunFor(2.5);  // a record shows its chest before the result
  const float d = Data::s_discanceInAir;
  EXPECT_GT(d, 20.0f);
  EXPECT_EQ(Stats::Instance().scores(), static_cast<int>(d));
  EXPECT_FALSE(rider().m_isCrashed);
}

TEST_F(RiderRunTest, EarlyTapCrashesAtOnceAndFallsToRagdollLater) {
  NewRun();
  Tap();
  ASSERT_TRUE(RunUntil([&] { return rider().m_readyForJumpTimer > 1.82f; }, 4.0));
  ASSERT_EQ(Data::s_firstJumpFactor, 0.0f) << "no start zone before the early-jump window";
  Tap();
  ASSERT_TRUE(RunUntil([&] { return rider().m_isCrashed; }, 0.05)) << "the next step reads the tap";
  EXPECT_EQ(rider().m_jumpState, -1);
  ASSERT_TRUE(RunUntil([&] { return Data::s_isGameOver; }, 0.05)) << "the run ends at once";
  EXPECT_EQ(Stats::Instance().scores(), 0);
  ASSERT_TRUE(rider().m_PlayerRigidbody) << "the ragdoll follows later";
  app->RunFor(0.5);
  EXPECT_TRUE(rider().m_PlayerRigidbody);
  app->RunFor(0.25);
  EXPECT_FALSE(rider().m_PlayerRigidbody);
  EXPECT_FALSE(rider().m_ragdollPelvis->isKinematic());
}

TEST_F(RiderRunTest, TapsBeforeTheEarlyJumpWindowAreIgnored) {
  NewRun();
  Tap();
  ASSERT_TRUE(RunUntil([&] { return rider().m_readyForJumpTimer > 1.0f; }, 3.0));
  Tap();
  EXPECT_FALSE(rider().m_isCrashed);
  EXPECT_TRUE(rider().m_isOnBike);
}

TEST_F(RiderRunTest, NeverTappingLosesTheBicycleAtTheEndOfTheRamp) {
  NewRun();
  Tap();
  ASSERT_TRUE(RunUntil([&] { return rider().m_isCrashed; }, 10.0));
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
  EXPECT_EQ(rider().m_jumpFactor, 1.0f);
  ASSERT_TRUE(RunUntil([&] { return Data::s_isGameOver; }, 120.0));
  EXPECT_GT(Data::s_discanceInAir, 60.0f);
  EXPECT_LT(Data::s_discanceInAir, 160.0f);
}

TEST_F(RiderRunTest, SelfPlayNeverStartsARideByItself) {
  gm().m_isAutoPlay = true;
  NewRun();
  app->RunFor(2.0);
  EXPECT_TRUE(rider().m_isWaiting);
  EXPECT_EQ(rider().m_readyForJumpTimer, 0.0f);
}

}  // namespace
}  // namespace zv::test
