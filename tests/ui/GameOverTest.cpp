// The result screens: the coins of a run and the video multiplier, the presentation, the share
// button and the level-complete window's one-time social-page button.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/UiAutomation.h"
#include "platform/core/Device.h"
#include "platform/core/Object.h"
#include "platform/core/Platform.h"
#include "platform/core/Transform.h"
#include "platform/store/PrefStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "progress/Stats.h"
#include "services/Analytics.h"
#include "support/GameApp.h"
#include "ui/UIProc.h"
#include "ui/UiConfig.h"
#include "ui/WndGameOver.h"
#include "ui/WndGameWin.h"

namespace zv {
namespace {

struct Event {
  std::string name;
  AnalyticsParams params;
};

// Launches the real game for each test, opens the result windows through UIProc, and reads their
// widgets and the reported events directly.
class GameOverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app = &game.Launch();
    // The observer is global and captures this fixture, so events arrive here only from after the
    // launch, and TearDown has to remove it.
    Analytics::SetTestObserver([this](const std::string& name, const AnalyticsParams& params) {
      events.push_back({name, params});
    });
  }
  // Without this a later report would call into a destroyed fixture.
  void TearDown() override { Analytics::SetTestObserver({}); }

  UIProc& ui() { return *UIProc::Instance(); }
  WndGameOver& over() { return *ui().m_wndGameOver; }
  WndGameWin& win() { return *ui().m_wndGameWin; }
  Stats& stats() { return Stats::Instance(); }
  // A failed assertion leaves only this helper, not the calling test, so the checks after a failed
  // click still run.
  void Click(const std::string& path) {
    std::string error;
    ASSERT_TRUE(UiAutomation::Click(app->scene(), path, error)) << error;
  }
  // Returns copies in order of arrival, matched on the whole name.
  std::vector<Event> Events(const std::string& name) const {
    std::vector<Event> out;
    for (const Event& e : events) {
      if (e.name == name) out.push_back(e);
    }
    return out;
  }

  test::GameApp game;
  Application* app = nullptr;
  std::vector<Event> events;
};

// The distance is raised to 5 if lower, then doubled: 3 m pays 5 * 2 = 10, 6 m pays 12.
TEST(GameOverRules, CoinsOfARunAreItsMetresAtLeastFiveDoubled) {
  const std::pair<int, int> cases[] = {{0, 10}, {3, 10}, {5, 10}, {6, 12}, {120, 240}};
  for (const auto& [distance, coins] : cases) {
    EXPECT_EQ(WndGameOver::CoinsOfRun(distance), coins) << distance << " m";
  }
}

TEST_F(GameOverTest, TheMultiplierTurnsToThreeFromTheSixthSkippedWindow) {
  struct Case {
    // The stored count before the window opens. Opening raises it by one, so 4 makes this the
    // fifth window, still at ×2, and 5 makes it the sixth, the first at ×3.
    int skippedBefore;
    int distance;
    const char* coins;
    const char* coinsX2;
    const char* multiplier;
  } cases[] = {{0, 42, "84", "168", "×2"},
               {4, 42, "84", "168", "×2"},
               {5, 3, "10", "30", "×3"},
               {9, 6, "12", "36", "×3"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skippedBefore);
    // Set again for each row, because every ShowGameOver below changes the stored count.
    stats().SetParam(WndGameOver::kSkippedKey, c.skippedBefore);
    ui().ShowGameOver(c.distance, false);
    EXPECT_EQ(stats().GetParamInt(WndGameOver::kSkippedKey, -1), c.skippedBefore + 1);
    EXPECT_EQ(over().m_txtCoins->text, c.coins);
    EXPECT_EQ(over().m_txtCoinsX2->text, c.coinsX2);
    EXPECT_EQ(over().m_txtMultiplier->text, c.multiplier);
  }
}

TEST_F(GameOverTest, TheDistanceCountsUpFirstThenBothPayoutsArriveTogether) {
  stats().MaxFlyDistance(77.6f);
  // Both rounds use the same window, so the second also proves that opening it resets the texts,
  // scales and label left by the first.
  for (const bool record : {true, false}) {
    SCOPED_TRACE(record);
    ui().ShowGameOver(64, record);
    Text& label = *over().m_txtLabel;
    Object& x2 = over().m_btnGetX2->object();
    Object& get = over().m_btnGet->object();
    EXPECT_EQ(over().m_txtScore->text, "0m") << "the panel opens on its distance";
    EXPECT_EQ(over().m_txtBest->text, "78m") << "rounded to the nearest metre";
    EXPECT_EQ(label.object().activeSelf(), record) << "a record's label waits unseen";
    if (record) {
      EXPECT_FLOAT_EQ(label.color.a, 0.0f);
    }
    EXPECT_EQ(label.transform().localScale().x, 0.0f);
    EXPECT_FALSE(over().m_imgCup->activeSelf()) << "no achievement is new";
    EXPECT_FALSE(over().m_txtVerdict->object().activeSelf()) << "no lost run to explain";
    EXPECT_EQ(x2.transform().localScale().x, 0.0f);
    EXPECT_EQ(get.transform().localScale().x, 0.0f);

    // Half way through the count. The exact number depends on frame timing, so only the two end
    // values are ruled out.
    app->RunFor(0.25);
    const std::string counting = over().m_txtScore->text;
    EXPECT_TRUE(counting != "0m" && counting != "64m" && counting.ends_with("m")) << counting;
    app->RunFor(0.25);
    EXPECT_EQ(over().m_txtScore->text, "64m") << "counted up within half a second";
    EXPECT_EQ(x2.transform().localScale().x, 0.0f) << "the payouts follow the distance";
    EXPECT_EQ(get.transform().localScale().x, 0.0f);
    // 0.7 s after opening: the payouts have begun to grow, but their final size is checked only at
    // 1.1 s.
    app->RunFor(0.2);
    EXPECT_GT(x2.transform().localScale().x, 0.0f) << "both payouts arrive together";
    EXPECT_GT(get.transform().localScale().x, 0.0f);
    app->RunFor(0.4);
    EXPECT_EQ(label.object().activeSelf(), record);
    if (record) {
      EXPECT_EQ(label.text, "NEW RECORD!");
      EXPECT_FLOAT_EQ(label.color.a, 1.0f);
      EXPECT_GT(label.transform().localScale().x, 0.9f);
    }
    EXPECT_NEAR(x2.transform().localScale().x, 1.0f, 0.06f) << "pulsing between 0.95 and 1.04";
    EXPECT_FLOAT_EQ(get.transform().localScale().x, 1.0f);
  }
}

TEST_F(GameOverTest, TheRunAndTheBestReadRoundedSoARecordIsNeverShortOfItsBest) {
  stats().MaxFlyDistance(1234.56f);
  struct Case {
    int score;
    bool record;
    // The exact distance, or -1 when it isn't given. Then a record shows the stored best, 1234.56
    // as 1235m, and an ordinary run shows its whole score, 10m.
    float flown;
    const char* shown;
  } cases[] = {{1234, true, 1234.56f, "1235m"},
               {1234, true, -1.0f, "1235m"},
               {10, false, 10.6f, "11m"},
               {10, false, -1.0f, "10m"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flown);
    ui().ShowGameOver(c.score, c.record, c.flown);
    // Well past the half second of counting, so the text has reached its final value.
    app->RunFor(2.4);
    EXPECT_EQ(over().m_txtScore->text, c.shown);
    EXPECT_EQ(over().m_txtBest->text, "1235m");
    // The payout follows the whole score, not the rounded text: 1234 pays 2468 although 1235m is
    // shown.
    EXPECT_EQ(over().m_coins, WndGameOver::CoinsOfRun(c.score)) << "the score pays";
  }
}

TEST_F(GameOverTest, ShareSendsTheDayAndNothingElse) {
  ui().ShowGameOver(10, false);
  // Read after the window opens and before the click, so any coins given for sharing would show as
  // a difference.
  const int coins = stats().coins();
  Click("UIProc/WndGameOver/BtnShare");
  const std::vector<Event> share = Events("SHARE_BTN");
  ASSERT_EQ(share.size(), 1u);
  // Comparing the whole parameter set also fails on extra parameters, not just on a wrong day.
  EXPECT_EQ(share[0].params, MakeAnalyticsParams("day", stats().DaysFromStart()));
  EXPECT_EQ(stats().coins(), coins);
  EXPECT_TRUE(over().IsVisible());
}

TEST_F(GameOverTest, LevelCompleteTextAndTheSocialButtonOnlyOnceAndFromLevelFive) {
  struct Case {
    // The player's stored level decides whether the button shows. It differs from the 7 passed to
    // ShowWin, which only fills the text.
    int storeLevel;
    bool pressedBefore;
    bool visible;
  } cases[] = {
      {1, false, false}, {4, false, false}, {5, false, true}, {9, false, true}, {9, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.storeLevel);
    // A press hides the button for good, so the mark is removed before each row and put back only
    // where the row asks for it.
    Platform::Prefs().DeleteKey(WndGameWin::kPressedKey);
    if (c.pressedBefore) stats().SetParam(WndGameWin::kPressedKey, 1);
    stats().level(c.storeLevel);
    ui().ShowWin(7);
    EXPECT_EQ(win().m_txtLevel->text, "LEVEL 7\nCOMPLETED!");
    EXPECT_EQ(win().m_btnInstagram->activeSelf(), c.visible);
  }

  Platform::Prefs().DeleteKey(WndGameWin::kPressedKey);
  stats().level(6);
  ui().ShowWin(6);
  Click("UIProc/WndGameWin/BtnInstagram");
  EXPECT_EQ(Platform::DeviceInfo().lastOpenedUrl(), UiConfig::SocialPageUrl());
  EXPECT_FALSE(win().m_btnInstagram->activeSelf());
  EXPECT_TRUE(stats().HasParam(WndGameWin::kPressedKey));
  // The spelling must match the name the game reports, since the lookup compares it exactly.
  EXPECT_EQ(Events("click_instargam").size(), 1u);
  EXPECT_TRUE(Events("click_instargam")[0].params.empty());
  bool sent = false;
  // The observer sees the report inside the game; this reads the written log as well, where a
  // parameter added on the way out would appear.
  for (const nlohmann::json& line : game.Lines("device-analytics.jsonl")) {
    // Lines without an event field yield the empty default and are skipped rather than throwing.
    if (line.value("event", "") != "click_instargam") continue;
    sent = true;
    EXPECT_TRUE(line["params"].empty()) << "no parameters, so no A/B tag either";
  }
  EXPECT_TRUE(sent);
  ui().ShowWin(7);
  EXPECT_FALSE(win().m_btnInstagram->activeSelf()) << "never again once pressed";
}

TEST_F(GameOverTest, TheSocialPageIsTheRemoteAddressAndOnlyAWebAddressIsOpened) {
  stats().level(8);
  // Set before the window is shown and clicked, so the remote address replaces the built-in one
  // checked in the test above.
  app->SetRemote("url_instargam", "https://social.example.org/zorvane");
  ui().ShowWin(8);
  Click("UIProc/WndGameWin/BtnInstagram");
  EXPECT_EQ(Platform::DeviceInfo().lastOpenedUrl(), "https://social.example.org/zorvane");

  // The successful click just spent the button, so it has to be made available again for the
  // refused addresses.
  Platform::Prefs().DeleteKey(WndGameWin::kPressedKey);
  for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "", "social.example.org"}) {
    SCOPED_TRACE(bad);
    app->SetRemote("url_instargam", bad);
    ui().ShowWin(8);
    Click("UIProc/WndGameWin/BtnInstagram");
    // Still the address from the first click: a refused one must leave the last opened page
    // unchanged.
    EXPECT_EQ(Platform::DeviceInfo().lastOpenedUrl(), "https://social.example.org/zorvane");
    EXPECT_TRUE(win().m_btnInstagram->activeSelf()) << "nothing was opened, so nothing is spent";
    EXPECT_FALSE(stats().HasParam(WndGameWin::kPressedKey));
  }
  // Only the first, successful click was reported; the four refused ones add no event.
  EXPECT_EQ(Events("click_instargam").size(), 1u);
}

}  // namespace
}  // namespace zv
