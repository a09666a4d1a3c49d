/*
 * Drives the settings window and the rating request inside a launched game, mostly by clicking
 * buttons at their scene paths, and checks both what the windows show and what the game stored.
 * Each test launches the game itself, so it can set options first or launch a second time. A later
 * launch reads the saves left by the one before, unless the test empties the game's directory in
 * between. After a relaunch the windows are looked up afresh through UIProc.
 */
#include <gtest/gtest.h>

#include "app/UiAutomation.h"
#include "platform/core/Object.h"
#include "platform/core/Platform.h"
#include "platform/services/InAppReview.h"
#include "platform/services/NullHaptics.h"
#include "platform/services/RewardedVideoSdk.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Localizer.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "progress/Stats.h"
#include "services/SoundsMan.h"
#include "support/GameApp.h"
#include "ui/UIProc.h"
#include "ui/UiConfig.h"
#include "ui/WndMainMenu.h"
#include "ui/WndRateUS.h"
#include "ui/WndSettings.h"

namespace zv {
namespace {

// Launching is left to the tests, because options such as the locale have to be set before the
// launch that reads them.
class SmallWindowsTest : public ::testing::Test {
 protected:
  test::GameApp game;
  // Asks for the instance on each call, so it gives the current one after a relaunch.
  UIProc& ui() { return *UIProc::Instance(); }
  // ASSERT_TRUE returns only from this helper, so a click that fails is recorded with its error
  // and the calling test carries on.
  void Click(const std::string& path) {
    std::string error;
    ASSERT_TRUE(UiAutomation::Click(game.app->scene(), path, error)) << error;
  }
};

TEST_F(SmallWindowsTest, SettingsSwitchesAreTickedWhenOnAndStoreEachTap) {
  game.Launch();
  // Set before Show, so the unticked switches below must come from the stored flag. A tick is the
  // reverse of that flag: ticked means not muted.
  Stats::Instance().muteSFX(true);
  WndSettings& settings = *ui().m_wndSettings;
  settings.Show(true);
  EXPECT_FALSE(settings.m_sfxMute->isOn()) << "muted sound is unticked";
  EXPECT_FALSE(settings.m_musicMute->isOn()) << "a save without a music key follows the sound";
  EXPECT_TRUE(settings.m_vibroMute->isOn());
  EXPECT_EQ(settings.m_summMaxDebug, 250) << "showing the stored state is not a tap";

  Click("UIProc/WndSettings/ToggleSound");
  EXPECT_TRUE(settings.m_sfxMute->isOn());
  EXPECT_FALSE(Stats::Instance().muteSFX());
  EXPECT_FALSE(SoundsMan::m_sfxMute);
  EXPECT_TRUE(Stats::Instance().muteMusic()) << "the music keeps its own switch";
  Click("UIProc/WndSettings/ToggleMusic");
  EXPECT_FALSE(Stats::Instance().muteMusic());
  EXPECT_FALSE(SoundsMan::m_musicMute);
  // A second tap mutes the music again, so the relaunch below finds the sound on but the music off
  // and can tell the two stored values apart.
  Click("UIProc/WndSettings/ToggleMusic");
  EXPECT_TRUE(Stats::Instance().muteMusic());
  EXPECT_TRUE(SoundsMan::m_musicMute);
  EXPECT_FALSE(SoundsMan::m_sfxMute) << "the music switch leaves the sounds alone";
  Click("UIProc/WndSettings/ToggleVibro");
  EXPECT_TRUE(Stats::Instance().muteVibro());
  EXPECT_FALSE(Platform::HapticsDevice().enabled());
  // From 250 the one sound tap adds 10 and the one vibration tap adds 1, giving 261; the two music
  // taps add nothing.
  EXPECT_EQ(settings.m_summMaxDebug, 261);

  // Reopened after a relaunch: the stored values come back.
  game.Launch();
  WndSettings& again = *UIProc::Instance()->m_wndSettings;
  again.Show(true);
  EXPECT_TRUE(again.m_sfxMute->isOn());
  EXPECT_FALSE(again.m_musicMute->isOn());
  EXPECT_FALSE(again.m_vibroMute->isOn());
  EXPECT_TRUE(SoundsMan::m_musicMute) << "the boot applies the stored music switch";
}

TEST_F(SmallWindowsTest, TheLanguageRowRelabelsTheOpenScreensAndTheChoiceOutlivesARelaunch) {
  // The device locale stays English for both launches, so Russian after the second one has to come
  // from the stored choice.
  game.options.locale = "en_US.UTF-8";
  game.Launch();
  WndSettings& settings = *ui().m_wndSettings;
  settings.Show(true);
  // These references are taken before the click: the same Text objects must change in place,
  // without a window being opened again.
  const Text& row = *settings.m_txtLanguage;
  const Text& title = *settings.object().Find("Title")->GetComponent<Text>();
  const Text& best = *ui().m_mainMenu->object().Find("TopMenu/TxtBest")->GetComponent<Text>();
  EXPECT_EQ(row.text, "English");
  Click("UIProc/WndSettings/RowLanguage/BtnLanguage");
  EXPECT_EQ(Platform::Services().localizer->language(), "RU");
  EXPECT_EQ(row.text, "Русский");
  EXPECT_EQ(title.text, "Настройки") << "an authored label follows at once";
  EXPECT_EQ(best.text, "РЕКОРД") << "so does the menu under the settings";
  EXPECT_EQ(ui().m_mainMenu->m_firstJump.m_txtLevel->text, "УР. 1")
      << "and a text the menu sets itself";

  // The choice wins over the device's language at the next start.
  game.Launch();
  EXPECT_EQ(Platform::Services().localizer->language(), "RU");
  UIProc::Instance()->m_wndSettings->Show(true);
  EXPECT_EQ(UIProc::Instance()->m_wndSettings->m_txtLanguage->text, "Русский");
}

TEST_F(SmallWindowsTest, DeveloperGestureOpensTheAdDebuggerEarlyOnly) {
  Application& app = game.Launch();
  WndSettings& settings = *ui().m_wndSettings;
  settings.Show(true);  // 250
  // Splits the distance from 250 into tens and units, a sound tap being worth 10 and a vibration
  // tap 1. If the gesture value were 273, that would be 2 sound taps and 3 vibration taps.
  const int soundTaps = (UiConfig::DebuggerGestureValue() - 250) / 10;
  const int vibroTaps = (UiConfig::DebuggerGestureValue() - 250) % 10;
  ASSERT_GE(vibroTaps, 1) << "the gesture is checked after a vibration tap";
  // The sound taps go first because the total is checked after a vibration tap, so the tap that
  // completes it has to be one of those.
  for (int i = 0; i < soundTaps; ++i) Click("UIProc/WndSettings/ToggleSound");
  for (int i = 0; i < vibroTaps; ++i) Click("UIProc/WndSettings/ToggleVibro");
  EXPECT_EQ(settings.m_summMaxDebug, UiConfig::DebuggerGestureValue());
  EXPECT_FALSE(settings.IsVisible());
  EXPECT_EQ(app.ads().debuggerOpenCount(), 1);

  // After 20 s of game time the same count does nothing.
  game.Launch();
  game.app->RunFor(21.0);
  WndSettings& later = *UIProc::Instance()->m_wndSettings;
  later.Show(true);
  for (int i = 0; i < soundTaps; ++i) Click("UIProc/WndSettings/ToggleSound");
  for (int i = 0; i < vibroTaps; ++i) Click("UIProc/WndSettings/ToggleVibro");
  EXPECT_TRUE(later.IsVisible());
  EXPECT_EQ(game.app->ads().debuggerOpenCount(), 0);
}

// One row of the rating table. rateNext is the stored day from which the request may appear, and
// days is how far the clock moves on after the launch.
struct RateCase {
  const char* name;
  int days;
  int rateNext;
  bool showedKey;
  int levelsGained;
  int remoteLevels;  // -1: default 99
  bool shows;
};

// An unforced request needs three things at once: the stored next day reached, no earlier showing
// on record, and enough levels gained. Both limits are inclusive: 3 levels meet a threshold of 3,
// and day 1 meets a next day of 1.
TEST_F(SmallWindowsTest, AutomaticRatingRequestRules) {
  const RateCase cases[] = {
      {"defaults, no levels gained", 0, 0, false, 0, -1, false},
      {"99 levels within the launch", 0, 0, false, 99, -1, true},
      {"remote threshold", 0, 0, false, 3, 3, true},
      {"before the next day", 0, 1, false, 3, 3, false},
      {"on the next day", 1, 1, false, 3, 3, true},
      {"shown once already", 5, 0, true, 3, 3, false},
  };
  for (const RateCase& c : cases) {
    SCOPED_TRACE(c.name);
    Application& app = game.Launch();
    Stats& stats = Stats::Instance();
    stats.SetParam("rateus_next", c.rateNext);
    if (c.showedKey) stats.SetParam("rateus_is_showed", 1);
    if (c.remoteLevels >= 0) app.SetRemote("inapp_rate_level_android", c.remoteLevels);
    app.AdvanceClock(c.days * 86400.0);
    // The level is raised after the launch, because the gain is counted within the launch.
    stats.level(stats.level() + c.levelsGained);
    EXPECT_EQ(ui().ShowRateUS(false), c.shows);
    EXPECT_EQ(ui().m_wndRateUS->IsVisible(), c.shows);
    EXPECT_TRUE(ui().ShowRateUS(true)) << "a forced request always shows";
    // Empties the saves so that the next row starts as a first launch; otherwise the level and the
    // rating keys of this row would carry over.
    std::filesystem::remove_all(game.dir());
  }
}

TEST_F(SmallWindowsTest, ClosingTheRatingPostponesItOnTheFirstDaysOnly) {
  // Closing on day 0 stores day 1 and closing on day 2 stores day 3, one day later each time,
  // while day 3 stores kNever. kNever has to be an int, or the list would not deduce a single pair
  // type.
  for (const auto& [days, next] :
       {std::pair{0, 1}, std::pair{2, 3}, std::pair{3, WndRateUS::kNever}}) {
    Application& app = game.Launch();
    app.AdvanceClock(days * 86400.0);
    ui().ShowRateUS(true);
    Click("UIProc/WndRateUS/BtnClose");
    EXPECT_FALSE(ui().m_wndRateUS->IsVisible());
    EXPECT_EQ(Stats::Instance().GetParamInt("rateus_next", 0), next) << "day " << days;
    std::filesystem::remove_all(game.dir());
  }
}

TEST_F(SmallWindowsTest, RatingBelowTheThresholdReportsTheStarsWithoutTheStoreReview) {
  Application& app = game.Launch();
  ui().ShowRateUS(true);
  WndRateUS& rate = *ui().m_wndRateUS;
  EXPECT_FALSE(rate.m_btnRateUs->interactable) << "no rating chosen yet";
  Click("UIProc/WndRateUS/Stars/Star4");
  Object& stars = *rate.m_stars;
  // Children count from zero, so Star4 is child 3 and must be lit, while child 4, the fifth star,
  // stays dim.
  EXPECT_FLOAT_EQ(stars.child(3)->GetComponent<Image>()->color.a, 1.0f);
  EXPECT_FLOAT_EQ(stars.child(4)->GetComponent<Image>()->color.a, WndRateUS::kDimStarAlpha);
  Click("UIProc/WndRateUS/BtnRate");
  EXPECT_FALSE(rate.IsVisible());
  EXPECT_EQ(Stats::Instance().GetParamInt("rateus_next", 0), WndRateUS::kNever);
  // Three seconds of running give a delayed review request time to show up before the count is
  // checked.
  app.RunFor(3.0);
  EXPECT_EQ(Platform::Review().requestCount(), 0) << "4 stars do not reach the store review";

  // The loop would pass without checking anything if no line matched, so this flag is what proves
  // the event was written.
  bool found = false;
  for (const nlohmann::json& line : game.Lines("device-analytics.jsonl")) {
    if (line["event"] != "click_rate_us") continue;
    found = true;
    const nlohmann::json& params = line["params"];
    ASSERT_GE(params.size(), 1u);
    EXPECT_EQ(params[0]["name"], "stars");
    EXPECT_EQ(params[0]["type"], "int");
    EXPECT_EQ(params[0]["value"], 4);
  }
  EXPECT_TRUE(found);

  // Reopening resets the stars shown, but keeps the last choice.
  ui().ShowRateUS(true);
  EXPECT_FLOAT_EQ(stars.child(0)->GetComponent<Image>()->color.a, WndRateUS::kDimStarAlpha);
  EXPECT_EQ(rate.m_starsRate, 4);
}

}  // namespace
}  // namespace zv
