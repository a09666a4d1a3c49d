// Runs ending on the result screen and its payouts through the whole game: the plain coins,
// the video payout, the shared skipped-doublings counter and self-play's payout.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/UiAutomation.h"
#include "flow/FlowGame.h"
#include "platform/services/RewardedVideoSdk.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "services/Analytics.h"
#include "ui/WndGameOver.h"
#include "ui/WndMainMenu.h"
#include "ui/WndOfflineMoney.h"

namespace zv {
namespace {

// Plays runs to their end and takes the payouts by clicking the real buttons. EndRun brings a run
// to the result screen, then Click takes the plain payout or WatchVideo the multiplied one, and
// the tests compare the balance, the counter and `events`. That list keeps the two payout events
// in the order they were sent, so comparing the whole list also proves that the other event was
// not sent.
class ResultFlowTest : public test::FlowGame {
 protected:
  void SetUp() override {
    // The base fixture launches the game and builds the level, so it runs first; the observer then
    // sees only what happens after start-up.
    FlowGame::SetUp();
    Analytics::SetTestObserver([this](const std::string& name, const AnalyticsParams& params) {
      if (name == "GET_COINS" || name == "REWARDED_OK") events.push_back({name, params});
    });
  }
  // The observer holds a pointer to this fixture and would outlive it, so it is replaced by an
  // empty one after each test.
  void TearDown() override { Analytics::SetTestObserver({}); }

  struct Event {
    std::string name;
    AnalyticsParams params;
    friend bool operator==(const Event&, const Event&) = default;
  };

  WndGameOver& result() { return *ui().m_wndGameOver; }
  // A failed ASSERT leaves only this helper, not the test that called it: the failure is recorded
  // and the test carries on with the next line.
  void Click(const std::string& path) {
    std::string error;
    ASSERT_TRUE(UiAutomation::Click(app->scene(), path, error)) << error;
  }
  /// A run that comes to rest `metres` beyond the jump line, short of the record, and the
  /// presentation of its result.
  void EndRun(float metres) {
    // A best of 10 km keeps the run from being a record, whose chest would delay the result screen
    // by two seconds.
    stats().MaxFlyDistance(10'000.0f);
    NewRun();
    // On the ground with no speed, the run ends in the single step below, provided `metres` is
    // above the save distance of 1.
    Fly(Data::s_jumpLinePositionZ + metres, 0.0f, true);
    gm().FixedUpdate();
    ASSERT_TRUE(result().IsVisible());
    app->RunFor(2.0);
  }
  /// Takes the video payout, watched to its end.
  void WatchVideo(const std::string& button) {
    Click(button);
    // One frame lets the video open before it is finished, and one more after it lets the reward
    // reach the game.
    app->RunFrames(1);
    ASSERT_TRUE(app->ads().Finish());
    app->RunFrames(1);
    app->RunFor(1.5);  // the next video loads
  }

  std::vector<Event> events;
};

TEST_F(ResultFlowTest, AFirstRunFromTheMenuPaysTwoCoinsAMetreOnTheResultScreen) {
  WndMainMenu& menu = *ui().m_mainMenu;
  ASSERT_TRUE(menu.IsVisible());
  Game::Instance()->onClick(true);
  Game::Instance()->onClick(false);
  EXPECT_FALSE(menu.IsVisible()) << "the first tap starts the run";

  Fly(Data::s_jumpLinePositionZ + 42.7f, 0.0f, true);
  gm().FixedUpdate();
  app->RunFor(2.1);  // a first run is a record: its chest plays first
  ASSERT_TRUE(result().IsVisible());
  app->RunFor(2.2);
  // The same 42.7 m is read in two ways: the screen rounds it to 43, while the coins come from the
  // 42 whole metres, 42 × 2 = 84.
  EXPECT_EQ(result().m_txtScore->text, "43m") << "shown rounded";
  EXPECT_EQ(result().m_txtBest->text, "43m");
  EXPECT_EQ(result().m_txtLabel->text, "NEW RECORD!");
  EXPECT_EQ(result().m_txtCoins->text, "84") << "paid for the whole metres flown";

  const int restarts = Game::Instance()->restarts();
  Click("UIProc/WndGameOver/BtnGet");
  EXPECT_EQ(stats().coins(), 84);
  EXPECT_EQ(stats().TotalCoins(), 84);
  EXPECT_FALSE(result().IsVisible());
  EXPECT_TRUE(menu.IsVisible());
  EXPECT_EQ(Game::Instance()->restarts(), restarts + 1) << "the next run is waiting";
  EXPECT_EQ(events, (std::vector<Event>{{"GET_COINS", MakeAnalyticsParams("day", 0)}}));

  // A run that crashes before the jump line still pays the least a run pays.
  Fly(5.0f, 3.0f, false);
  // At z = 5 the distance is 5 - 17 = -12, so the score is 0 and the payout is the minimum of 10:
  // 84 + 10 = 94. The best is already 42.7 m, so no chest holds the result back.
  rider().m_isCrashed = true;
  gm().FixedUpdate();
  app->RunFor(2.0);
  Click("UIProc/WndGameOver/BtnGet");
  EXPECT_EQ(stats().coins(), 94);
}

TEST_F(ResultFlowTest, AWatchedVideoPaysOnlyTheMultipliedCoinsAndResetsTheCounter) {
  app->RunFor(2.0);  // a video is ready
  // A counter above zero makes the reset visible, and 3 is low enough for the multiplier to stay
  // at two.
  stats().SetParam(WndGameOver::kSkippedKey, 3);
  EndRun(30.4f);
  ASSERT_TRUE(result().m_btnGetX2->interactable);
  const int restarts = Game::Instance()->restarts();
  WatchVideo("UIProc/WndGameOver/BtnGetX2");
  EXPECT_EQ(stats().coins(), 120) << "60 coins doubled, and not the 60 as well";
  // The default of -1 tells a stored 0 from a key that is not there.
  EXPECT_EQ(stats().GetParamInt(WndGameOver::kSkippedKey, -1), 0);
  EXPECT_FALSE(result().IsVisible());
  EXPECT_EQ(Game::Instance()->restarts(), restarts + 1);
  EXPECT_EQ(events,
            (std::vector<Event>{{"REWARDED_OK", MakeAnalyticsParams("placement", "coins_x2",
                                                                    "level", stats().level())}}));
  const std::vector<nlohmann::json> watched = DeviceEvents("video_ads_watch");
  ASSERT_EQ(watched.size(), 1u);
  // The parameters are checked by position as well as by value, so their order is part of what
  // must not change. This event names the placement "x2_gameover", while REWARDED_OK above calls
  // it "coins_x2".
  ASSERT_EQ(watched[0]["params"].size(), 3u);
  EXPECT_EQ(watched[0]["params"][0]["name"], "ad_type");
  EXPECT_EQ(Param(watched[0], "ad_type"), "rewarded");
  EXPECT_EQ(watched[0]["params"][1]["name"], "placement");
  EXPECT_EQ(Param(watched[0], "placement"), "x2_gameover");
  EXPECT_EQ(watched[0]["params"][2]["name"], "ab_group");
}

TEST_F(ResultFlowTest, AVideoClosedEarlyPaysNothingAndThePlainPayoutStaysOpen) {
  app->RunFor(2.0);
  EndRun(12.0f);
  Click("UIProc/WndGameOver/BtnGetX2");
  app->RunFrames(1);
  ASSERT_TRUE(app->ads().Close());
  app->RunFrames(1);
  EXPECT_EQ(stats().coins(), 0);
  EXPECT_TRUE(result().IsVisible());
  // Showing the window has already counted it as skipped; only a video watched to its end sets the
  // counter back to 0.
  EXPECT_EQ(stats().GetParamInt(WndGameOver::kSkippedKey, -1), 1);
  Click("UIProc/WndGameOver/BtnGet");
  EXPECT_EQ(stats().coins(), 24);
  EXPECT_TRUE(DeviceEvents("video_ads_watch").empty());
}

TEST_F(ResultFlowTest, TheMultiplierIsThreeOnTheSixthWindowAfterADoublingWhicheverWindowsTheyWere) {
  app->RunFor(2.0);
  stats().SetParam(WndGameOver::kSkippedKey, 2);
  EndRun(10.0f);
  WatchVideo("UIProc/WndGameOver/BtnGetX2");
  ASSERT_EQ(stats().GetParamInt(WndGameOver::kSkippedKey, -1), 0);

  // Windows one to five: four results and an offline window, each paid plainly.
  for (int window = 1; window <= 5; ++window) {
    SCOPED_TRACE(window);
    // The offline window takes a turn in the middle to show that both windows raise the same
    // counter. If it did not count, the run after the loop would be only the fifth window and
    // still show ×2.
    if (window == 3) {
      ui().OnOfflineMoney(50);
      EXPECT_EQ(ui().m_offlineMoney->m_txtMultiplier->text, "×2");
      app->RunFor(1.0);
      Click("UIProc/WndOfflineMoney/BtnGet");
      continue;
    }
    EndRun(10.0f);
    EXPECT_EQ(result().m_txtMultiplier->text, "×2");
    Click("UIProc/WndGameOver/BtnGet");
  }
  // Taken after the loop, so the check below sees only the tripled payout: 10 m × 2 coins × 3 =
  // 60.
  const int coins = stats().coins();
  EndRun(10.0f);
  EXPECT_EQ(result().m_txtMultiplier->text, "×3");
  EXPECT_EQ(result().m_txtCoinsX2->text, "60");
  WatchVideo("UIProc/WndGameOver/BtnGetX2");
  EXPECT_EQ(stats().coins(), coins + 60);
  EndRun(10.0f);
  EXPECT_EQ(result().m_txtMultiplier->text, "×2") << "the doubling started the count again";
}

TEST_F(ResultFlowTest, SelfPlayTakesThePlainPayoutOnceTheScreenHasShown) {
  gm().m_isAutoPlay = true;
  // Read before EndRun, which restarts once itself; the payout's own restart makes the second of
  // the two expected below.
  const int restarts = Game::Instance()->restarts();
  EndRun(20.0f);  // 2 s of the presentation
  EXPECT_TRUE(result().IsVisible());
  EXPECT_EQ(stats().coins(), 0);
  app->RunFor(0.6);
  EXPECT_FALSE(result().IsVisible());
  EXPECT_EQ(stats().coins(), 40);
  EXPECT_EQ(Game::Instance()->restarts(), restarts + 2);
  EXPECT_TRUE(ui().m_mainMenu->IsVisible()) << "the next run waits for its tap";
  // The new run waits for a tap, so five more seconds must not bring a second payout.
  app->RunFor(5.0);
  EXPECT_EQ(stats().coins(), 40) << "paid once";
}

}  // namespace
}  // namespace zv
