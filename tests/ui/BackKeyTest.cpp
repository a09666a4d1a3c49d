// The back key (Escape, a phone's back): it closes the window on top, resumes or pauses a run,
// and on the main menu asks before the game closes where the platform lets it.
#include <gtest/gtest.h>

#include <string>

#include "app/UiAutomation.h"
#include "platform/core/Device.h"
#include "platform/core/Object.h"
#include "platform/core/Platform.h"
#include "player/PlayerController.h"
#include "run/Data.h"
#include "shop/WndShopMenu.h"
#include "support/GameApp.h"
#include "ui/UIProc.h"
#include "ui/WndAchievements.h"
#include "ui/WndGameOver.h"
#include "ui/WndMainMenu.h"
#include "ui/WndRateUS.h"
#include "ui/WndSettings.h"
#include "ui/wndQuit.h"

namespace zv {
namespace {

// Launches the headless game for each test and sends it the back key, either as key events through
// Escape or by calling Back, whose result tells whether the press was used.
class BackKeyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app = &game.Launch();
    app->RunFor(1.0);  // the loading screen gone
  }
  // Looked up at each call, so it follows a second launch within a test, unlike app, which keeps
  // pointing at what SetUp launched.
  UIProc& ui() { return *UIProc::Instance(); }
  /// Escape as the window delivers it.
  void Escape() {
    // Press and release both come before the one frame, so a call is one whole press and the
    // windows have settled when it returns.
    app->Key("escape", true);
    app->Key("escape", false);
    app->RunFrames(1);
  }

  test::GameApp game;
  Application* app = nullptr;
};

TEST_F(BackKeyTest, EscapeClosesTheShopAndTheMenuComesBack) {
  ui().OnClickOpenStore(true);
  // The menu is hidden by hand, so that its being visible at the end can only come from the press.
  ui().ShowMainMenu(false);
  app->RunFrames(1);
  ASSERT_TRUE(ui().m_wndShop->IsVisible());
  Escape();
  EXPECT_FALSE(ui().m_wndShop->IsVisible());
  EXPECT_TRUE(ui().m_mainMenu->IsVisible()) << "as the shop's own back button does";
}

TEST_F(BackKeyTest, EachPressClosesOnlyTheWindowOnTop) {
  // Opened from the bottom up: achievements, settings, rating. The presses must close them in the
  // reverse order, and each check also looks at the window below, which has to stay.
  ui().m_wndAchievements->Show(true);
  ui().m_wndSettings->Show(true);
  ASSERT_TRUE(ui().ShowRateUS(true));
  Escape();
  EXPECT_FALSE(ui().m_wndRateUS->IsVisible());
  EXPECT_TRUE(ui().m_wndSettings->IsVisible());
  Escape();
  EXPECT_FALSE(ui().m_wndSettings->IsVisible());
  EXPECT_TRUE(ui().m_wndAchievements->IsVisible());
  Escape();
  EXPECT_FALSE(ui().m_wndAchievements->IsVisible());
  // The third press uses itself up on the last window and must not go on to the quit question.
  EXPECT_FALSE(ui().m_wndQuit->IsVisible()) << "one press, one window";
}

TEST_F(BackKeyTest, OnTheMainMenuItAsksBeforeQuittingAndAPageDoesNothing) {
  ASSERT_TRUE(ui().m_mainMenu->IsVisible());
  Escape();
  ASSERT_TRUE(ui().m_wndQuit->IsVisible());
  Escape();
  EXPECT_FALSE(ui().m_wndQuit->IsVisible()) << "back cancels the question";
  EXPECT_FALSE(app->quitting());
  // The second press cancelled the question, so it is opened once more for the button to be there
  // to click.
  Escape();
  std::string error;
  ASSERT_TRUE(UiAutomation::Click(app->scene(), "UIProc/wndQuit/BtnQuit", error)) << error;
  EXPECT_TRUE(app->quitting());

  // The first game is quitting by now, so the case where the platform can't quit gets a fresh
  // launch.
  Application& page = game.Launch();
  page.RunFor(1.0);
  Platform::Services().device->canQuit = false;
  EXPECT_FALSE(page.Back()) << "a browser's page is not closed by the game";
  EXPECT_FALSE(UIProc::Instance()->m_wndQuit->IsVisible());
}

TEST_F(BackKeyTest, AResultOnScreenStaysUntilPaid) {
  ui().ShowGameOver(40, false);
  // False means the press was not used, and the result stays up.
  EXPECT_FALSE(app->Back());
  EXPECT_TRUE(ui().m_wndGameOver->IsVisible());
}

TEST_F(BackKeyTest, InFlightItPausesAndThenResumes) {
  auto& rider = app->scene().CreateObject("Rider").AddComponent<PlayerController>();
  // Not waiting and not grounded is what makes this a run in flight; with the main menu hidden
  // too, the press goes to the pause and not to the quit question.
  rider.m_isWaiting = false;
  Data::s_isGrounded = false;
  ui().ShowMainMenu(false);
  Escape();
  EXPECT_TRUE(ui().m_pauseMenu->activeSelf());
  EXPECT_EQ(app->scene().time().timeScale, 0.0);
  // Frames still run with the time scale at 0, which is how this second press gets through to
  // resume the game.
  Escape();
  EXPECT_FALSE(ui().m_pauseMenu->activeSelf());
  EXPECT_EQ(app->scene().time().timeScale, 1.0);
}

}  // namespace
}  // namespace zv
