// The game's start-up, touches and the time the player leaves, through the whole game.
#include <gtest/gtest.h>

#include "flow/FlowGame.h"
#include "platform/core/Platform.h"
#include "platform/store/PrefStore.h"
#include "platform/ui/Text.h"
#include "run/Data.h"
#include "ui/WndMainMenu.h"
#include "ui/WndMessage.h"

namespace zv {
namespace {

// The launch option `clockOffset` is in seconds, so a row of 1.2 days moves the clock by 103,680
// s.
constexpr double kDay = 86400.0;

TEST(GameStart, EveryStartFromTheSecondDayOnGivesTwoHundredDiamonds) {
  // All rows share one GameApp, so each launch finds the balance the launch before it left, and
  // `diamonds` is a running total. At 1.2 days the start gives 200, at 1.3 days it gives 200 more
  // although it is still the second day, and at 5.0 days it gives a single 200 for the whole gap,
  // which makes 600.
  struct Launch {
    double dayOffset;
    int diamonds;
  } launches[] = {{0.0, 0}, {0.0, 0}, {1.2, 200}, {1.3, 400}, {5.0, 600}};
  test::GameApp game;
  for (const Launch& l : launches) {
    SCOPED_TRACE(l.dayOffset);
    game.options.clockOffset = l.dayOffset * kDay;
    Application& app = game.Launch();
    UIProc& ui = *UIProc::Instance();
    EXPECT_EQ(Stats::Instance().Diamonds(), l.diamonds);
    const bool gift = l.dayOffset >= 1.0;
    EXPECT_EQ(ui.m_msg->IsVisible(), gift);
    if (gift) {
      EXPECT_EQ(ui.m_msg->m_text->text, "+ 200 DIAMONDS");
      EXPECT_EQ(ui.m_mainMenu->m_txtDiamonds->text, std::to_string(l.diamonds))
          << "the menu shows the gift";
    }
    app.Quit();
  }
}

TEST(GameStart, FirstStartSetsTheHatTimerAndADevelopmentBuildFillsEmptyBalances) {
  test::GameApp game;
  game.options.dev = true;
  game.Launch();
  Stats& stats = Stats::Instance();
  EXPECT_TRUE(stats.HasTimer("hatTimer"));
  EXPECT_NEAR(stats.GetTimer("hatTimer"), 90.0f, 0.1f);
  EXPECT_EQ(stats.coins(), 10'000'000);
  EXPECT_EQ(stats.Diamonds(), 10'000);

  // Neither value is one that a start would set, so a second launch that filled the balance or
  // reset the timer would show 10,000,000 coins or 90 s instead.
  stats.coins(7);
  stats.SetTimer("hatTimer", 42.0f);
  game.Launch();
  EXPECT_EQ(Stats::Instance().coins(), 7) << "a balance that is not empty stays";
  // The range leaves up to 2 s for time that passes across the launch; a timer set again would
  // read about 90.
  const float left = Stats::Instance().GetTimer("hatTimer");
  EXPECT_TRUE(left > 40.0f && left <= 42.0f) << left << ": set once only";
}

TEST(GameStart, AReleaseBuildKeepsItsBalances) {
  test::GameApp game;
  game.Launch();
  EXPECT_EQ(Stats::Instance().coins(), 0);
  EXPECT_EQ(Stats::Instance().Diamonds(), 0);
}

using GameTouchTest = test::FlowGame;

TEST_F(GameTouchTest, FingerDownHidesTheMenuAndTapsOnceAReleaseOnlyLifts) {
  NewRun();
  WndMainMenu& menu = *ui().m_mainMenu;
  // The menu is shown and the press flag cleared first, so a change seen below comes from the
  // click itself.
  menu.Show(true);
  Data::s_isButtonPressed = false;
  Game& g = *Game::Instance();

  g.onClick(false);
  EXPECT_FALSE(g.m_isPressed);
  EXPECT_TRUE(menu.IsVisible());
  EXPECT_FALSE(Data::s_isButtonPressed);

  g.onClick(true);
  EXPECT_TRUE(g.m_isPressed);
  EXPECT_FALSE(menu.IsVisible());
  EXPECT_TRUE(Data::s_isButtonPressed);

  // Cleared by hand because the press above set it: a release that counted as a tap would set it
  // again.
  Data::s_isButtonPressed = false;
  g.onClick(false);
  EXPECT_FALSE(g.m_isPressed);
  EXPECT_FALSE(Data::s_isButtonPressed);
}

TEST_F(GameTouchTest, RestartClearsTheRunAndRefreshesTheRemoteValues) {
  // Set before the restart, since it is the restart that brings these values into GameManager.
  app->SetRemote("upgrade_price_jump", 400);
  app->SetRemote("upgrade_price_rocket", 300);
  app->SetRemote("upgrade_price_offline", 100);
  app->SetRemote("reward_btn_delay", 45);
  Data::s_isGameOver = true;
  Data::s_firstJumpFactor = 0.5f;
  Data::s_isButtonPressed = true;  // the last step's press of a run cut short
  gm().m_isCanParachute = true;
  gm().m_frame = 12;
  const PlayerController* before = PlayerController::Instance;
  NewRun();
  EXPECT_FALSE(Data::s_isButtonPressed) << "a press of the old run must not start the new one";
  EXPECT_NE(PlayerController::Instance, before) << "every run has a new rider";
  EXPECT_FALSE(Data::s_isGameOver);
  EXPECT_EQ(Data::s_firstJumpFactor, 0.0f);
  EXPECT_EQ(Data::s_distanceInAir, -1.0f);
  EXPECT_EQ(Data::s_playerPosition, glm::vec3(0.0f));
  EXPECT_FALSE(gm().m_isCanParachute);
  EXPECT_EQ(gm().m_frame, 0);
  EXPECT_EQ(gm().reward_btn_delay, 45);
  EXPECT_EQ(gm()._firstJumpDistancedStepPrice, 400);
  EXPECT_EQ(gm()._forwardVelocityStepPrice, 300);
  EXPECT_EQ(gm()._cashStepPrice, 100);
  EXPECT_EQ(gm()._parachuteStepPrice, 250) << "the parachute step is not remote";
}

TEST_F(GameTouchTest, LeavingTheGameWritesTheTimeForTheOfflineEarnings) {
  PrefStore& prefs = Platform::Prefs();
  EXPECT_FALSE(prefs.HasKey("lastSession"));
  app->RunFor(12.0);
  app->Pause();
  const std::string paused = prefs.GetString("lastSession", "");
  DateTime read;
  ASSERT_TRUE(Stats::ParseIndp(paused, read)) << paused;
  // The stored text is parsed back and compared with the game's own clock, with one second of
  // tolerance.
  EXPECT_NEAR(read.SecondsSince(stats().TimeNow()), 0.0, 1.0);

  app->Resume();
  // An hour passes so that the quit has to write a new time; with the clock unmoved, the last
  // check could not tell it from the one the pause left.
  app->AdvanceClock(3600.0);
  app->Quit();
  const std::string quit = prefs.GetString("lastSession", "");
  ASSERT_TRUE(Stats::ParseIndp(quit, read)) << quit;
  EXPECT_NEAR(read.SecondsSince(stats().TimeNow()), 0.0, 1.0);
  EXPECT_NE(quit, paused);
}

}  // namespace
}  // namespace zv
