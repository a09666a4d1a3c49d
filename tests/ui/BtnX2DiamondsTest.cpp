// The diamonds booster in the headless game: who is offered it, the video that starts it, the
// countdown, the pause before the next offer, and the doubled record diamonds.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/UiAutomation.h"
#include "flow/GameManager.h"
#include "platform/services/RewardedVideoSdk.h"
#include "platform/ui/Text.h"
#include "progress/Stats.h"
#include "services/ADs.h"
#include "services/Analytics.h"
#include "support/GameApp.h"
#include "ui/BtnX2Diamonds.h"
#include "ui/UIProc.h"
#include "ui/WndMainMenu.h"

namespace zv {
namespace {

constexpr double kDay = 86400.0;
constexpr const char* kButton = "UIProc/WndMainMenu/BtnX2Diamonds";

class BtnX2DiamondsTest : public ::testing::Test {
 protected:
  void TearDown() override { Analytics::SetTestObserver({}); }

  /// A player `days` after the first start (fixed by a first launch), at `level`, with
  /// `watched` rewarded videos, and a video loaded unless the ads never answer.
  Application& Player(int days, int level, int watched, bool videoReady = true) {
    game.app.reset();
    std::filesystem::remove_all(game.dir());
    game.options.clockOffset = 0.0;
    game.options.ads = videoReady ? "normal" : "none";
    game.Launch();
    game.options.clockOffset = days * kDay;
    Application& app = game.Launch();
    Stats& stats = Stats::Instance();
    EXPECT_EQ(stats.DaysFromStart(), days);
    stats.level(level);
    stats.SetParam(ADs::kImpressionsKey, watched);
    app.RunFor(2.0);
    EXPECT_EQ(ADs::HasRewardedVideo(), videoReady);
    menu().Show(true);
    return app;
  }

  WndMainMenu& menu() { return *UIProc::Instance()->m_mainMenu; }
  BtnX2Diamonds& booster() { return *menu().m_btnX2Diamonds; }
  bool Visible() { return booster().IsVisible(); }
  std::string TimeText() { return booster().m_txtTime->text; }

  bool Click() {
    std::string error;
    return UiAutomation::Click(game.app->scene(), kButton, error);
  }

  test::GameApp game;
};

TEST_F(BtnX2DiamondsTest, OfferedOnlyToPlayersPastTheFirstDaysAndLevelsWhoHardlyWatchVideos) {
  struct Case {
    const char* name;
    int days;
    int level;
    int watched;
    bool videoReady;
    bool shown;
  };
  const Case cases[] = {
      {"day 2, level 21, one video", 2, 21, 1, true, true},
      {"no video watched yet", 3, 40, 0, true, true},
      {"no video ready", 2, 21, 1, false, false},
      {"day 1", 1, 21, 1, true, false},
      {"level 20", 2, 20, 1, true, false},
      {"two videos watched", 2, 21, 2, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Player(c.days, c.level, c.watched, c.videoReady);
    EXPECT_EQ(Visible(), c.shown);
    if (c.shown) {
      EXPECT_EQ(TimeText(), "FOR 5 MIN");
    }
  }
}

TEST_F(BtnX2DiamondsTest, AVideoStartsFiveMinutesOfDoubledDiamondsThenThePauseBeforeTheNextOffer) {
  // With no video watched before, the booster's own video leaves the count at the limit.
  Application& app = Player(2, 21, 0);
  ASSERT_TRUE(Visible());
  std::vector<std::pair<std::string, AnalyticsParams>> rewarded;
  Analytics::SetTestObserver([&rewarded](const std::string& name, const AnalyticsParams& params) {
    if (name == "REWARDED_OK") rewarded.emplace_back(name, params);
  });
  GameManager& gm = *GameManager::Instance;
  Stats& stats = Stats::Instance();
  int diamonds = stats.Diamonds();
  gm.GetDiamondsOnFinish();
  EXPECT_EQ(stats.Diamonds(), diamonds + 10) << "no booster yet";

  ASSERT_TRUE(Click());
  app.RunFrames(1);
  ASSERT_TRUE(app.ads().Finish());
  app.RunFrames(1);
  Analytics::SetTestObserver({});
  ASSERT_EQ(rewarded.size(), 1u);
  EXPECT_EQ(rewarded[0].second, (AnalyticsParams{{"placement", "jewels_x2"}, {"level", 21}}));
  bool watched = false;
  for (const nlohmann::json& line : game.Lines("device-analytics.jsonl")) {
    if (line.value("event", "") != "video_ads_watch") continue;
    watched = true;
    EXPECT_EQ(line["params"][0]["value"], "rewarded");
    EXPECT_EQ(line["params"][1]["value"], "jewels_x2");
  }
  EXPECT_TRUE(watched);
  EXPECT_TRUE(Visible());
  EXPECT_TRUE(TimeText() == "5:00" || TimeText() == "4:59") << TimeText();
  EXPECT_NEAR(stats.GetTimer(BtnX2Diamonds::kNextTimer), 1800.0f, 1.0f);

  diamonds = stats.Diamonds();
  gm.GetDiamondsOnFinish();
  EXPECT_EQ(stats.Diamonds(), diamonds + 20) << "doubled while the booster runs";

  // A click while it runs offers nothing.
  app.RunFor(2.0);
  ASSERT_TRUE(ADs::HasRewardedVideo());
  ASSERT_TRUE(Click());
  app.RunFrames(1);
  EXPECT_FALSE(app.ads().isShowing());
  EXPECT_NEAR(stats.GetTimer(BtnX2Diamonds::kTimer), 296.0f, 2.0f);

  app.AdvanceClock(52.5);
  app.RunFrames(1);
  const std::string early = TimeText();
  EXPECT_TRUE(early.starts_with("4:0")) << early << ": counts down";

  // A restart of the game keeps it running. The offset is the launch's own and the saved mark
  // never carries it, so the relaunch is given the time this launch had moved to.
  game.options.clockOffset = 2 * kDay + 52.5;
  game.Launch();
  EXPECT_TRUE(Visible());
  EXPECT_TRUE(TimeText().starts_with("4:")) << TimeText();

  // At 0 it goes away while the pause runs, and comes back 30 minutes after the start.
  game.app->AdvanceClock(300.0);
  game.app->RunFrames(1);
  EXPECT_FALSE(Visible());
  diamonds = Stats::Instance().Diamonds();
  GameManager::Instance->GetDiamondsOnFinish();
  EXPECT_EQ(Stats::Instance().Diamonds(), diamonds + 10);
  menu().Show(true);
  EXPECT_FALSE(Visible());
  game.app->AdvanceClock(1500.0);
  game.app->RunFor(2.0);
  menu().Show(true);
  EXPECT_TRUE(Visible());
  EXPECT_EQ(TimeText(), "FOR 5 MIN");
}

TEST_F(BtnX2DiamondsTest, TimeLeftReadsWholeMinutesAndTwoDigitSeconds) {
  const std::pair<float, const char*> cases[] = {
      {247.5f, "4:07"}, {300.0f, "5:00"}, {299.9f, "4:59"},  {60.0f, "1:00"}, {59.99f, "0:59"},
      {9.0f, "0:09"},   {0.5f, "0:00"},   {725.0f, "12:05"}, {-3.0f, "0:00"},
  };
  for (const auto& [seconds, text] : cases)
    EXPECT_EQ(BtnX2Diamonds::TimeLeftText(seconds), text) << seconds;
}

}  // namespace
}  // namespace zv
