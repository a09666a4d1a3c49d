/*
 * Checks how windows show and hide, first on a bare scene stepped frame by frame, then in the
 * launched game, where UIProc finds windows by name and controls the menu, the pause screen and
 * messages. The game tests set their options before launching, and a repeated launch keeps the
 * saves unless the directory is emptied. Running frames moves the loop on, but hide delays follow
 * scene time, which stands still at a time scale of 0.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "app/UiAutomation.h"
#include "debug/OutTo.h"
#include "platform/core/Input.h"
#include "platform/core/MainLoop.h"
#include "platform/core/Object.h"
#include "platform/core/Platform.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/services/ConsentFlow.h"
#include "platform/store/PrefStore.h"
#include "platform/ui/Text.h"
#include "player/PlayerController.h"
#include "run/Data.h"
#include "services/Analytics.h"
#include "support/GameApp.h"
#include "ui/UIProc.h"
#include "ui/Window.h"
#include "ui/WndMainMenu.h"
#include "ui/WndMessage.h"

namespace zv {
namespace {

/// A window that counts its hooks.
class CountingWindow : public Window {
 public:
  int shows = 0;
  int hides = 0;
  void onShowWnd() override { ++shows; }
  void onHideWnd() override { ++hides; }
};

// Built without the game, so the test alone decides when a frame of 1/60 s passes.
TEST(Window, HooksRunOnEveryShowAndHideAndTheHideActionStays) {
  Scene scene;
  Input input;
  MainLoop loop{scene, input};
  auto& w = scene.CreateObject("W").AddComponent<CountingWindow>();
  w.Show(true);
  w.Show(true);
  EXPECT_EQ(w.shows, 2) << "showing a shown window runs its hook again";
  EXPECT_TRUE(w.IsVisible());

  int actions = 0;
  w.Hide(0.5f, [&] { ++actions; });
  // A delay of 0.5 s is 30 frames at 60 per second: after 29 frames, about 0.483 s, the window is
  // still up, and the 30th hides it.
  for (int i = 0; i < 29; ++i) loop.RunFrame(1.0 / 60.0);
  EXPECT_TRUE(w.IsVisible());
  loop.RunFrame(1.0 / 60.0);
  EXPECT_FALSE(w.IsVisible());
  EXPECT_EQ(w.hides, 1);
  EXPECT_EQ(actions, 1);
  // Called without arguments, this hides at once and runs the action kept from the earlier call.
  w.Hide();
  EXPECT_EQ(w.hides, 2) << "hiding a hidden window runs its hook again";
  EXPECT_EQ(actions, 2) << "the action stays until replaced";
  // The empty action replaces the kept one, so the count stays at 2 even after another frame has
  // run.
  w.Hide(0.0f, {});
  loop.RunFrame(1.0 / 60.0);
  EXPECT_EQ(actions, 2);

  // Game time: frozen at a time scale of 0.
  w.Show(true);
  scene.time().timeScale = 0.0;
  // The 60 frames add up to a full second, ten times the delay, yet scene time does not move, so
  // the hide never comes due.
  w.Hide(0.1f, {});
  for (int i = 0; i < 60; ++i) loop.RunFrame(1.0 / 60.0);
  EXPECT_TRUE(w.IsVisible());
}

class WindowManagerTest : public ::testing::Test {
 protected:
  test::GameApp game;
  UIProc& ui() { return *UIProc::Instance(); }
  // Searches the current UIProc on each call, so after a relaunch a window has to be fetched again
  // rather than kept by pointer.
  Window* Find(const char* name) { return ui().FindWindow(name); }
};

TEST_F(WindowManagerTest, FirstLaunchShowsLoadingDuringConsentAndHidesItAfterwards) {
  game.options.consent = "ask";
  Application& app = game.Launch();
  Window* loading = Find("Loading");
  ASSERT_NE(loading, nullptr);
  EXPECT_TRUE(loading->IsVisible());
  Object* dialog = app.consent().dialog();
  ASSERT_NE(dialog, nullptr) << "the consent question is asked on a first launch";
  EXPECT_FALSE(Analytics::IsInitialized()) << "nothing starts before consent completes";
  EXPECT_TRUE(Platform::Prefs().HasKey("init_ads_delay")) << "written right after the check";
  app.RunFor(5.0);
  EXPECT_TRUE(loading->IsVisible()) << "the game waits for the answer";

  std::string error;
  // The button is tried under the dialog's plain name first and under the dialog's own path only
  // if that fails, so at most one click lands. If both fail, the error printed is the one from the
  // second try.
  ASSERT_TRUE(UiAutomation::Click(app.scene(), "ConsentDialog/BtnAccept", error) ||
              UiAutomation::Click(app.scene(), dialog->path() + "/BtnAccept", error))
      << error;
  EXPECT_TRUE(Analytics::IsInitialized());
  EXPECT_TRUE(app.consent().hasConsent());
  // 0.5 s falls short of the 0.6 s delay, and the further 0.15 s brings the total to 0.65 s, just
  // past it.
  app.RunFor(0.5);
  EXPECT_TRUE(loading->IsVisible());
  app.RunFor(0.15);
  EXPECT_FALSE(loading->IsVisible()) << "hidden 0.6 s after consent";

  // A repeat launch: no loading screen, no question.
  Application& again = game.Launch();
  EXPECT_FALSE(Find("Loading")->IsVisible());
  // The consent option is still "ask", so the missing dialog shows that the first answer was
  // remembered.
  EXPECT_EQ(again.consent().dialog(), nullptr);
  EXPECT_TRUE(Analytics::IsInitialized());
}

TEST_F(WindowManagerTest, ConsoleExistsInADevelopmentBuildOnlyAndLogsTheBoot) {
  game.Launch();
  EXPECT_FALSE(OutTo::IsHaveInstanced());
  OutTo::Out(9, "x");  // ignored without a console

  // Without emptying the directory the next launch would be a repeat one and log False, as the
  // third launch does.
  std::filesystem::remove_all(game.dir());
  game.options.dev = true;
  game.Launch();
  ASSERT_TRUE(OutTo::IsHaveInstanced());
  const std::string boot = OutTo::m_instancedObj->GetStr(0);
  EXPECT_NE(boot.find("FIRST launch: True\n"), std::string::npos) << boot;
  EXPECT_NE(boot.find("DAY: 0\n"), std::string::npos) << boot;
  game.Launch();
  EXPECT_NE(OutTo::m_instancedObj->GetStr(0).find("FIRST launch: False"), std::string::npos);
}

TEST_F(WindowManagerTest, ScreenSizeWidensTheCameraOnTallScreensOnly) {
  // 1080 by 2400 is about 2.22 times as tall as wide and widens the view to 74 degrees; 1080 by
  // 1920, about 1.78 times, stays at 60.
  for (const auto& [w, h, fov] : {std::tuple{1080, 2400, 74.0f}, std::tuple{1080, 1920, 60.0f}}) {
    game.options.width = w;
    game.options.height = h;
    Application& app = game.Launch();
    const Camera* camera = app.scene().FindObjectOfType<Camera>();
    ASSERT_NE(camera, nullptr);
    EXPECT_FLOAT_EQ(camera->fieldOfView, fov) << w << "x" << h;
  }
}

TEST_F(WindowManagerTest, BootLeavesTheMenuShownAndTheResultWindowsHidden) {
  game.Launch();
  EXPECT_TRUE(Find("WndMainMenu")->IsVisible());
  // Hidden windows are still found by name, so the lookup does not depend on visibility.
  for (const char* hidden : {"WndGameOver", "WndGameWin", "WndShopMenu", "WndShopNewSkins",
                             "WndAchievements", "WndSettings", "WndRateUS", "WndMessage"}) {
    EXPECT_FALSE(Find(hidden)->IsVisible()) << hidden;
  }
  EXPECT_EQ(Data::s_distanceInAir, -1.0f) << "the boot starts the first run";
}

TEST_F(WindowManagerTest, ShowMainMenuHidesOnlyAShownMenu) {
  game.Launch();
  auto& menu = *ui().m_mainMenu;
  menu.Hide();
  ui().ShowMainMenu(false);  // already hidden: nothing runs
  EXPECT_FALSE(menu.IsVisible());
  ui().ShowMainMenu(true);
  // Showing twice in a row must leave the menu up; the call sets a state and does not toggle it.
  ui().ShowMainMenu(true);
  EXPECT_TRUE(menu.IsVisible());
  ui().onClickPlayMain();
  EXPECT_FALSE(menu.IsVisible());
}

// The three flags describe the flight at the moment of the pause; freezes is true only in the row
// where all three are false.
struct PauseCase {
  const char* name;
  bool grounded;
  bool waiting;
  bool crashed;
  bool freezes;
};

TEST_F(WindowManagerTest, PauseFreezesOnlyAFlightInProgress) {
  const PauseCase cases[] = {
      {"in flight", false, false, false, true},
      {"on the ground", true, false, false, false},
      {"waiting at the start", false, true, false, false},
      {"crashed", false, false, true, false},
  };
  // One launch serves all the rows, so each row sets every flag itself, and the freezing row has
  // to end with continue to hand the next row a time scale of 1.
  Application& app = game.Launch();
  auto& rider = app.scene().CreateObject("Rider").AddComponent<PlayerController>();
  for (const PauseCase& c : cases) {
    SCOPED_TRACE(c.name);
    Data::s_isGrounded = c.grounded;
    rider.m_isWaiting = c.waiting;
    rider.m_isCrashed = c.crashed;
    // A pause followed by a resume is a full round trip, yet in flight the freeze outlasts the
    // resume and holds until the continue button is clicked.
    app.Pause();
    app.Resume();
    app.RunFrames(1);
    EXPECT_EQ(ui().m_pauseMenu->activeSelf(), c.freezes);
    EXPECT_EQ(app.scene().time().timeScale, c.freezes ? 0.0 : 1.0);
    if (c.freezes) {
      // Frames go on running while scene time stands still, so the two readings can be compared
      // exactly. The button has to work in that state too, or the flight could not go on.
      const double frozen = app.scene().time().time;
      app.RunFor(1.0);
      EXPECT_EQ(app.scene().time().time, frozen) << "frozen until continue";
      std::string error;
      ASSERT_TRUE(UiAutomation::Click(app.scene(), "UIProc/PauseMenu/BtnContinue", error)) << error;
      EXPECT_FALSE(ui().m_pauseMenu->activeSelf());
      EXPECT_EQ(app.scene().time().timeScale, 1.0);
    }
  }
}

TEST_F(WindowManagerTest, MessageShowsItsLinesAndOkHidesIt) {
  Application& app = game.Launch();
  ui().ShowMessage("Unlocks at 300 m\nFly farther!");
  auto& msg = *ui().m_msg;
  EXPECT_TRUE(msg.IsVisible());
  // The newline splits the message into two lines here, while the state below reports the same
  // text whole.
  EXPECT_EQ(msg.m_text->lines(), (std::vector<std::string>{"Unlocks at 300 m", "Fly farther!"}));
  // The state is keyed by window name; inside, texts maps each scene path to its string and
  // buttons lists paths.
  const nlohmann::json state = UiAutomation::WindowsState(app.scene())["WndMessage"];
  EXPECT_EQ(state["texts"]["UIProc/WndMessage/Text"], "Unlocks at 300 m\nFly farther!");
  EXPECT_EQ(state["buttons"], nlohmann::json::array({"UIProc/WndMessage/BtnOk"}));
  std::string error;
  ASSERT_TRUE(UiAutomation::Click(app.scene(), "UIProc/WndMessage/BtnOk", error)) << error;
  EXPECT_FALSE(msg.IsVisible());
  // Once its window is hidden the button refuses the click, and the error names the path that was
  // asked for.
  EXPECT_FALSE(UiAutomation::Click(app.scene(), "UIProc/WndMessage/BtnOk", error));
  EXPECT_NE(error.find("UIProc/WndMessage/BtnOk"), std::string::npos);
}

}  // namespace
}  // namespace zv
