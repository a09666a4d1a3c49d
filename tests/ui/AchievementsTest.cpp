// The achievement ladders and their window in the headless game: steps, progress bars and
// prizes, collecting, the announcement of steps a run reaches, the sort order, the switch that
// turns achievements on or off for a player, and the main menu's button.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/UiAutomation.h"
#include "platform/core/Object.h"
#include "platform/services/AnalyticsValue.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progress/Stats.h"
#include "services/ADs.h"
#include "services/Analytics.h"
#include "support/GameApp.h"
#include "ui/BtnAchievements.h"
#include "ui/UIProc.h"
#include "ui/WndAchievements.h"
#include "ui/WndMainMenu.h"

namespace zv {
namespace {

// Tests achievement rows by writing progress into the Stats store and checking what the rows show,
// pay and store. Some tests use the rows of the real window, found by object name; others build a
// single row with a ladder of their own. The store keeps a claimed count for each kind of
// achievement, and that count picks the step a row stands on: 0 is the first, and the ladder's
// length means completed. A change in the store reaches a row's texts when the row is updated or
// the window is shown.
constexpr const char* kContent = "UIProc/WndAchievements/Panel/List/Content/";

class AchievementsTest : public ::testing::Test {
 protected:
  void SetUp() override { app = &game.Launch(); }
  // The observer may hold a reference to a list local to the test, which is gone by now, so it is
  // dropped before the game shuts down.
  void TearDown() override { Analytics::SetTestObserver({}); }

  Stats& stats() { return Stats::Instance(); }
  WndAchievements& wnd() { return *UIProc::Instance()->m_wndAchievements; }
  // A fatal assertion cannot be used in a function that returns a value. An unknown name is
  // therefore recorded as a failure and the first row stands in for it, so the window must have
  // one.
  BtnAchievements& Btn(const std::string& name) {
    for (const Ref<BtnAchievements>& b : wnd().m_btnAchievements) {
      if (b && b->object().name() == name) return *b;
    }
    ADD_FAILURE() << "no achievement button " << name;
    return *wnd().m_btnAchievements.front();
  }
  // Returns the outcome instead of asserting, because one test expects a click to be refused.
  bool Click(const std::string& path) {
    std::string error;
    return UiAutomation::Click(app->scene(), path, error);
  }

  /// A row of its own with a ladder given by the test, outside the window.
  BtnAchievements& Probe(Achievement kind, AchievementPrize prize,
                         std::vector<AchievmentData> steps) {
    Object& row = app->scene().CreateObject("Probe");
    const auto child = [&](const char* name) -> Object& {
      return app->scene().CreateObject(name, &row);
    };
    Text& goal = child("TxtGoal").AddComponent<Text>();
    Text& prizeText = child("TxtPrize").AddComponent<Text>();
    Image& fill = child("ImgFill").AddComponent<Image>();
    Button& get = child("BtnGet").AddComponent<Button>();
    Object& coin = child("IconCoin");
    Object& diamond = child("IconDiamond");
    // All references and the ladder are set before Init runs below. `steps` is this call's own
    // copy, so moving it leaves the caller's case intact.
    auto& b = row.AddComponentWith<BtnAchievements>([&](BtnAchievements& x) {
      x.m_achievement = kind;
      x.m_prize = prize;
      x.m_achievmentLevels = std::move(steps);
      x.m_txtGoal = Ref<Text>(&goal);
      x.m_txtPrize = Ref<Text>(&prizeText);
      x.m_imgFill = Ref<Image>(&fill);
      x.m_button = Ref<Button>(&get);
      x.m_coinIcon = Ref<Object>(&coin);
      x.m_diamondIcon = Ref<Object>(&diamond);
    });
    b.Init(nullptr);
    return b;
  }

  test::GameApp game;
  Application* app = nullptr;
};

// Each case states a stored progress and the goal, bar, texts and button that must follow from it.
TEST_F(AchievementsTest, StepsProgressAndPrizesFollowTheStoreAndTheLadder) {
  struct Case {
    const char* name;
    Achievement kind;
    std::vector<AchievmentData> steps;
    std::function<void(Stats&)> setup;
    int goal;
    int goalPrev;
    float fill;
    bool collectable;
    const char* goalText;
    const char* prizeText;
  };
  // The bar shows the way from the step before to the goal, (value - goalPrev) / (goal -
  // goalPrev), kept within 0 and 1. The springboard starts at level 1, so level 3 of 5 gives (3 -
  // 1) / (5 - 1) = 0.5.
  const std::vector<Case> cases = {
      {"springboard level 1 of 5 counts from 1",
       Achievement::upgradeTramplin,
       {{5, 100}, {10, 200}},
       [](Stats& s) { s.firstJumpLevel(1); },
       5,
       1,
       0.0f,
       false,
       "Springboard to LV 5",
       "× 100"},
      {"springboard level 3 of 5 is half way",
       Achievement::upgradeTramplin,
       {{5, 100}, {10, 200}},
       [](Stats& s) { s.firstJumpLevel(3); },
       5,
       1,
       0.5f,
       false,
       "Springboard to LV 5",
       "× 100"},
      {"1000 coins against 500 is collectable",
       Achievement::totalCoins,
       {{500, 10}, {2000, 20}},
       [](Stats& s) { s.TotalCoins(1000); },
       500,
       0,
       1.0f,
       true,
       "Earn 500 coins",
       "× 10"},
      {"after collecting, 1000 of 500..2000",
       Achievement::totalCoins,
       {{500, 10}, {2000, 20}},
       [](Stats& s) {
         // One claimed step moves the row to the second: 1000 lies 500 into the 1500 between 500
         // and 2000, a third of the bar.
         s.TotalCoins(1000);
         s.AchivTotalCoins(1);
       },
       2000,
       500,
       1.0f / 3.0f,
       false,
       "Earn 2000 coins",
       "× 20"},
      {"distance truncates to whole metres",
       Achievement::distance,
       {{500, 50}},
       [](Stats& s) { s.MaxFlyDistance(499.9f); },
       500,
       0,
       499.0f / 500.0f,
       false,
       "Fly 500 m",
       "× 50"},
      {"every step claimed",
       Achievement::distance,
       {{100, 1}, {200, 2}, {500, 3}},
       [](Stats& s) {
         // Three claims on three steps complete the ladder. The row keeps showing the last step,
         // 200 to 500, and offers nothing more however far the rider flew.
         s.MaxFlyDistance(9000.0f);
         s.AchivDistance(3);
       },
       500,
       200,
       1.0f,
       false,
       "Fly 500 m",
       "MAX"},
      {"rewarded videos count the store key",
       Achievement::rewardedVideo,
       {{3, 5}},
       [](Stats& s) { s.SetParam(ADs::kImpressionsKey, 3); },
       3,
       0,
       1.0f,
       true,
       "Watch 3 videos",
       "× 5"},
      {"a step no longer than the one before",
       Achievement::level,
       {{10, 1}, {10, 2}},
       [](Stats& s) {
         // The goal equals the step before, so the span is 10 - 10 = 0. The bar must read empty
         // instead of dividing by it.
         s.level(4);
         s.AchivLevel(1);
       },
       10,
       10,
       0.0f,
       false,
       "Make 10 jumps",
       "× 2"},
      {"a count beyond the ladder reads as its last step",
       Achievement::level,
       {{10, 1}, {20, 2}},
       [](Stats& s) {
         // Seven claims on a ladder of two must not index past its end: the row falls back to the
         // step from 10 to 20.
         s.level(30);
         s.AchivLevel(7);
       },
       20,
       10,
       1.0f,
       false,
       "Make 20 jumps",
       "MAX"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The store is not reset between cases, so their order counts. The first coins case and the
    // first distance case rely on a claimed count still at 0, and the later ones of the same kind
    // raise it.
    c.setup(stats());
    BtnAchievements& b = Probe(c.kind, AchievementPrize::coin, c.steps);
    b.UpdateButtonData();
    const BtnAchievements::PrizeData d = b.GetPrizeData(false);
    EXPECT_EQ(d.goal, c.goal);
    EXPECT_EQ(d.goalPrev, c.goalPrev);
    EXPECT_EQ(b.IsUnlocked(), c.collectable);
    EXPECT_NEAR(b.m_imgFill->fillAmount, c.fill, 1e-5f);
    EXPECT_EQ(b.m_button->interactable, c.collectable);
    EXPECT_EQ(b.m_txtGoal->text, c.goalText);
    EXPECT_EQ(b.m_txtPrize->text, c.prizeText);
    // A completed row has no prize left, so its currency icon goes away along with the amount.
    const bool full = std::string(c.prizeText) == "MAX";
    EXPECT_EQ(b.m_coinIcon->activeSelf(), !full);
    EXPECT_FALSE(b.m_diamondIcon->activeSelf());
    if (!full) {
      EXPECT_EQ(b.m_imgFill->color, c.collectable ? b.m_colorFullFill : b.m_colorFill);
    }
    // Every case builds a row with the same name, so the old one is destroyed and a frame run
    // before the next is made.
    app->scene().Destroy(b.object());
    app->RunFrames(1);
  }
}

// With no steps there is none to look up, so each query has to answer before touching the ladder.
TEST_F(AchievementsTest, AnEmptyLadderShowsAsCompletedAndPaysNothing) {
  BtnAchievements& b = Probe(Achievement::totalCoins, AchievementPrize::coin, {});
  stats().coins(500);
  b.UpdateButtonData();
  EXPECT_TRUE(b.IsMaxLevel(false));
  EXPECT_FALSE(b.IsUnlocked());
  EXPECT_FALSE(b.IsUnlockedNow(true));
  EXPECT_EQ(b.m_txtPrize->text, "MAX");
  EXPECT_FALSE(b.m_button->interactable);
  // Calls the handler directly, past the disabled button, so the method itself must refuse: no
  // coins are added and the claimed count stays 0.
  b.OnClickGetPrize();
  EXPECT_EQ(stats().coins(), 500);
  EXPECT_EQ(stats().AchivTotalCoins(), 0);
}

TEST_F(AchievementsTest, CollectingPaysThePrizeOnceAndMovesToTheNextStep) {
  struct Case {
    const char* button;
    std::function<void(Stats&)> reach;
    // Points at the getter of the claimed count. The const signature picks it from the overloads,
    // as the setter has the same name.
    int (Stats::*claimed)() const;
    bool diamonds;
    int prize;
    const char* analyticsName;
  };
  const Case cases[] = {
      {"BtnDistance", [](Stats& s) { s.MaxFlyDistance(300.0f); }, &Stats::AchivDistance, false, 100,
       "distance"},
      {"BtnTotalCoins", [](Stats& s) { s.coins(1200); }, &Stats::AchivTotalCoins, true, 10,
       "total_coins"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    std::vector<std::pair<std::string, AnalyticsParams>> events;
    // Set again in every round, because `events` is a new list each time and the observer keeps a
    // reference to it. Other events are filtered out, so the exact comparison below sees
    // collections alone.
    Analytics::SetTestObserver([&](const std::string& name, const AnalyticsParams& params) {
      if (name == "ACHVMNT_TAKE") events.emplace_back(name, params);
    });
    // The total coins case sets the balance alone, and that must be enough to reach its step.
    c.reach(stats());
    // This level has to come back in the event checked below.
    stats().level(7);
    wnd().Show(true);
    // Read after the progress is set, since reaching the coins step changes the balance too.
    const int coins = stats().coins();
    const int diamonds = stats().Diamonds();
    const std::string path = std::string(kContent) + c.button + "/BtnGet";

    ASSERT_TRUE(Click(path));
    EXPECT_EQ((stats().*c.claimed)(), 1);
    EXPECT_EQ(stats().coins(), coins + (c.diamonds ? 0 : c.prize));
    EXPECT_EQ(stats().Diamonds(), diamonds + (c.diamonds ? c.prize : 0));
    // The claim has moved the row to a goal not yet reached, so a second click is refused and
    // cannot pay again.
    EXPECT_FALSE(Click(path)) << "the next step is not reached: the button is not interactable";
    EXPECT_FALSE(Btn(c.button).IsUnlocked());
    EXPECT_EQ((stats().*c.claimed)(), 1);
    EXPECT_EQ(events, (std::vector<std::pair<std::string, AnalyticsParams>>{
                          {"ACHVMNT_TAKE", MakeAnalyticsParams("name", c.analyticsName, "rank", 1,
                                                               "day", 0, "level", 7)}}));

    // The pieces fly to the counter, which ends on the new balance; closing cleans them up.
    Text& counter = c.diamonds ? *wnd().m_txtDiamonds : *wnd().m_txtCoins;
    EXPECT_EQ(wnd().m_spawnedCoins.size(), static_cast<std::size_t>(WndAchievements::kFlyPieces));
    // The store already holds the new balance here, while the label still shows the old one.
    EXPECT_EQ(counter.text, std::to_string(c.diamonds ? diamonds : coins))
        << "it counts up as they arrive";
    // Gives the pieces time to land before the label is compared with the store.
    app->RunFor(1.5);
    EXPECT_EQ(counter.text, std::to_string(c.diamonds ? stats().Diamonds() : stats().coins()));
    ASSERT_TRUE(Click("UIProc/WndAchievements/Panel/BtnClose"));
    EXPECT_FALSE(wnd().IsVisible());
    EXPECT_TRUE(wnd().m_spawnedCoins.empty());
  }
}

// Starts the effect directly, without a collection. A prize of 100 splits into five shares of 100
// / 6 = 16 and a rest of 100 - 5 * 16 = 20. A prize of 5 has shares of 0, so the rest is all 5.
TEST_F(AchievementsTest, EveryPieceAddsItsShareAndTheLastTheRest) {
  wnd().Show(true);
  for (const auto& [prize, type] :
       {std::pair{100, AchievementPrize::coin}, std::pair{5, AchievementPrize::diamond}}) {
    SCOPED_TRACE(prize);
    const bool diamond = type == AchievementPrize::diamond;
    // A reference to the window's own counter, so clearing it below makes the final amount equal
    // to the prize.
    int& shown = diamond ? wnd().m_currentDiamondAmount : wnd().m_currentCoinsAmount;
    shown = 0;
    wnd().FlyFx(type, wnd().WorldPointOf(wnd().m_txtCoins->object()), 0, prize);
    std::vector<int> seen;
    for (int frame = 0; frame < 120; ++frame) {
      app->RunFrames(1);
      // Keeps changes only. While the list is empty the counter is compared with its starting
      // value 0.
      if (seen.empty() ? shown != 0 : shown != seen.back()) seen.push_back(shown);
    }
    EXPECT_EQ(shown, prize);
    EXPECT_EQ((diamond ? wnd().m_txtDiamonds : wnd().m_txtCoins)->text, std::to_string(prize));
    // Five pieces bring a share each and the sixth the rest, in whatever order they land: every
    // amount seen is some shares, with or without the rest.
    const int share = prize / WndAchievements::kFlyPieces;
    const int rest = prize - (WndAchievements::kFlyPieces - 1) * share;
    for (int v : seen) {
      if (share > 0) {
        // For 100, an amount of 52 is valid: it is no multiple of 16, but 52 - 20 = 32 is, so the
        // rest and two shares have landed.
        EXPECT_TRUE(v % share == 0 || (v >= rest && (v - rest) % share == 0)) << v;
      }
    }
    if (share == 0) {
      EXPECT_EQ(seen, std::vector<int>{prize}) << "the first five pieces add nothing";
    } else {
      // Not six, because pieces landing in the same frame show up as one change.
      EXPECT_GE(seen.size(), 2u) << "the counter counts up as the pieces land";
    }
  }
}

// Asking for a new achievement is not a pure query: a true answer uses the announcement up. The
// order and number of these calls are therefore part of the test, and an extra one would change
// the next result.
TEST_F(AchievementsTest, AReachedStepIsAnnouncedOnceWhetherOrNotItIsCollected) {
  ASSERT_FALSE(WndAchievements::IsHaveNewAchievement()) << "nothing is reached on a fresh start";
  stats().MaxFlyDistance(300.0f);
  EXPECT_TRUE(WndAchievements::IsHaveNewAchievement());
  EXPECT_FALSE(WndAchievements::IsHaveNewAchievement()) << "announced once";
  // The badge's query depends on what is left to collect, not on what was announced.
  EXPECT_TRUE(WndAchievements::IsHaveUnlocked()) << "still waiting to be collected";

  Btn("BtnDistance").OnClickGetPrize();
  EXPECT_FALSE(WndAchievements::IsHaveNewAchievement())
      << "collecting it does not announce it again";
  stats().MaxFlyDistance(1200.0f);
  EXPECT_TRUE(WndAchievements::IsHaveNewAchievement())
      << "one announcement for the steps a run passes";
  EXPECT_FALSE(WndAchievements::IsHaveNewAchievement());

  // A jetpack bought in the shop is never announced, but the badge shows it.
  Btn("BtnDistance").OnClickGetPrize();
  Btn("BtnDistance").OnClickGetPrize();
  // The distance row must be empty by now, otherwise the badge check after the jetpack purchase
  // would pass without it.
  ASSERT_FALSE(WndAchievements::IsHaveUnlocked());
  stats().JetpackShopMask("11");
  EXPECT_FALSE(WndAchievements::IsHaveNewAchievement());
  EXPECT_TRUE(WndAchievements::IsHaveUnlocked());

  // Steps reached before the start are never announced.
  stats().level(10);
  // Starts again on the same data directory, so the stored level survives. The lines after it use
  // singletons alone, because `app` belonged to the launch that has just ended.
  game.Launch();
  EXPECT_FALSE(WndAchievements::IsHaveNewAchievement());
  EXPECT_TRUE(Btn("BtnLevel").IsUnlocked());
}

// A stored -1 means undecided: the first check turns it into 1 below level 3 and into 0 from level
// 3 on. A stored 0 or 1 is kept whatever the level.
TEST_F(AchievementsTest, TheSwitchIsDecidedOnceByTheLevelAtTheFirstCheck) {
  struct Case {
    int stored;
    int level;
    bool enabled;
  };
  const Case cases[] = {{-1, 1, true},  {-1, 2, true}, {-1, 3, false},
                        {-1, 5, false}, {1, 9, true},  {0, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.stored) + " at level " + std::to_string(c.level));
    stats().AchivEnable(c.stored);
    stats().level(c.level);
    EXPECT_EQ(WndAchievements::IsAchivEnable(), c.enabled);
    // The answer must also be written down, since the next check relies on it.
    EXPECT_EQ(stats().AchivEnable(), c.enabled ? 1 : 0);
    // Moves the level to the other side of the limit. A player switched off at level 3 drops to 1
    // here and must stay off.
    stats().level(c.level < 3 ? 8 : 1);
    EXPECT_EQ(WndAchievements::IsAchivEnable(), c.enabled) << "decided for good";
  }
  // Switched off, a reached step is not announced: the result screen keeps the record label.
  stats().AchivEnable(0);
  // The same kind of flight is announced in the test above, so the silence here comes from the
  // switch.
  stats().MaxFlyDistance(400.0f);
  EXPECT_FALSE(WndAchievements::IsHaveNewAchievement());
}

// Neither condition is enough alone: level 3 with the switch on and level 4 with it off both hide
// the button.
TEST_F(AchievementsTest, TheMenuButtonNeedsTheSwitchAndALevelAboveThree) {
  struct Case {
    int stored;
    int level;
    bool visible;
  };
  const Case cases[] = {{1, 3, false}, {1, 4, true}, {0, 4, false}, {1, 12, true}};
  WndMainMenu& menu = *UIProc::Instance()->m_mainMenu;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.stored) + " at level " + std::to_string(c.level));
    stats().AchivEnable(c.stored);
    stats().level(c.level);
    // Showing the menu again makes it weigh the values just stored.
    menu.Show(true);
    EXPECT_EQ(menu.m_btnAchievements->activeSelf(), c.visible);
  }
  app->SetRemote("achiv_visible_level", 6);
  stats().AchivEnable(1);
  // Level 5 would pass the usual limit of 3 but not the remote 6, so a hidden button proves which
  // one is used.
  stats().level(5);
  menu.Show(true);
  EXPECT_FALSE(menu.m_btnAchievements->activeSelf()) << "the remote level applies";
  // Its click opens the window.
  stats().level(7);
  menu.Show(true);
  ASSERT_TRUE(Click("UIProc/WndMainMenu/BtnAchievements"));
  EXPECT_TRUE(wnd().IsVisible());
}

// Both cases compare just the three rows at each end, so the order in the middle is left open.
TEST_F(AchievementsTest, CollectableRowsComeFirstAndCompletedOnesLast) {
  struct Case {
    const char* name;
    std::function<void(Stats&)> setup;
    std::vector<std::string> top;     // the first rows, in order
    std::vector<std::string> bottom;  // the last rows, in order
  };
  const Case cases[] = {
      {"a completed first row goes down",
       [](Stats& s) {
         // A count of 99 lies beyond the ladder and so reads as completed. Distance and bikes sink
         // below the rows still in progress and keep their order to each other.
         s.AchivDistance(99);
         s.level(10);
         s.AchivOpenBikes(99);
       },
       {"BtnLevel", "BtnTramplin", "BtnJetpack"},
       {"BtnRewardedVideo", "BtnDistance", "BtnOpenBikes"}},
      {"a first row in progress stays on top",
       [](Stats& s) {
         // The first case left its claims and level in the same store, so they are put back before
         // the new progress is set. Distance, unfinished again, holds the first place even above
         // the hats row.
         s.AchivDistance(0);
         s.AchivOpenBikes(0);
         s.level(1);
         s.HatSkinsOpened(2);
       },
       {"BtnDistance", "BtnOpenHats", "BtnLevel"},
       {"BtnOpenCharacters", "BtnOpenBikes", "BtnRewardedVideo"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.setup(stats());
    wnd().Show(true);
    std::vector<const BtnAchievements*> rows;
    // Sorts plain pointers in a list of its own, so the window's list keeps its order.
    for (const Ref<BtnAchievements>& b : wnd().m_btnAchievements) rows.push_back(b.get());
    // A larger y is higher up, so sorting by falling y gives the rows from top to bottom.
    std::sort(rows.begin(), rows.end(), [](const BtnAchievements* a, const BtnAchievements* b) {
      return a->transform().localPosition().y > b->transform().localPosition().y;
    });
    std::vector<std::string> names;
    for (const BtnAchievements* b : rows) names.push_back(b->object().name());
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 3), c.top);
    EXPECT_EQ(std::vector<std::string>(names.end() - 3, names.end()), c.bottom);
    // The order alone could hide a shifted list, so the top row's place is checked too.
    EXPECT_FLOAT_EQ(rows.front()->transform().localPosition().y, wnd().m_firstButtonPos.y);
    // An equal step between neighbours shows that sorting leaves neither gaps nor overlaps.
    for (std::size_t i = 1; i < rows.size(); ++i) {
      EXPECT_FLOAT_EQ(
          rows[i - 1]->transform().localPosition().y - rows[i]->transform().localPosition().y,
          wnd().m_buttonDist);
    }
    // The scroll area has to grow with the number of rows, or the last ones could not be scrolled
    // into view.
    EXPECT_FLOAT_EQ(wnd().m_scrollContentBound->size().y,
                    wnd().m_buttonDist * static_cast<float>(rows.size()) + wnd().m_sizeOffset);
  }
}

}  // namespace
}  // namespace zv
