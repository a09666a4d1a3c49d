// The run loop through the whole game: distance, run end, crash, records and the result.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "flow/FlowGame.h"
#include "run/Score.h"
#include "ui/WndGameOver.h"

namespace zv {
namespace {

using RunLoopTest = test::FlowGame;

TEST_F(RunLoopTest, DistanceIsMeasuredFromTheJumpLineOnceTheRiderLeavesTheStart) {
  NewRun();
  EXPECT_EQ(Data::s_distanceInAir, -1.0f);
  EXPECT_FLOAT_EQ(Data::s_jumpLinePositionZ, 17.0f);
  // The position is set directly and not through Fly, which would also end the rider's waiting
  // state.
  Data::s_playerPosition = {0.0f, 1.0f, 30.0f};
  gm().FixedUpdate();
  EXPECT_EQ(Data::s_distanceInAir, -1.0f) << "a waiting rider is not measured";

  Fly(10.0f, 8.0f, false);
  gm().FixedUpdate();
  // The distance is z minus the jump line at 17: 10 - 17 = -7 here, and 50 - 17 = 33 in the next
  // step.
  EXPECT_FLOAT_EQ(Data::s_distanceInAir, -7.0f) << "negative before the jump line";
  Fly(50.0f, 8.0f, false);
  gm().FixedUpdate();
  EXPECT_FLOAT_EQ(Data::s_distanceInAir, 33.0f);

  // Without the freeze, z = 80 would read as 63.
  Data::s_isGameOver = true;
  Fly(80.0f, 8.0f, false);
  gm().FixedUpdate();
  EXPECT_FLOAT_EQ(Data::s_distanceInAir, 33.0f) << "frozen once the run has ended";
}

TEST_F(RunLoopTest, RunEndsOnlyWhenTheGroundedRiderRestsBeyondTheSaveDistance) {
  // A run ends when three things hold at once: the rider is grounded, the forward speed is at most
  // 0.25 and the distance is above 1. The speed is compared with its sign, so sliding back at -3
  // counts as rest. The rows sit on both sides of each limit, and on the limit itself for speed
  // and distance.
  struct Case {
    const char* name;
    float distance;
    float forwardSpeed;
    bool grounded;
    bool ends;
  } cases[] = {
      {"at rest far out", 40.0f, 0.0f, true, true},
      {"at exactly 0.25 m/s", 40.0f, 0.25f, true, true},
      {"still rolling", 40.0f, 0.26f, true, false},
      {"sliding back", 40.0f, -3.0f, true, true},
      {"in the air", 40.0f, 0.0f, false, false},
      {"exactly at the save distance", 1.0f, 0.0f, true, false},
      {"just beyond it", 1.5f, 0.0f, true, true},
      {"before the jump line", -4.0f, 0.0f, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row needs a fresh run, because the game-over flag of the row before would otherwise
    // still be set.
    NewRun();
    Fly(Data::s_jumpLinePositionZ + c.distance, c.forwardSpeed, c.grounded);
    gm().FixedUpdate();
    EXPECT_EQ(Data::s_isGameOver, c.ends);
  }
}

TEST_F(RunLoopTest, CrashEndsAtOnceAndBeforeTheJumpLineScoresNothing) {
  stats().MaxFlyDistance(12.0f);
  NewRun();
  // The rider is in the air, moving at 9 and short of the jump line, so none of the conditions for
  // coming to rest holds and only the crash can end this run.
  Fly(5.0f, 9.0f, false);
  rider().m_isCrashed = true;
  // Read after the restart and before the step, so that the rise of one belongs to the end of this
  // run.
  const int level = stats().level();
  gm().FixedUpdate();
  EXPECT_TRUE(Data::s_isGameOver);
  EXPECT_EQ(stats().scores(), 0);
  EXPECT_EQ(stats().level(), level + 1);
  EXPECT_FLOAT_EQ(stats().MaxFlyDistance(), 12.0f);
  WndGameOver& result = *ui().m_wndGameOver;
  EXPECT_TRUE(result.IsVisible());
  EXPECT_FALSE(result.record());
  EXPECT_EQ(CountUnderRoot("Chest"), 0);
}

// Zero has a state of its own because it is the boundary: a timer that reads exactly 0 does not
// yet count as run out, and only a negative one wins a hat.
enum class HatTimer { Expired, ReadsZero, Running };

struct RecordCase {
  const char* name;
  float beyondBest;  // the run's distance minus the stored best
  // Also the index of the hat to be won: with hats 0 and 1 open, the next is hat 2.
  int hatsOpened;
  HatTimer timer;
  bool doubled;  // the diamonds booster runs
  bool winsHat;
  int diamonds;  // diamonds paid
};

TEST_F(RunLoopTest, RecordWinsAHatWhenTheTimerHasRunOutAndDiamondsOtherwise) {
  const RecordCase cases[] = {
      {"hat won", 5.0f, 2, HatTimer::Expired, false, true, 0},
      {"timer reads exactly 0", 5.0f, 2, HatTimer::ReadsZero, false, false, 10},
      {"timer still running", 5.0f, 2, HatTimer::Running, false, false, 10},
      {"every hat already won", 5.0f, kHats, HatTimer::Expired, false, false, 10},
      {"no hat owned", 5.0f, 0, HatTimer::Expired, false, false, 10},
      {"booster doubles the diamonds", 5.0f, kHats, HatTimer::Expired, true, false, 20},
      {"equal to the best is no record", 0.0f, 2, HatTimer::Expired, false, false, 0},
  };
  app->SetRemote("hats_interval", 123);
  for (const RecordCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The best grows by 10 before each case, so even the first run, 15 m against a best of 10,
    // ends well beyond the save distance. The values stay whole numbers, which floats hold
    // exactly, so the last case really equals the best after the jump line is added and taken off
    // again.
    stats().MaxFlyDistance(stats().MaxFlyDistance() + 10.0f);
    stats().HatSkinsOpened(c.hatsOpened);
    // Hat 0 is put on before each case, so a hat that is won shows as a changed index.
    stats().HatSkin(0);
    const int seconds = c.timer == HatTimer::Expired ? -5 : c.timer == HatTimer::ReadsZero ? 0 : 60;
    stats().SetTimer(gm().hatTimerName, seconds);
    stats().SetTimer("diamonds_x2", c.doubled ? 600 : -1);
    NewRun();
    // Both baselines are read after the restart, so the differences below come from the end of the
    // run alone.
    const int diamonds = stats().Diamonds();
    const float best = stats().MaxFlyDistance();
    Fly(Data::s_jumpLinePositionZ + best + c.beyondBest, 0.0f, true);
    // The rider ends at a height of 30, so a chest found at height 0 was placed on the track and
    // not beside the rider.
    Data::s_playerPosition.y = 30.0f;
    gm().FixedUpdate();

    const bool record = c.beyondBest > 0.0f;
    EXPECT_TRUE(Data::s_isGameOver);
    EXPECT_EQ(stats().Diamonds() - diamonds, c.diamonds);
    EXPECT_EQ(stats().HatSkinsOpened(), c.hatsOpened + (c.winsHat ? 1 : 0));
    EXPECT_EQ(stats().HatSkin(), c.winsHat ? c.hatsOpened : 0);
    if (c.winsHat) {
      EXPECT_EQ(gm().m_hatsInterval, 123);
      EXPECT_FLOAT_EQ(stats().GetTimer(gm().hatTimerName), 123.0f) << "the hat timer restarts";
    }
    // A count of exactly one also shows that nothing is left from the case before, as the cases
    // share one level.
    EXPECT_EQ(CountUnderRoot("Confetti"), record ? 1 : 0);
    ASSERT_EQ(CountUnderRoot("Chest"), record ? 1 : 0);
    if (record) {
      Object* chest = LevelController::Instance->m_game->Find("Chest");
      const glm::vec3 at = chest->transform().position();
      EXPECT_EQ(at, glm::vec3(0.0f, 0.0f, Data::s_playerPosition.z + 4.0f)) << "on the track";
    }
    EXPECT_EQ(ui().m_wndGameOver->IsVisible(), !record) << "a record's result waits for the chest";
    // Lets the chest's two seconds pass and then hides the result, so the next case starts with
    // the window closed and its visibility check means something.
    app->RunFor(2.1);
    ui().m_wndGameOver->Hide();
  }
}

TEST_F(RunLoopTest, RecordKeepsItsResultAtOnceAndShowsItTwoSecondsLater) {
  NewRun();
  const int level = stats().level();
  const int diamonds = stats().Diamonds();
  Fly(Data::s_jumpLinePositionZ + 42.7f, 0.1f, true);
  gm().FixedUpdate();
  // The chest's diamonds, the record, the level and the unpaid result are committed together.
  EXPECT_GT(stats().Diamonds(), diamonds);
  EXPECT_EQ(stats().level(), level + 1);
  EXPECT_FLOAT_EQ(stats().MaxFlyDistance(), 42.7f);
  // The unpaid result is stored in whole metres, 42 for a run of 42.7, before its window is shown.
  EXPECT_EQ(stats().GetParamInt(WndGameOver::kPendingDistanceKey, -1), 42);
  EXPECT_EQ(stats().GetParamInt(WndGameOver::kPendingRecordKey, -1), 1);
  WndGameOver& result = *ui().m_wndGameOver;
  // 1.9 s and then 0.2 s more bracket the two-second delay from both sides.
  app->RunFor(1.9);
  EXPECT_FALSE(result.IsVisible()) << "the chest plays first";
  app->RunFor(0.2);
  EXPECT_TRUE(result.IsVisible());
  EXPECT_TRUE(result.record());
  EXPECT_EQ(result.scores(), 42);
  EXPECT_EQ(stats().level(), level + 1);
  EXPECT_FLOAT_EQ(stats().MaxFlyDistance(), 42.7f);
  app->RunFor(3.0);
  EXPECT_EQ(stats().level(), level + 1) << "the result is handed over once";
}

TEST_F(RunLoopTest, RestartDropsTheResultOfTheRunItThrowsAway) {
  NewRun();
  // With no best stored, 20 m is a record, so its result is still waiting for the chest when the
  // restart comes.
  Fly(Data::s_jumpLinePositionZ + 20.0f, 0.0f, true);
  gm().FixedUpdate();
  // Read after the run has ended: the level it raised is kept, and only the waiting result is
  // dropped.
  const int level = stats().level();
  NewRun();
  // Longer than the two-second delay, so a result still scheduled would have appeared by now.
  app->RunFor(2.5);
  EXPECT_EQ(stats().level(), level);
  EXPECT_FALSE(stats().HasParam(WndGameOver::kPendingDistanceKey)) << "its coins are given up";
  EXPECT_FALSE(ui().m_wndGameOver->IsVisible());
  EXPECT_FALSE(Data::s_isGameOver);
}

TEST_F(RunLoopTest, GameOverStoresTheWholeMetresOfTheDistance) {
  struct Case {
    float distance;
    int score;
    bool record;
  } cases[] = {
      {12.9f, 12, true}, {5.0f, 5, false},  {-0.5f, 0, false},
      {-3.5f, 0, false}, {0.99f, 0, false}, {std::numeric_limits<float>::quiet_NaN(), 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    const float best = stats().MaxFlyDistance();
    // The distance is set directly and OnGameOver called without the run loop, so values such as
    // NaN can be tried. The order of the rows matters: the first stores a best of 12.9, which is
    // why 5.0 in the second is no record.
    Data::s_distanceInAir = c.distance;
    Game::Instance()->OnGameOver();
    EXPECT_EQ(stats().scores(), c.score);
    EXPECT_EQ(ui().m_wndGameOver->scores(), c.score);
    EXPECT_EQ(ui().m_wndGameOver->record(), c.record);
    EXPECT_FLOAT_EQ(stats().MaxFlyDistance(), c.record ? c.distance : best);
  }
}

TEST(GameScore, IsTheDistanceTruncatedTowardZeroAndNeverNegative) {
  // 2147483520 is the largest float below 2^31, so it still fits an int; 1e12 does not, and is
  // held at the largest int. Infinity is not a distance at all and gives 0 rather than that limit.
  struct Case {
    float distance;
    int score;
  } cases[] = {
      {0.0f, 0},
      {7.999f, 7},
      {-7.999f, 0},
      {2147483520.0f, 2147483520},
      {1e12f, std::numeric_limits<int>::max()},
      {std::numeric_limits<float>::infinity(), 0},
      {-std::numeric_limits<float>::infinity(), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ScoreOf(c.distance), c.score) << c.distance;
}

TEST(GameScore, ShownMetresAreTheNearestWholeMetreHalvesAwayFromZero) {
  // 10.5 and 0.5 tell the rule from rounding halves to even, which would give 10 and 0. A value of
  // -0.6 shows 0, since negative results are not shown.
  struct Case {
    float distance;
    int shown;
  } cases[] = {
      {1234.56f, 1235},
      {10.6f, 11},
      {10.5f, 11},
      {10.4f, 10},
      {0.5f, 1},
      {0.49f, 0},
      {-0.6f, 0},
      {1e12f, std::numeric_limits<int>::max()},
      {std::numeric_limits<float>::quiet_NaN(), 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShownMetres(c.distance), c.shown) << c.distance;
    // At 10.6 the screen shows 11 and the score is 10; the two are equal at 10.4, and at both
    // limits of the table.
    EXPECT_GE(ShownMetres(c.distance), ScoreOf(c.distance)) << "never short of the score";
  }
  EXPECT_EQ(MetresText("{0}m", 1234.56f), "1235m");
}

TEST_F(RunLoopTest, EveryRunReportsItsStartAndItsEnd) {
  // Stands for the score of the run before, which the start event must carry as its distance.
  stats().scores(31);
  NewRun();
  const int level = stats().level();
  const auto starts = DeviceEvents("LEVEL_START");
  // An empty list has no last element to read, so the test stops here if no event was logged.
  ASSERT_FALSE(starts.empty());
  EXPECT_EQ(Param(starts.back(), "level"), level);
  EXPECT_EQ(Param(starts.back(), "distance"), 31) << "the previous run's score";

  Fly(Data::s_jumpLinePositionZ + 8.6f, 0.0f, true);
  // The best is raised before the step so that 8.6 m is no record.
  stats().MaxFlyDistance(100.0f);
  gm().FixedUpdate();
  const auto ends = DeviceEvents("LEVEL_FAIL");
  ASSERT_FALSE(ends.empty());
  EXPECT_EQ(Param(ends.back(), "level"), level + 1) << "the raised level";
  EXPECT_EQ(Param(ends.back(), "distance"), 8);
}

TEST_F(RunLoopTest, FuelBarFollowsTheTank) {
  NewRun();
  // A quarter is left, 1 / 4 = 0.25. The rider has not been sent off with Fly, so the bar is
  // updated while the run still waits to start.
  gm().m_jetFlyForwardTime = 4.0f;
  gm().m_jetFlyForwardTimer = 1.0f;
  gm().FixedUpdate();
  EXPECT_FLOAT_EQ(gm().m_fuelBarFactor, 0.25f);
  gm().m_jetFlyForwardTime = 0.0f;
  gm().FixedUpdate();
  EXPECT_EQ(gm().m_fuelBarFactor, 0.0f) << "an empty tank size reads as empty, not as NaN";
}

}  // namespace
}  // namespace zv
