// Upgrade scaling of the flight values, the fuel tank and the upgrade prices.
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "flow/FlowGame.h"

namespace zv {
namespace {

/// The run loop with round base flight values (the scene's content tunes them for play; these
/// tests check the scaling rules).
class FlightTuningTest : public test::FlowGame {
 protected:
  void SetUp() override {
    // The base class launches the game, and gm() dereferences the GameManager instance, so this
    // must come first.
    test::FlowGame::SetUp();
    GameManager& g = gm();
    g.m_baseJetFlyUpVector = {0.0f, 2.0f, 2.0f};
    g.m_baseJetFlyUpTime = 2.0f;
    g.m_baseJetFlyForwardVector = {0.0f, 2.0f, 2.0f};
    g.m_baseJetFlyForwardTime = 2.0f;
  }
};

// The remote coefficients of one case: `b` scales the base value, `c` the increment per level, a
// leading `t` marks those for times, and `J` and `R` are the jump and the rocket. The cases fill
// them by position, so the order of the fields must not change.
struct Coefficients {
  float bJ = 1.0f, bR = 1.0f, cJ = 2.1f, cR = 2.25f;
  float tbJ = 1.0f, tbR = 1.0f, tJ = 1.0f, tR = 1.0f;
};

// One row: the stored levels and coefficients that go in, and the four flight values that must
// come out.
struct UpgradeCase {
  const char* name;
  int jumpLevel;
  int rocketLevel;
  bool increments;  // per-level increments, or none
  Coefficients k;
  glm::vec3 upVector;
  float upTime;
  glm::vec3 forwardVector;
  float forwardTime;
};

void ExpectNear(const glm::vec3& got, const glm::vec3& want) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 1e-5f) << "axis " << i;
}

TEST_F(FlightTuningTest, UpgradeLevelsScaleTheFlightValues) {
  // Each value is base * base coefficient + (level - 1) * increment * upgrade coefficient. Default
  // coefficients, jump level 3: y = 2 + 2 * 1 * 2.1 = 6.2, and the time is 2 + 2 * 0.25 = 2.5.
  // Remote coefficients, rocket level 2: y = 2 * 2 + 1 * 0.5 * 1 = 4.5, and the time is 2 * 1.5 +
  // 1 * 0.5 * 0.5 = 3.25. At level 1 the second term is zero, so the coefficients of 9 in the last
  // case must have no effect.
  const UpgradeCase cases[] = {
      {"level 1 flies the base values", 1, 1, true, {}, {0, 2, 2}, 2.0f, {0, 2, 2}, 2.0f},
      {"without increments upgrades change nothing",
       5,
       7,
       false,
       {},
       {0, 2, 2},
       2.0f,
       {0, 2, 2},
       2.0f},
      {"default coefficients", 3, 4, true, {}, {0, 6.2f, 4.1f}, 2.5f, {0, 5.375f, 8.75f}, 3.5f},
      {"remote coefficients",
       2,
       2,
       true,
       {1.5f, 2.0f, 1.0f, 1.0f, 0.5f, 1.5f, 2.0f, 0.5f},
       {0, 4.0f, 3.5f},
       1.5f,
       {0, 4.5f, 5.0f},
       3.25f},
      {"base coefficients at level 1",
       1,
       1,
       true,
       {0.5f, 3.0f, 9.0f, 9.0f, 2.0f, 0.25f, 9.0f, 9.0f},
       {0, 1.0f, 1.0f},
       4.0f,
       {0, 6.0f, 6.0f},
       0.5f},
  };
  for (const UpgradeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::pair<const char*, float> remote[] = {
        {"upgrade_coeff_base_jump", c.k.bJ},
        {"upgrade_coeff_base_rocket", c.k.bR},
        {"upgrade_coeff_jump", c.k.cJ},
        {"upgrade_coeff_rocket", c.k.cR},
        {"upgrade_coeff_time_base_jump", c.k.tbJ},
        {"upgrade_coeff_time_base_rocket", c.k.tbR},
        {"upgrade_coeff_time_jump", c.k.tJ},
        {"upgrade_coeff_time_rocket", c.k.tR},
    };
    // All eight are set in every pass, defaults included, so no case runs with the coefficients of
    // the one before.
    for (const auto& [key, value] : remote) app->SetRemote(key, value);
    stats().firstJumpLevel(c.jumpLevel);
    stats().forwardLevel(c.rocketLevel);
    GameManager& g = gm();
    g.m_upgradeFlyUpVector = c.increments ? glm::vec3(0, 1, 0.5f) : glm::vec3(0.0f);
    g.m_upgradeFlyUpTime = c.increments ? 0.25f : 0.0f;
    g.m_upgradeJetFlyForwardVector = c.increments ? glm::vec3(0, 0.5f, 1) : glm::vec3(0.0f);
    g.m_upgradeJetFlyForwardTime = c.increments ? 0.5f : 0.0f;
    // Emptied first, so a full tank afterwards can only come from GetUpgrade.
    g.m_jetFlyForwardTimer = 0.0f;

    g.GetUpgrade();
    ExpectNear(g.m_jetFlyUpVector, c.upVector);
    EXPECT_NEAR(g.m_jetFlyUpTime, c.upTime, 1e-5f);
    ExpectNear(g.m_jetFlyForwardVector, c.forwardVector);
    EXPECT_NEAR(g.m_jetFlyForwardTime, c.forwardTime, 1e-5f);
    EXPECT_EQ(g.m_jetFlyForwardTimer, g.m_jetFlyForwardTime) << "a full tank";
  }
}

TEST_F(FlightTuningTest, ParachuteValuesComeFromItsLevelAndTheRemoteSettings) {
  GameManager& g = gm();
  // Round values of the test's own; the designers' file gives the scene its own.
  g.m_baseParachuteTime = 2.0f;
  // At level 3 this gives 2 + (3 - 1) * 0.1 = 2.2 s.
  g.m_upgradeParachuteTime = 0.1f;
  stats().parachuteLevel(3);
  // Set to true so that GetUpgrade has to clear it.
  g.m_isCanParachute = true;
  g.GetUpgrade();
  EXPECT_NEAR(g.m_parachuteFlyTime, 2.2f, 1e-5f);
  EXPECT_FLOAT_EQ(g.m_parachuteEnableDistance, 2000.0f);
  EXPECT_FALSE(g.m_isCanParachute);
  EXPECT_FALSE(g.isCanParashute());

  app->SetRemote("parachute_fly_time", 3.0f);
  app->SetRemote("parachute_fly_time_upgrade", 0.5f);
  app->SetRemote("parachute_unlock_distance", 1500.0f);
  // The remote values replace both the base and the increment: 3 + 2 * 0.5 = 4 s. They take effect
  // only when GetUpgrade runs again.
  g.GetUpgrade();
  EXPECT_NEAR(g.m_parachuteFlyTime, 4.0f, 1e-5f);
  EXPECT_FLOAT_EQ(g.m_parachuteEnableDistance, 1500.0f);
}

TEST_F(FlightTuningTest, BurningFuelNeverGoesBelowEmpty) {
  struct Case {
    float left;
    float burn;
    float after;
  } cases[] = {{2.0f, 0.5f, 1.5f},
               {0.3f, 0.5f, 0.0f},
               {0.5f, 0.5f, 0.0f},
               {0.0f, 0.02f, 0.0f},
               {1.0f, 0.0f, 1.0f}};
  for (const Case& c : cases) {
    // The timer is set directly in each case, so no case depends on what the one before left. 0.3
    // s less 0.5 s would be -0.2 and must give 0.
    gm().m_jetFlyForwardTimer = c.left;
    gm().UseJetPackFuel(c.burn);
    EXPECT_FLOAT_EQ(gm().m_jetFlyForwardTimer, c.after) << c.left << " s less " << c.burn << " s";
  }
}

TEST_F(FlightTuningTest, ATankHoldsItsSecondsOfThrustInFixedSteps) {
  GameManager& g = gm();
  g.GetUpgrade();
  int steps = 0;
  // The limit of 1000 steps ends the loop if the fuel should ever stop falling.
  while (g.m_jetFlyForwardTimer > 0.0f && steps < 1000) {
    g.UseJetPackFuel(0.02f);
    ++steps;
  }
  // 2 / 0.02 = 100, with one step of tolerance: 0.02 has no exact binary form, so the repeated
  // subtraction can leave a tiny rest that needs one more step.
  EXPECT_NEAR(steps, 100, 1) << "2 s of fuel at 50 steps a second";
  // Exact equality holds because the last step is clamped to zero.
  EXPECT_EQ(g.m_jetFlyForwardTimer, 0.0f);
}

// The price is start + step * (level - 1): 500 + 9 * 250 = 2750 at level 10. Levels below 1 cost
// the start price, and a price too large for an int stops at the largest int instead of
// overflowing.
TEST(UpgradePrice, GrowsByOneStepPerLevel) {
  struct Case {
    int start;
    int step;
    int level;
    int price;
  } cases[] = {
      {500, 250, 1, 500},
      {500, 250, 2, 750},
      {500, 250, 3, 1000},
      {500, 250, 10, 2750},
      {500, 400, 3, 1300},
      {500, 250, 0, 500},
      {500, 250, -4, 500},
      {500, 250, std::numeric_limits<int>::max(), std::numeric_limits<int>::max()},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GameManager::UpgradePrice(c.start, c.step, c.level), c.price)
        << c.start << " + " << c.step << " at level " << c.level;
  }
}

TEST_F(FlightTuningTest, CurrentPricesFollowTheStoredLevels) {
  stats().firstJumpLevel(2);
  stats().forwardLevel(3);
  stats().cashLevel(1);
  stats().parachuteLevel(4);
  // The prices are computed from the levels stored at this moment, so those have to be set first.
  // With a start of 500 and a step of 250, level 4 gives 500 + 3 * 250 = 1250.
  gm().UpdatePrices();
  EXPECT_EQ(gm().m_firstJumpDistancePrice, 750);
  EXPECT_EQ(gm().m_forwardVelocityPrice, 1000);
  EXPECT_EQ(gm().m_cashPrice, 500);
  EXPECT_EQ(gm().m_parachutePrice, 1250);
}

TEST_F(FlightTuningTest, RecordDiamondsAreTheDailyJewelsDoubledByTheBooster) {
  struct Case {
    int remote;  // "jewels_per_day", or -1 for none delivered
    int boosterSeconds;
    int paid;
  } cases[] = {{-1, -1, 10}, {-1, 600, 20}, {7, 0, 7}, {7, 1, 14}};
  // The chests are counted below the level root, so a run has to exist before the first payout.
  NewRun();
  for (const Case& c : cases) {
    // A value once set stays for the later cases, so the two without a remote value must come
    // first in the table.
    if (c.remote >= 0) app->SetRemote("jewels_per_day", c.remote);
    // Only a timer above zero doubles the payout: 0 s pays 7, and 1 s left pays 14.
    stats().SetTimer("diamonds_x2", c.boosterSeconds);
    // The balance grows from case to case, so only the difference is checked.
    const int before = stats().Diamonds();
    gm().GetDiamondsOnFinish();
    EXPECT_EQ(stats().Diamonds() - before, c.paid) << c.remote << ", booster " << c.boosterSeconds;
  }
  EXPECT_EQ(CountUnderRoot("Chest"), 4) << "each payout shows its chest";
}

}  // namespace
}  // namespace zv
