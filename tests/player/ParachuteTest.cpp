/*
 * Flies a self-played run at several parachute levels and compares what the flights recorded. Fly
 * stores the level, restarts, taps once and samples the rider every frame until the game is over,
 * filling a Flight that the test checks against the manager's glide time. The level 1 flight,
 * which has no parachute, sets the first distance to beat.
 */
#include <cmath>

#include "platform/physics/Rigidbody.h"
#include "player/RiderGame.h"

namespace zv::test {
namespace {

/// The parachute upgrade in self-played runs at springboard and rocket level 10.
class ParachuteTest : public RiderGame {
 protected:
  void SetUp() override {
    RiderGame::SetUp();
    gm().m_isAutoPlay = true;
  }

  struct Flight {
    bool packsShown = false;
    bool opened = false;
    /// Seconds from the opening to the canopy's release.
    double glide = 0.0;
    float distance = 0.0f;
  };

  Flight Fly(int parachuteLevel) {
    Stats::Instance().parachuteLevel(parachuteLevel);
    NewRun(10, 10);
    Flight f;
    f.packsShown =
        !rider().m_parachuteBackpack.empty() && rider().m_parachuteBackpack[0]->activeSelf();
    Tap();
    double openedAt = -1.0;
    int frames = 0;
    RunUntil(
        [&] {
          // RunUntil calls this once per frame, so 90 calls stand for 1.5 s of game time.
          ++frames;
          if (rider().m_isParachuteUsed && openedAt < 0.0) openedAt = frames / 60.0;
          const bool released =
              rider().m_parachuteRigidbody &&
              rider().m_parachuteRigidbody->object().parent() != &rider().m_ragdollPelvis->object();
          // A parent other than the pelvis counts only after the opening, and the zero test keeps
          // the first release.
          if (openedAt >= 0.0 && released && f.glide == 0.0) f.glide = frames / 60.0 - openedAt;
          return Data::s_isGameOver;
        },
        90.0);
    f.opened = rider().m_isParachuteUsed;
    f.distance = Data::s_distanceInAir;
    return f;
  }
};

TEST_F(ParachuteTest, ABoughtParachuteShowsOpensGlidesForItsTimeAndFliesFarther) {
  const Flight none = Fly(1);
  EXPECT_FALSE(none.packsShown);
  EXPECT_FALSE(none.opened);
  float previous = none.distance;
  for (const int level : {2, 4}) {
    const Flight f = Fly(level);
    EXPECT_TRUE(f.packsShown) << "level " << level;
    ASSERT_TRUE(f.opened) << "level " << level;
    EXPECT_NEAR(f.glide, gm().m_parachuteFlyTime, 0.2) << "level " << level;
    EXPECT_FLOAT_EQ(
        gm().m_parachuteFlyTime,
        gm().m_baseParachuteTime + gm().m_upgradeParachuteTime * static_cast<float>(level - 1));
    // The bar moves with the loop: level 2 must beat level 1, and level 4 must beat level 2.
    EXPECT_GT(f.distance, previous + 10.0f) << "level " << level << " flies farther";
    previous = f.distance;
  }
}

}  // namespace
}  // namespace zv::test
