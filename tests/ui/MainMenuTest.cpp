// The main menu in the headless game: prices, buying for coins or for a rewarded video, the
// parachute lock, the record, the side buttons, the upgrade reports and the screen fitting.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/UiAutomation.h"
#include "flow/GameManager.h"
#include "fx/EffectProc.h"
#include "platform/core/Animation.h"
#include "platform/core/Object.h"
#include "platform/services/AnalyticsValue.h"
#include "platform/services/RewardedVideoSdk.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progress/Stats.h"
#include "services/ADs.h"
#include "services/Analytics.h"
#include "shop/WndShopMenu.h"
#include "shop/WndShopNewSkins.h"
#include "support/GameApp.h"
#include "ui/UIProc.h"
#include "ui/WndAchievements.h"
#include "ui/WndMainMenu.h"
#include "ui/WndMessage.h"

namespace zv {
namespace {

// Click paths are the object names from the root down, so renaming an object in the menu breaks
// every click built on this.
constexpr const char* kRow = "UIProc/WndMainMenu/BottomMenu/";

enum class Up { Jump, Rocket, Offline, Parachute };

// Ties an upgrade to its button, the event reported when it is bought and the placement name sent
// with its rewarded video.
struct UpgradeCase {
  Up up;
  const char* button;
  const char* event;
  const char* placement;
};

// Tests pick entries by index, 0 jump, 1 rocket, 2 offline and 3 parachute, so the order must not
// change.
constexpr UpgradeCase kAllUpgrades[] = {
    {Up::Jump, "BtnUpgradeJump", "UPGRADE_JUMP", "jump_upgrd"},
    {Up::Rocket, "BtnUpgradeRocket", "UPGRADE_ROCKET", "velocity_upgrd"},
    {Up::Offline, "BtnUpgradeOffline", "UPGRADE_CASH", "cash_upgrd"},
    {Up::Parachute, "BtnUpgradeParachute", "UPGRADE_PARACHUTE", "parachute_upgrd"},
};

class MainMenuTest : public ::testing::Test {
 protected:
  // The observer set by RecordEvents captures this fixture and must be gone before it is
  // destroyed. Clearing it is harmless in tests that never set one.
  void TearDown() override { Analytics::SetTestObserver({}); }

  /// A fresh store each time.
  Application& Boot() {
    // The old game goes first, so that it can't write to its folder after that folder has been
    // deleted.
    game.app.reset();
    std::filesystem::remove_all(game.dir());
    Application& app = game.Launch();
    menu().ShowUpgradeButtons(true);
    return app;
  }

  // The menu, stats and manager are looked up on every call, because Boot replaces the running
  // game and a kept reference would then dangle.
  WndMainMenu& menu() { return *UIProc::Instance()->m_mainMenu; }
  Stats& stats() { return Stats::Instance(); }
  GameManager& gm() { return *GameManager::Instance; }

  // Maps an upgrade to its card. The parachute leaves the switch and is returned at the end, which
  // gives the function a return value on every path while the switch still names each upgrade.
  WndMainMenu::UpgradeView& View(Up up) {
    switch (up) {
      case Up::Jump:
        return menu().m_firstJump;
      case Up::Rocket:
        return menu().m_forwardVelocity;
      case Up::Offline:
        return menu().m_cash;
      case Up::Parachute:
        break;
    }
    return menu().m_parachute;
  }
  int Level(Up up) {
    switch (up) {
      case Up::Jump:
        return stats().firstJumpLevel();
      case Up::Rocket:
        return stats().forwardLevel();
      case Up::Offline:
        return stats().cashLevel();
      case Up::Parachute:
        break;
    }
    return stats().parachuteLevel();
  }
  // Each setter is an overload of the getter used in Level. It changes only the stored level;
  // prices and texts follow at the next UpdateData or Show.
  void SetLevel(Up up, int level) {
    switch (up) {
      case Up::Jump:
        return stats().firstJumpLevel(level);
      case Up::Rocket:
        return stats().forwardLevel(level);
      case Up::Offline:
        return stats().cashLevel(level);
      case Up::Parachute:
        return stats().parachuteLevel(level);
    }
  }
  // The price held by the game manager, as opposed to Price(), which reads the text on the card.
  // Tests compare both so the two can't drift apart.
  int PriceField(Up up) {
    switch (up) {
      case Up::Jump:
        return gm().m_firstJumpDistancePrice;
      case Up::Rocket:
        return gm().m_forwardVelocityPrice;
      case Up::Offline:
        return gm().m_cashPrice;
      case Up::Parachute:
        break;
    }
    return gm().m_parachutePrice;
  }

  bool AdOn(Up up) { return View(up).m_adIcon->activeSelf(); }
  bool CoinOn(Up up) { return View(up).m_coinIcon->activeSelf(); }
  float Alpha(Up up) { return View(up).m_canvasGroup->alpha; }
  std::string Price(Up up) { return View(up).m_txtPrice->text; }

  void Click(const std::string& path) {
    std::string error;
    ASSERT_TRUE(UiAutomation::Click(game.app->scene(), path, error)) << error;
  }
  void ClickUpgrade(const UpgradeCase& c) { Click(std::string(kRow) + c.button); }

  /// Long enough after start-up for a video to be loaded and for the menu to offer one.
  void PastAdDelay(Application& app) {
    // One second beyond the limit, so the test doesn't sit on the boundary.
    app.RunFor(WndMainMenu::kAdOfferAfterSeconds + 1.0);
    ASSERT_TRUE(ADs::HasRewardedVideo());
  }

  void RecordEvents() {
    // Only the menu's own reports: the ad facade reports too.
    Analytics::SetTestObserver([this](const std::string& name, const AnalyticsParams& params) {
      // The prefix catches all four upgrade events, so one report too many would also be recorded.
      if (name == "REWARDED_OK" || name.starts_with("UPGRADE_")) events.emplace_back(name, params);
    });
  }

  std::vector<std::pair<std::string, AnalyticsParams>> events;
  test::GameApp game;
};

// Prices start at 500 and grow by 250 a level: level 7 costs 500 + 6 * 250 = 2000. Remote values
// then replace some steps and start prices, but only from the next restart.
TEST_F(MainMenuTest, PricesGrowByTheirStepAndTheRemoteStepsApplyAtTheNextRestart) {
  Application& app = Boot();
  stats().MaxFlyDistance(5000.0f);  // the parachute shows its price
  struct Step {
    int level;
    int price;
  };
  for (const UpgradeCase& c : kAllUpgrades) {
    for (const Step& s : {Step{1, 500}, Step{2, 750}, Step{3, 1000}, Step{7, 2000}}) {
      SCOPED_TRACE(std::string(c.button) + " level " + std::to_string(s.level));
      SetLevel(c.up, s.level);
      // The stored level alone changes nothing on screen; this recalculates the price field and
      // the card's texts.
      menu().UpdateData(false);
      EXPECT_EQ(PriceField(c.up), s.price);
      EXPECT_EQ(Price(c.up), std::to_string(s.price));
      EXPECT_EQ(View(c.up).m_txtLevel->text, "LV " + std::to_string(s.level));
    }
  }

  app.SetRemote("upgrade_price_jump", 100);
  app.SetRemote("upgrade_price_rocket", 40);
  app.SetRemote("upgrade_price_offline", 1000);
  app.SetRemote("upgrade_start_price_offline", 120);
  app.SetRemote("upgrade_start_price_parachute", 900);
  menu().UpdateData(false);
  // The loop above left every upgrade at level 7, hence the six steps here and in the remote
  // prices below.
  EXPECT_EQ(PriceField(Up::Jump), 500 + 6 * 250) << "the steps are read at a restart";
  ASSERT_TRUE(app.RestartRun());
  menu().UpdateData(false);
  // At level 7 these come to 1100, 740, 6120 and 2400. The offline upgrade has both a remote start
  // price and a remote step.
  const std::pair<Up, int> remote[] = {
      {Up::Jump, 500 + 6 * 100},
      {Up::Rocket, 500 + 6 * 40},
      {Up::Offline, 120 + 6 * 1000},
      {Up::Parachute, 900 + 6 * 250}};  // the parachute has no remote step
  for (const auto& [up, price] : remote) {
    EXPECT_EQ(PriceField(up), price);
    EXPECT_EQ(Price(up), std::to_string(price));
  }
}

TEST_F(MainMenuTest, ExactPriceBuysAndShowsTheNextPriceOneCoinShortDimsAndDoesNothing) {
  Boot();
  stats().firstJumpLevel(2);
  // Exactly the price of level 2, 500 + 250, so the comparison must accept equality.
  stats().coins(750);
  menu().Show(true);
  EXPECT_FLOAT_EQ(Alpha(Up::Jump), 1.0f);
  EXPECT_TRUE(CoinOn(Up::Jump));
  ClickUpgrade(kAllUpgrades[0]);
  EXPECT_EQ(stats().coins(), 0);
  EXPECT_EQ(stats().firstJumpLevel(), 3);
  EXPECT_EQ(Price(Up::Jump), "1000");
  EXPECT_EQ(View(Up::Jump).m_txtLevel->text, "LV 3");
  EXPECT_EQ(menu().m_txtCoins->text, "0");

  // One coin short (and no video offered this early): dimmed, and a click changes nothing.
  stats().coins(749);
  // The purchase raised the level to 3, so it is put back to 2 to test the same price with 749
  // coins.
  stats().firstJumpLevel(2);
  menu().Show(true);
  EXPECT_FLOAT_EQ(Alpha(Up::Jump), 0.5f);
  EXPECT_TRUE(CoinOn(Up::Jump));
  EXPECT_FALSE(AdOn(Up::Jump));
  EXPECT_EQ(Price(Up::Jump), "750");
  ClickUpgrade(kAllUpgrades[0]);
  EXPECT_EQ(stats().coins(), 749);
  EXPECT_EQ(stats().firstJumpLevel(), 2);
}

// Each row breaks exactly one condition and keeps the rest, so a missing offer can be put down to
// that condition alone.
TEST_F(MainMenuTest, AnUnaffordableUpgradeOffersTheVideoOnlyWhenEveryConditionHolds) {
  enum class Miss { Nothing, NotJustShown, RemoteOff, TimerRunning, TooEarly, NoVideo };
  const std::pair<Miss, const char*> cases[] = {
      {Miss::Nothing, "all hold"},
      {Miss::NotJustShown, "a refresh, not a show"},
      {Miss::RemoteOff, "remote switch off"},
      {Miss::TimerRunning, "rewarded_video timer runs"},
      {Miss::TooEarly, "9 s not yet passed"},
      {Miss::NoVideo, "no video ready"},
  };
  for (const auto& [miss, name] : cases) {
    SCOPED_TRACE(name);
    // The ad mode is an option read at launch, so it has to be set before Boot.
    game.options.ads = miss == Miss::NoVideo ? "none" : "normal";
    Application& app = Boot();
    app.RunFor(miss == Miss::TooEarly ? 3.0 : WndMainMenu::kAdOfferAfterSeconds + 1.0);
    // A video must be ready even in the row that waits only 3 s; otherwise that row would fail to
    // offer for two reasons at once.
    ASSERT_EQ(ADs::HasRewardedVideo(), miss != Miss::NoVideo);
    if (miss == Miss::RemoteOff) app.SetRemote("reward_upgrade_on", false);
    if (miss == Miss::TimerRunning) stats().SetTimer("rewarded_video", 100);
    stats().firstJumpLevel(2);
    stats().coins(749);
    // Refreshes without showing. For the row that skips the show below, this is all that happens,
    // and it must not bring up an offer.
    menu().UpdateData(false);
    if (miss != Miss::NotJustShown) menu().Show(true);

    const bool offered = miss == Miss::Nothing;
    EXPECT_EQ(AdOn(Up::Jump), offered);
    // The coin and the video icon exclude each other, so exactly one of them is visible in every
    // row.
    EXPECT_EQ(CoinOn(Up::Jump), !offered);
    EXPECT_FLOAT_EQ(Alpha(Up::Jump), offered ? 1.0f : 0.5f);
    EXPECT_EQ(Price(Up::Jump), "750") << "an offer leaves the price shown before";
  }
}

TEST_F(MainMenuTest, AWatchedVideoUpgradesFreeAndBlocksEveryOfferUntilTheTimerRunsOut) {
  Application& app = Boot();
  // Past the 2000 m unlock distance, so that the parachute can be offered along with the other
  // three.
  stats().MaxFlyDistance(2500.0f);
  PastAdDelay(app);
  menu().Show(true);
  for (const UpgradeCase& c : kAllUpgrades) EXPECT_TRUE(AdOn(c.up)) << c.button;
  RecordEvents();

  ClickUpgrade(kAllUpgrades[1]);
  app.RunFrames(1);
  // Stands in for the player watching to the end. The frames around it let the video open and then
  // let its result reach the menu.
  ASSERT_TRUE(app.ads().Finish());
  app.RunFrames(1);
  EXPECT_EQ(stats().forwardLevel(), 2);
  // The balance was zero before and stays so: the video pays for the whole upgrade.
  EXPECT_EQ(stats().coins(), 0);
  EXPECT_NEAR(stats().GetTimer("rewarded_video"), 300.0f, 1.0f);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].first, "REWARDED_OK");
  // The placement names the upgrade that was clicked, and level is the player's level, not the
  // upgrade's.
  EXPECT_EQ(events[0].second, (AnalyticsParams{{"placement", "velocity_upgrd"}, {"level", 1}}));
  EXPECT_EQ(events[1].first, "UPGRADE_ROCKET");
  // Stage is the upgrade's level after the purchase, 2 here, while level is still the player's
  // own.
  EXPECT_EQ(events[1].second, (AnalyticsParams{{"day", 0}, {"stage", 2}, {"level", 1}}));
  bool watched = false;
  for (const nlohmann::json& line : game.Lines("device-analytics.jsonl")) {
    if (line.value("event", "") != "video_ads_watch") continue;
    watched = true;
    // Parameters are written as an ordered list, so the checks go by position: first the kind of
    // ad, then the placement.
    EXPECT_EQ(line["params"][0]["value"], "rewarded");
    EXPECT_EQ(line["params"][1]["value"], "velocity_upgrd");
  }
  EXPECT_TRUE(watched);

  // Shown again, with a new video loaded: no button offers one while the timer runs.
  app.RunFor(3.0);
  // Makes sure a video is available again, so that only the running timer can be holding the
  // offers back.
  ASSERT_TRUE(ADs::HasRewardedVideo());
  menu().Show(true);
  for (const UpgradeCase& c : kAllUpgrades) {
    EXPECT_FALSE(AdOn(c.up)) << c.button;
    EXPECT_FLOAT_EQ(Alpha(c.up), 0.5f) << c.button;
  }
  // The timer was set to 300 s, so this moves the clock just past its end.
  app.AdvanceClock(301.0);
  menu().Show(true);
  EXPECT_TRUE(AdOn(Up::Jump)) << "offered again once the timer has run out";
}

TEST_F(MainMenuTest, AVideoClosedEarlyChangesNothing) {
  Application& app = Boot();
  PastAdDelay(app);
  menu().Show(true);
  ASSERT_TRUE(AdOn(Up::Offline));
  ClickUpgrade(kAllUpgrades[2]);
  app.RunFrames(1);
  ASSERT_TRUE(app.ads().Close());
  app.RunFrames(1);
  EXPECT_EQ(stats().cashLevel(), 1);
  // No timer may start for an unfinished video, or every offer would be blocked although nothing
  // was given.
  EXPECT_LE(stats().GetTimer("rewarded_video"), 0.0f);
  app.RunFor(2.0);  // the next video loads
  menu().Show(true);
  EXPECT_TRUE(AdOn(Up::Offline)) << "still on offer";
}

TEST_F(MainMenuTest, TheParachuteUnlocksAtTheUnlockDistanceAndExplainsItselfBefore) {
  Application& app = Boot();
  PastAdDelay(app);
  stats().coins(10000);
  WndMessage& msg = *UIProc::Instance()->m_msg;
  const UpgradeCase& parachute = kAllUpgrades[3];

  // Just short of the limit. The check uses the unrounded distance, although the record text would
  // already read 2000m.
  stats().MaxFlyDistance(1999.9f);
  // With no coins and a video ready, an unlocked upgrade would be offered for the video here, so
  // the missing icon is due to the lock.
  stats().coins(0);
  menu().Show(true);
  EXPECT_EQ(Price(Up::Parachute), "LOCKED");
  // The card says what unlocks it, in place of the coin and the price.
  const WndMainMenu::UpgradeView& card = View(Up::Parachute);
  EXPECT_TRUE(card.m_txtUnlock->object().activeSelf());
  EXPECT_EQ(card.m_txtUnlock->text, "REACH 2000m");
  EXPECT_FALSE(card.m_txtPrice->object().activeSelf());
  EXPECT_FALSE(card.m_coinIcon->activeSelf());
  EXPECT_FALSE(AdOn(Up::Parachute)) << "a locked upgrade is never offered for a video";
  EXPECT_FLOAT_EQ(Alpha(Up::Parachute), 0.5f);
  stats().coins(10000);
  menu().Show(true);
  EXPECT_EQ(Price(Up::Parachute), "LOCKED") << "even when affordable";
  // A click on the locked card is still accepted, but it only opens the message: no coins, no
  // level and no video.
  ClickUpgrade(parachute);
  EXPECT_TRUE(msg.IsVisible());
  EXPECT_EQ(msg.m_text->text, "FLY OVER 2000m TO ENABLE PARACHUTE");
  EXPECT_EQ(stats().parachuteLevel(), 1);
  EXPECT_EQ(stats().coins(), 10000);
  EXPECT_FALSE(app.ads().isShowing());
  msg.Hide();

  // Exactly the limit, which already counts as reached.
  stats().MaxFlyDistance(2000.0f);
  menu().Show(true);
  EXPECT_EQ(Price(Up::Parachute), "500");
  EXPECT_FALSE(card.m_txtUnlock->object().activeSelf());
  EXPECT_TRUE(card.m_txtPrice->object().activeSelf());
  EXPECT_TRUE(card.m_coinIcon->activeSelf());
  EXPECT_FLOAT_EQ(Alpha(Up::Parachute), 1.0f);
  ClickUpgrade(parachute);
  EXPECT_FALSE(msg.IsVisible());
  EXPECT_EQ(stats().parachuteLevel(), 2);
  // 10000 less the first price of 500.
  EXPECT_EQ(stats().coins(), 9500);
}

TEST_F(MainMenuTest, TheFirstMenuOfAFreshSaveShowsEveryCardWithWhatItDoesAndItsPrice) {
  game.app.reset();
  std::filesystem::remove_all(game.dir());
  // Launched without Boot, which would turn the upgrade buttons on itself and hide whether a fresh
  // save shows them unasked.
  Application& app = game.Launch();
  ASSERT_TRUE(gm().m_isTutorial) << "the first run still teaches the controls";
  const std::pair<Up, const char*> cards[] = {{Up::Jump, "HIGHER LAUNCH"},
                                              {Up::Rocket, "MORE THRUST AND FUEL"},
                                              {Up::Offline, "MORE COINS WHILE AWAY"},
                                              {Up::Parachute, "GLIDE BEFORE LANDING"}};
  for (const auto& [up, info] : cards) {
    SCOPED_TRACE(info);
    EXPECT_TRUE(View(up).m_button->activeSelf());
    EXPECT_EQ(View(up).m_txtInfo->text, info);
  }
  EXPECT_EQ(Price(Up::Jump), "500");
  EXPECT_EQ(View(Up::Parachute).m_txtUnlock->text, "REACH 2000m");

  // A delivered unlock distance counts at once, before the rider has read it for a run.
  app.SetRemote("parachute_unlock_distance", 300);
  menu().UpdateData(false);
  EXPECT_EQ(View(Up::Parachute).m_txtUnlock->text, "REACH 300m");
  stats().MaxFlyDistance(300.0f);
  menu().UpdateData(false);
  EXPECT_FALSE(View(Up::Parachute).m_txtUnlock->object().activeSelf());
  EXPECT_EQ(Price(Up::Parachute), "500");
}

TEST_F(MainMenuTest, TextsForRecordsAndTheParachuteLock) {
  // The record is rounded to the nearest metre with halves going up: 1234.4 reads 1234m and 0.5
  // reads 1m.
  const std::pair<float, const char*> records[] = {
      {1234.56f, "1235m"}, {1234.4f, "1234m"}, {0.0f, "0m"}, {0.5f, "1m"}, {99999.5f, "100000m"}};
  for (const auto& [distance, text] : records) EXPECT_EQ(WndMainMenu::RecordText(distance), text);
  // The lock message, in contrast, keeps a fraction of the limit and drops only a needless one.
  EXPECT_EQ(WndMainMenu::ParachuteLockedText(2500.5f), "FLY OVER 2500.5m TO ENABLE PARACHUTE");
  EXPECT_EQ(WndMainMenu::UnlockText(300.0f), "REACH 300m");

  Boot();
  stats().MaxFlyDistance(1234.56f);
  stats().coins(321);
  stats().Diamonds(45);
  menu().Show(true);
  EXPECT_EQ(menu().m_txtRecord->text, "1235m");
  EXPECT_EQ(menu().m_txtCoins->text, "321");
  EXPECT_EQ(menu().m_txtDiamonds->text, "45");
}

// By default the shop buttons need level 4, and the hats button needs more than one opened hat,
// whatever the level.
TEST_F(MainMenuTest, SideButtonsFollowLevelsAndHats) {
  Application& app = Boot();
  struct Case {
    int level;
    int hats;
    int remoteShopLevel;  // < 0: default
    bool shop;
    bool hatsButton;
  };
  const Case cases[] = {{3, 1, -1, false, false},
                        {4, 2, -1, true, true},
                        {4, 1, 5, false, false},
                        {6, 3, 5, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    // A remote value stays in force for the rows after it, so the rows that rely on the default
    // must come first.
    if (c.remoteShopLevel >= 0) app.SetRemote("shop_visible_level", c.remoteShopLevel);
    stats().level(c.level);
    stats().HatSkinsOpened(c.hats);
    menu().Show(true);
    // The level rule holds once the shops are open; until then their buttons stay away.
    EXPECT_EQ(menu().m_btnShop->activeSelf(), c.shop && WndShopMenu::IsOpen());
    // The special shop has its own opening rule besides the level, so each button is compared with
    // its own window.
    EXPECT_EQ(menu().m_btnSpecialShop->activeSelf(), c.shop && WndShopNewSkins::IsOpen());
    EXPECT_EQ(menu().m_btnHats->activeSelf(), c.hatsButton);
    // Achievements are on for a player who started fresh; the badge shows a waiting prize.
    EXPECT_EQ(menu().m_btnAchievements->activeSelf(), c.level > 3);
    EXPECT_EQ(menu().m_newAchievementLabel->activeSelf(), WndAchievements::IsHaveUnlocked());
    EXPECT_FALSE(menu().m_newItemBadge->activeSelf());
    // Nothing to announce: the cup and the shop icon rest.
    EXPECT_FLOAT_EQ(menu().m_cup->transform().localScale().x, WndMainMenu::kCupScale);
    EXPECT_FLOAT_EQ(menu().m_shopIcon->transform().localScale().x, WndMainMenu::kShopIconScale);
    EXPECT_EQ(menu().m_shopIcon->picture, "shop_0");
  }
}

TEST_F(MainMenuTest, EachUpgradeReportsDayStageAndLevelInOrder) {
  Application& app = Boot();
  // Three whole days after the fresh start, which the reports must give as day 3.
  app.AdvanceClock(3 * 86400.0);
  stats().level(7);
  stats().MaxFlyDistance(3000.0f);
  // Four purchases at level 4 cost 500 + 3 * 250 = 1250 each, 5000 in all, so coins never decide
  // the outcome.
  stats().coins(100000);
  RecordEvents();
  for (const UpgradeCase& c : kAllUpgrades) {
    SetLevel(c.up, 4);
    // Brings the card and its price up to the level just set, so the click buys the step from 4 to
    // 5.
    menu().UpdateData(false);
    ClickUpgrade(c);
    ASSERT_FALSE(events.empty()) << c.button;
    EXPECT_EQ(events.back().first, c.event);
    EXPECT_EQ(events.back().second, (AnalyticsParams{{"day", 3}, {"stage", 5}, {"level", 7}}))
        << c.button;
    EXPECT_EQ(Level(c.up), 5);
  }
  EXPECT_EQ(events.size(), std::size(kAllUpgrades)) << "one report per upgrade";
}

// The row is scaled by width over height times 1.78, held between 0.85 and 1. Notched sizes use
// fixed values instead: 1170 by 2532 would come to 0.82 and be held at 0.85, yet 0.86 is expected.
TEST_F(MainMenuTest, TheBottomRowFitsTheScreenAndNotchedPhonesLowerTheTopBar) {
  struct Case {
    int width;
    int height;
    float bottomScale;
    float topY;
  };
  const Case cases[] = {
      {540, 960, 1.0f, 0.0f},        // 0.5625 * 1.78 is just over 1
      {1080, 2400, 0.85f, 0.0f},     // 0.45 * 1.78 = 0.80, held at 0.85
      {1080, 2160, 0.89f, 0.0f},     // 0.5 * 1.78
      {1170, 2532, 0.86f, -150.0f},  // notched
      {2532, 1170, 0.86f, -150.0f},  // notched, landscape
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    // The screen size is a launch option too, so every row needs its own Boot.
    game.options.width = c.width;
    game.options.height = c.height;
    Boot();
    game.app->RunFrames(1);
    EXPECT_NEAR(menu().m_bottomMenu->transform().localScale().x, c.bottomScale, 1e-3f);
    EXPECT_FLOAT_EQ(menu().m_topMenu->anchoredPosition().y, c.topY);
    EXPECT_FLOAT_EQ(menu().m_topMenu->anchoredPosition().x, 0.0f);
  }
}

TEST_F(MainMenuTest, ShowingBouncesOnlyAffordableButtonsAndClearResetsTheStore) {
  Application& app = Boot();
  stats().MaxFlyDistance(3000.0f);
  // Enough for any single upgrade at its first price of 500, and the distance above unlocks the
  // parachute, so lack of coins can't explain why it stays still.
  stats().coins(600);
  menu().Show(true);
  EXPECT_TRUE(EffectProc::GetProc(*View(Up::Jump).m_button).HasEffects());
  EXPECT_TRUE(EffectProc::GetProc(*View(Up::Rocket).m_button).HasEffects());
  EXPECT_TRUE(EffectProc::GetProc(*View(Up::Offline).m_button).HasEffects());
  EXPECT_FALSE(EffectProc::GetProc(*View(Up::Parachute).m_button).HasEffects())
      << "the parachute never bounces";
  // The bounces have to end exactly at the resting size, or repeated shows would leave the buttons
  // slightly scaled.
  app.RunFor(1.5);
  for (const UpgradeCase& c : kAllUpgrades) {
    EXPECT_FLOAT_EQ(View(c.up).m_button->transform().localScale().x, 1.0f) << c.button;
  }

  stats().cashLevel(9);
  // Resets the stored progress and refreshes the menu in one go: the texts below are checked
  // without another Show or UpdateData.
  menu().OnClickClear();
  EXPECT_EQ(stats().cashLevel(), 1);
  EXPECT_EQ(stats().coins(), 0);
  EXPECT_EQ(menu().m_txtCoins->text, "0");
  EXPECT_EQ(View(Up::Offline).m_txtLevel->text, "LV 1");
}

}  // namespace
}  // namespace zv
