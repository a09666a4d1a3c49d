// Offline earnings: the coins of a time away, the check at start and on resume with its
// "lastSession" text, and the offline window's plain and video payouts.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ScriptDriver.h"
#include "app/UiAutomation.h"
#include "flow/GameManager.h"
#include "fx/EffectProc.h"
#include "fx/FxScaleLoop.h"
#include "platform/core/DateTime.h"
#include "platform/core/Object.h"
#include "platform/core/Platform.h"
#include "platform/core/Transform.h"
#include "platform/services/RewardedVideoSdk.h"
#include "platform/store/PrefStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "progress/Stats.h"
#include "services/Analytics.h"
#include "support/GameApp.h"
#include "support/LogCapture.h"
#include "ui/UIProc.h"
#include "ui/WndMainMenu.h"
#include "ui/WndOfflineMoney.h"

namespace zv {
namespace {

// The key under which the time of the last check is stored, as text. Tests write it directly to
// fake a time away.
constexpr const char* kLastSession = "lastSession";

class OfflineMoneyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app = &game.Launch();
    // Keeps only the reward reports, whose parameters the video payout test compares. The lambda
    // captures the fixture, so TearDown() has to remove it.
    Analytics::SetTestObserver([this](const std::string& name, const AnalyticsParams& params) {
      if (name == "REWARDED_OK") rewardedOk.push_back(params);
    });
  }
  void TearDown() override { Analytics::SetTestObserver({}); }

  GameManager& gm() { return *GameManager::Instance; }
  UIProc& ui() { return *UIProc::Instance(); }
  WndOfflineMoney& wnd() { return *ui().m_offlineMoney; }
  Stats& stats() { return Stats::Instance(); }
  void Click(const std::string& path) {
    std::string error;
    ASSERT_TRUE(UiAutomation::Click(app->scene(), path, error)) << error;
  }

  /// Moves the clock 0.05 s past a whole second, so that a whole number of seconds written as
  /// text (which keeps no fraction) reads back as exactly that many seconds plus 0.05.
  void AlignClock() {
    // With 0.3 s of the current second gone, the clock moves 0.7 s to the next whole second and
    // then 0.05 s more. Exactly on a whole second it moves 1.05 s.
    const std::int64_t into = stats().TimeNow().ticks % DateTime::kTicksPerSecond;
    app->AdvanceClock(static_cast<double>(DateTime::kTicksPerSecond - into) /
                          static_cast<double>(DateTime::kTicksPerSecond) +
                      0.05);
  }
  // Call AlignClock() first when the exact number matters. The text drops the fraction, so from an
  // unaligned clock 15 s could read back as nearly 16 and earn a coin.
  void LeftAgo(double seconds) {
    stats().SetParam(kLastSession, stats().TimeNow().AddSeconds(-seconds).ToRegionalString());
  }
  /// "lastSession" names now (to the second it keeps).
  void ExpectLastSessionIsNow() {
    DateTime read;
    const std::string text = stats().GetParamStr(kLastSession, "");
    ASSERT_TRUE(DateTime::ParseRegional(text, read)) << text;
    // Accepts a difference from 0 to 1 s, which is what the dropped fraction can amount to.
    EXPECT_NEAR(stats().TimeNow().SecondsSince(read), 0.5, 0.5) << text;
  }
  /// Runs the driver over `script` and returns the states it printed.
  std::vector<nlohmann::json> Drive(const std::string& script) {
    // The driver works on the fixture's own app, so clock, coins and windows carry over between
    // the script and the test. Each output line is parsed as JSON, one for every "state" command,
    // and a line that is not JSON throws.
    std::ostringstream out;
    ScriptDriver driver(*app, out);
    std::istringstream in(script);
    EXPECT_EQ(driver.Run(in), 0) << driver.error();
    std::vector<nlohmann::json> states;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);)
      states.push_back(nlohmann::json::parse(line));
    return states;
  }

  test::GameApp game;
  Application* app = nullptr;
  std::vector<AnalyticsParams> rewardedOk;
};

TEST_F(OfflineMoneyTest, TimeAwayEarnsTheLevelsRateUpToTheLevelsCap) {
  struct Case {
    float seconds;
    int cashLevel;
    int money;
  } cases[] = {{-30.0f, 1, 0},
               {0.0f, 1, 0},
               {15.0f, 1, 0},
               {16.0f, 1, 1},
               {17.0f, 1, 2},
               {90.0f, 5, 100},
               {230.0f, 1, 200},
               {3600.0f, 1, 200},
               {3600.0f, 11, 250},
               {1.0e12f, 3, 210},
               {std::numeric_limits<float>::quiet_NaN(), 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.seconds << " s at cash level " << c.cashLevel);
    EXPECT_EQ(gm().OfflineMoney(c.seconds, c.cashLevel), c.money);
  }
  // The call also leaves the rate and the cap of the given level in GameManager's fields: 60 + 10
  // * 5 = 110 and 200 + 10 * 5 = 250.
  gm().OfflineMoney(3600.0f, 11);
  EXPECT_FLOAT_EQ(gm().m_moneyPerMinute, 110.0f);
  EXPECT_EQ(gm().m_maxMoneyPerOneTime, 250);
}

TEST_F(OfflineMoneyTest, TheCheckOpensTheWindowFromTwoCoinsAndAlwaysRestartsTheClock) {
  app->RunFor(1.0);  // the boot's own check, after consent
  ASSERT_TRUE(stats().HasParam(kLastSession)) << "the first start writes the time and pays nothing";
  EXPECT_FALSE(wnd().IsVisible());
  struct Case {
    int secondsAway;
    int cashLevel;
    bool opened;
    // At 16 s one coin is earned, but the window stays closed; 17 s gives two and opens it. The
    // extra 0.05 s from AlignClock() is too little to change the whole number of coins.
    int money;
  } cases[] = {{10, 1, false, 0},  {15, 1, false, 0},    {16, 1, false, 0},    {17, 1, true, 2},
               {90, 5, true, 100}, {3600, 1, true, 200}, {3600, 11, true, 250}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.secondsAway);
    // A window left open by the previous row would make the visibility check meaningless.
    wnd().Hide();
    stats().cashLevel(c.cashLevel);
    // The clock is aligned before the time is stored, because LeftAgo() counts back from the
    // current time.
    AlignClock();
    LeftAgo(c.secondsAway);
    EXPECT_EQ(gm().CheckOfflineMoney(), c.opened);
    EXPECT_EQ(wnd().IsVisible(), c.opened);
    if (c.opened) {
      EXPECT_EQ(wnd().money(), c.money);
      EXPECT_EQ(wnd().m_txtMoney->text, std::to_string(c.money));
    }
    // Checked for the rows that pay nothing as well, so a short absence is dropped and does not
    // add up with the next one.
    ExpectLastSessionIsNow();
  }
}

TEST_F(OfflineMoneyTest, AClockBeforeTheLastSessionOrAnUnreadableTextPaysNothingAndRestarts) {
  app->RunFor(1.0);
  // A well-formed time one hour ahead. It can be read, so it pays nothing without a warning,
  // unlike the other texts in the list.
  const std::string future = stats().TimeNow().AddSeconds(3600.0).ToRegionalString();
  for (const std::string& text :
       {future, std::string("638712345678901234"), std::string("24.12.2026 07:30:06"),
        std::string("13/40/2026 7:30:06 AM"), std::string("")}) {
    SCOPED_TRACE(text);
    stats().SetParam(kLastSession, text);
    // Created anew for each text, so the count covers the warnings of one check only.
    test::LogCapture log;
    EXPECT_FALSE(gm().CheckOfflineMoney());
    EXPECT_FALSE(wnd().IsVisible());
    ExpectLastSessionIsNow();
    EXPECT_EQ(log.Lines("warning").size(), text == future ? 0u : 1u)
        << "an unreadable text is reported";
  }
  // Stored as a number by some other build: read as absent too.
  Platform::Prefs().SetInt(kLastSession, 5);
  EXPECT_FALSE(gm().CheckOfflineMoney());
  ExpectLastSessionIsNow();
}

TEST_F(OfflineMoneyTest, TheCheckLogsTheTimeAndTheMoney) {
  AlignClock();
  LeftAgo(100);
  test::LogCapture log;
  ASSERT_TRUE(gm().CheckOfflineMoney());
  bool found = false;
  // A fresh player is at cash level 1, so 100 s pay 100 - 15 = 85 coins. Only the start and end of
  // the line are compared, which leaves room for more digits after "100.0".
  for (const std::string& line : log.Lines("info")) {
    found = found || (line.starts_with("sec offline = 100.0") && line.ends_with(" / Money = 85"));
  }
  EXPECT_TRUE(found);
}

TEST_F(OfflineMoneyTest, WithoutAVideoTheDoubledPayoutWaitsUntilOneIsReady) {
  ASSERT_FALSE(app->ads().isReady()) << "a video loads a moment after consent";
  // Opens the window with a given amount and skips the time calculation, so the test depends only
  // on the state of the video.
  ui().OnOfflineMoney(50);
  Button& x2 = *wnd().m_btnGetX2;
  EXPECT_FALSE(x2.interactable);
  EXPECT_TRUE(wnd().m_imgWaiting->activeSelf());
  // While no video is ready the window keeps calling CheckX2; the call must be cancelled once the
  // button is enabled.
  EXPECT_TRUE(wnd().IsInvoking(&WndOfflineMoney::CheckX2));
  EXPECT_TRUE(wnd().m_btnGet->interactable) << "the plain payout always works";

  app->RunFor(2.0);
  ASSERT_TRUE(app->ads().isReady());
  EXPECT_TRUE(x2.interactable);
  EXPECT_FALSE(wnd().m_imgWaiting->activeSelf());
  EXPECT_FALSE(wnd().IsInvoking(&WndOfflineMoney::CheckX2));
  // The pulse has to be the last effect in the button's queue. The cast gives null for another
  // type of effect and for an empty queue alike, so this check fails in both cases.
  const Effect* last = EffectProc::GetProc(x2.object()).BackEffect();
  EXPECT_NE(dynamic_cast<const FxScaleLoop*>(last), nullptr) << "the invitation ends in a pulse";

  // Shown again with a video ready: the pop-in replaces the invitation, and nothing waits.
  ui().OnOfflineMoney(50);
  EXPECT_TRUE(x2.interactable);
  EXPECT_FALSE(wnd().m_imgWaiting->activeSelf());
  EXPECT_EQ(dynamic_cast<const FxScaleLoop*>(EffectProc::GetProc(x2.object()).BackEffect()),
            nullptr);
  // At 0.6 s the video button has reached full size while the plain one is still growing; by 0.9 s
  // both are done.
  app->RunFor(0.6);
  EXPECT_FLOAT_EQ(x2.transform().localScale().x, 1.0f);
  EXPECT_LT(wnd().m_btnGet->transform().localScale().x, 1.0f)
      << "the plain button follows 0.3 s later";
  app->RunFor(0.3);
  EXPECT_FLOAT_EQ(wnd().m_btnGet->transform().localScale().x, 1.0f);
}

TEST_F(OfflineMoneyTest, ThePlainPayoutPaysOnceClosesAndRefreshesTheMenu) {
  ui().OnOfflineMoney(75);
  app->RunFor(1.0);
  // Taken just before the click, so the checks measure only what this payout adds, to the balance
  // and to the lifetime total.
  const int coins = stats().coins();
  const int total = stats().TotalCoins();
  WndMainMenu& menu = *ui().m_mainMenu;
  const int updates = menu.updates();
  Click("UIProc/WndOfflineMoney/BtnGet");
  EXPECT_EQ(stats().coins(), coins + 75);
  EXPECT_EQ(stats().TotalCoins(), total + 75);
  EXPECT_FALSE(wnd().IsVisible());
  EXPECT_GT(menu.updates(), updates);
  // The menu must be refreshed without counting as newly shown, which is what would allow it to
  // offer videos.
  EXPECT_FALSE(menu.lastUpdateWasShow());
  // The window is already closed, so the handler is called directly to stand for a second press.
  // It must find nothing left to pay.
  wnd().onClickGetMoneys();
  EXPECT_EQ(stats().coins(), coins + 75) << "one offer pays once";
}

TEST_F(OfflineMoneyTest, AfterFiveSkippedDoublingsTheVideoPaysThreeTimes) {
  app->RunFor(2.0);
  struct Case {
    int skippedBefore;
    const char* multiplier;
    const char* moneyX2;
    int paid;
  } cases[] = {{0, "×2", "80", 80}, {5, "×3", "120", 120}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skippedBefore);
    // The report count below is per row, so the previous row's entry must not remain.
    rewardedOk.clear();
    stats().SetParam(WndOfflineMoney::kSkippedKey, c.skippedBefore);
    ui().OnOfflineMoney(40);
    EXPECT_EQ(wnd().m_txtMultiplier->text, c.multiplier);
    EXPECT_EQ(wnd().m_txtMoneyX2->text, c.moneyX2);
    // Opening the window already counts as a skip. Only a finished video sets the count back to 0,
    // as checked further down.
    EXPECT_EQ(stats().GetParamInt(WndOfflineMoney::kSkippedKey, -1), c.skippedBefore + 1);

    const int coins = stats().coins();
    app->RunFor(1.0);
    Click("UIProc/WndOfflineMoney/BtnGetX2");
    app->RunFrames(1);
    ASSERT_TRUE(app->ads().Close()) << "closed before the reward";
    app->RunFrames(1);
    EXPECT_EQ(stats().coins(), coins);
    EXPECT_TRUE(wnd().IsVisible()) << "the window stays for another try";
    // The closed video is used up, so time is given for the next one to load before the second
    // try.
    app->RunFor(2.0);

    Click("UIProc/WndOfflineMoney/BtnGetX2");
    app->RunFrames(1);
    ASSERT_TRUE(app->ads().Finish());
    app->RunFrames(1);
    EXPECT_EQ(stats().coins(), coins + c.paid);
    EXPECT_FALSE(wnd().IsVisible());
    EXPECT_EQ(stats().GetParamInt(WndOfflineMoney::kSkippedKey, -1), 0);
    ASSERT_EQ(rewardedOk.size(), 1u);
    EXPECT_EQ(rewardedOk[0],
              MakeAnalyticsParams("placement", "offline_coins_x2", "level", stats().level()));
    app->RunFor(2.0);
  }
  std::vector<nlohmann::json> watched;
  for (const nlohmann::json& line : game.Lines("device-analytics.jsonl")) {
    if (line.value("event", "") == "video_ads_watch") watched.push_back(line);
  }
  // Each row closes one video and finishes one, so two events in four showings means that only
  // finished videos are reported as watched.
  ASSERT_EQ(watched.size(), 2u);
  const nlohmann::json& params = watched[0]["params"];
  ASSERT_EQ(params.size(), 3u);
  EXPECT_EQ(params[0]["name"], "ad_type");
  EXPECT_EQ(params[0]["value"], "rewarded");
  EXPECT_EQ(params[1]["name"], "placement");
  EXPECT_EQ(params[1]["value"], "offline_coins_x2");
  EXPECT_EQ(params[2]["name"], "ab_group");
}

TEST_F(OfflineMoneyTest, ComingBackThroughTheDriverPaysTheTimeAwayAtTheCashLevel) {
  struct Case {
    int cashLevel;
    int seconds;
    const char* money;
    int paid;
  } cases[] = {{5, 90, "100", 100}, {1, 3600, "200", 200}};
  app->RunFor(11.0);  // a resume counts only 10 s after the start
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    AlignClock();
    const int coins = stats().coins();
    // The script never writes the last session time itself, so the app has to store it. The 90 s
    // pay exactly 100 coins only if counted from the pause: counted from the start, at least 11 s
    // earlier, they would pay more.
    const std::vector<nlohmann::json> states =
        Drive("set cashLevel " + std::to_string(c.cashLevel) + "\npause\nclock " +
              std::to_string(c.seconds) +
              "\nresume\nframes 1\nstate\nclick UIProc/WndOfflineMoney/BtnGet\nstate\n");
    // One state comes from before the click, with the window open, and one from after it, with the
    // window closed and the coins paid.
    ASSERT_EQ(states.size(), 2u);
    const nlohmann::json& shown = states[0]["windows"]["WndOfflineMoney"];
    EXPECT_EQ(shown["visible"], true);
    EXPECT_EQ(shown["texts"]["UIProc/WndOfflineMoney/TxtMoney"], c.money);
    EXPECT_EQ(states[1]["windows"]["WndOfflineMoney"]["visible"], false);
    EXPECT_EQ(stats().coins(), coins + c.paid);
  }
}

}  // namespace
}  // namespace zv
