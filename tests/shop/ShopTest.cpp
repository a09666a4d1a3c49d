// The skins shop in the headless game: buying, selecting and wearing items, the prices from the
// remote settings, the cannot-afford hint, the free diamonds for a video, the shop view and the
// main menu's shop button and badge.
#include "shop/WndShopMenu.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "app/UiAutomation.h"
#include "fx/EffectProc.h"
#include "platform/core/Object.h"
#include "platform/services/AnalyticsValue.h"
#include "platform/services/RewardedVideoSdk.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/SkinChange.h"
#include "progress/Stats.h"
#include "services/ADs.h"
#include "services/Analytics.h"
#include "shop/BuyJetPackButton.h"
#include "support/GameApp.h"
#include "ui/UIProc.h"
#include "ui/WndMainMenu.h"
#include "world/AssetsContainer.h"
#include "world/CameraController.h"
#include "world/MapController.h"

namespace zv {
namespace {

using Kind = WndShopMenu::Kind;
constexpr const char* kShop = "UIProc/WndShopMenu/";

// One row per item kind, so the same steps can run for all three. The member pointer types pick
// the const getters, since Stats has setters under the same names.
struct KindCase {
  Kind kind;
  const char* tab;
  const char* page;
  const char* buyEvent;
  const char* unlockType;
  int (Stats::*selected)() const;
  std::string (Stats::*mask)() const;
  std::vector<JetPacks> WndShopMenu::*list;
};

// The order is relied on: tests that need one kind use index 0 for jetpacks, 1 for characters and
// 2 for bikes.
constexpr KindCase kKinds[] = {
    {Kind::Jetpack, "BtnTabJetpacks", "PageJetpacks", "BUY_SKIN_ROCKET", "rocket",
     &Stats::JetpackSkin, &Stats::JetpackShopMask, &WndShopMenu::m_bntJetPacks},
    {Kind::Character, "BtnTabCharacters", "PageCharacters", "BUY_SKIN", "skin", &Stats::CharSkin,
     &Stats::CharShopMask, &WndShopMenu::m_bntCharSkins},
    {Kind::Bike, "BtnTabBikes", "PageBikes", "BUY_SKIN_BIKE", "bike", &Stats::BikeSkin,
     &Stats::BikeShopMask, &WndShopMenu::m_bntBikeSkins},
};

class ShopTest : public ::testing::Test {
 protected:
  // The observer captures this fixture, so it is removed before the fixture goes away.
  void TearDown() override { Analytics::SetTestObserver({}); }

  /// A fresh store, a player past the shop's level, the shop open.
  Application& Boot(bool open = true) {
    // The running game is shut down before its directory is deleted, and the new one starts on an
    // empty one. Loops over the kinds call this once per pass, so no purchase carries over.
    game.app.reset();
    std::filesystem::remove_all(game.dir());
    Application& app = game.Launch();
    stats().level(5);
    Analytics::SetTestObserver([this](const std::string& name, const AnalyticsParams& params) {
      // The prefix covers BUY_SKIN, BUY_SKIN_ROCKET and BUY_SKIN_BIKE. Other events are dropped,
      // so the tests can check the exact size of the list.
      if (name.starts_with("BUY_SKIN") || name == "SHOP_OPEN" || name == "REWARDED_OK") {
        events.emplace_back(name, params);
      }
    });
    // The observer is set first, so SHOP_OPEN becomes the first recorded event. Tests that set
    // remote values first pass false and open the shop themselves.
    if (open) UIProc::Instance()->OnClickOpenStore(true);
    return app;
  }

  Stats& stats() { return Stats::Instance(); }
  WndShopMenu& shop() { return *UIProc::Instance()->m_wndShop; }
  BuyJetPackButton& Item(const KindCase& k, int i) {
    return *(shop().*k.list)[static_cast<std::size_t>(i)].JetPackButton;
  }
  int ListPrice(const KindCase& k, int i) {
    return (shop().*k.list)[static_cast<std::size_t>(i)].price;
  }

  bool TryClick(const std::string& path, std::string& error) {
    return UiAutomation::Click(game.app->scene(), path, error);
  }
  void Click(const std::string& path) {
    std::string error;
    ASSERT_TRUE(TryClick(path, error)) << error;
  }
  void TapItem(const KindCase& k, int i) {
    // The tab comes first so that the item's page is the one on show when the item is tapped.
    Click(std::string(kShop) + "ItemPanel/" + k.tab);
    Click(std::string(kShop) + "ItemPanel/" + k.page + "/Content/BtnItem" + std::to_string(i));
  }

  /// Whether the rider wears item i of that kind.
  bool Worn(const KindCase& k, int i) {
    const SkinChange& rig = *SkinChange::Instance;
    const auto at = static_cast<std::size_t>(i);
    switch (k.kind) {
      case Kind::Jetpack:
        // The jetpack is an object held by the rig and may be absent, so it is tested first and
        // then told apart by its prefab's name. Character and bike models sit in lists by index,
        // and the active one is worn.
        return rig.m_flyJetpack &&
               rig.m_flyJetpack->name() == AssetsContainer::Instance->m_jetpackPrefabs[at]->name;
      case Kind::Character:
        return rig.m_charFlySkin[at]->activeSelf();
      case Kind::Bike:
        break;
    }
    return rig.m_bikeSkin[at]->activeSelf();
  }

  std::vector<nlohmann::json> DeviceEvents(const std::string& name) {
    std::vector<nlohmann::json> out;
    for (const nlohmann::json& line : game.Lines("device-analytics.jsonl")) {
      // The default covers lines without an event field. Only the params are kept, a list of
      // entries whose order the tests rely on.
      if (line.value("event", "") == name) out.push_back(line["params"]);
    }
    return out;
  }

  std::vector<std::pair<std::string, AnalyticsParams>> events;
  test::GameApp game;
};

TEST_F(ShopTest, AnAffordableLockedItemIsBoughtStoredWornAndReported) {
  for (const KindCase& k : kKinds) {
    SCOPED_TRACE(k.page);
    Application& app = Boot();
    const int price = ListPrice(k, 1);
    ASSERT_GT(price, 0);
    stats().Diamonds(price);  // exactly enough
    shop().UpdateData();
    ASSERT_FALSE(Item(k, 1).m_isOpened);
    EXPECT_EQ(Item(k, 1).m_txtPrice->text, std::to_string(price));

    TapItem(k, 1);
    app.RunFrames(1);
    EXPECT_EQ(stats().Diamonds(), 0);
    // The mask has one character per item, 1 for owned. A fresh store holds just 1, item 0; buying
    // item 1 writes it out to the full three items.
    EXPECT_EQ((stats().*k.mask)(), "110");
    EXPECT_EQ((stats().*k.selected)(), 1);
    EXPECT_TRUE(Worn(k, 1));
    EXPECT_FALSE(Worn(k, 0));
    EXPECT_TRUE(Item(k, 1).m_isOpened);
    EXPECT_TRUE(Item(k, 1).m_isButtonSelected);
    EXPECT_FALSE(Item(k, 0).m_isButtonSelected);
    EXPECT_TRUE(Item(k, 1).m_unlockedBack->activeSelf());
    EXPECT_FALSE(Item(k, 1).m_lockIcon->activeSelf());
    EXPECT_FALSE(Item(k, 1).m_priceObj->activeSelf());
    EXPECT_EQ(shop().m_txtDiamonds->text, "× 0");
    EXPECT_EQ(UIProc::Instance()->m_mainMenu->m_txtDiamonds->text, "0")
        << "the menu's numbers follow";

    // Event 0 is the SHOP_OPEN from Boot, event 1 the purchase. The device report carries the same
    // facts in fixed order: kind, level and item number.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].first, k.buyEvent);
    EXPECT_EQ(events[1].second, (AnalyticsParams{{"level", 5}, {"skin_num", 1}}));
    const auto unlocks = DeviceEvents("skin_unlock");
    ASSERT_EQ(unlocks.size(), 1u);
    EXPECT_EQ(unlocks[0][0]["value"], k.unlockType);
    EXPECT_EQ(unlocks[0][1]["value"], 5);
    EXPECT_EQ(unlocks[0][2]["value"], 1);
    // The list belongs to the fixture and survives the next Boot, so it is emptied for the next
    // kind.
    events.clear();
  }
}

TEST_F(ShopTest, AnOwnedItemIsSelectedForNothingAndAShortBalanceOnlyPulsesTheFreeButton) {
  for (const KindCase& k : kKinds) {
    SCOPED_TRACE(k.page);
    Application& app = Boot();
    // One diamond short is the closest balance that must be refused, the counterpart to paying
    // with the exact price.
    stats().Diamonds(ListPrice(k, 2) - 1);
    shop().UpdateData();
    Object& free = *shop().m_bthFree;
    EXPECT_FLOAT_EQ(free.transform().localScale().x, WndShopMenu::kFreeButtonScale);

    TapItem(k, 2);
    EXPECT_EQ(stats().Diamonds(), ListPrice(k, 2) - 1) << "nothing taken";
    EXPECT_EQ((stats().*k.mask)(), "1");
    EXPECT_EQ((stats().*k.selected)(), 0);
    EXPECT_TRUE(Worn(k, 0));
    EXPECT_EQ(EffectProc::GetProc(free).effects().size(), 3u) << "the hint: 1.3 -> 1.8 -> 1 -> 1.3";
    app.RunFor(0.5);
    EXPECT_FALSE(EffectProc::GetProc(free).HasEffects());
    EXPECT_NEAR(free.transform().localScale().x, WndShopMenu::kFreeButtonScale, 1e-4f);

    // Owned items cost nothing, even with nothing in the purse.
    stats().Diamonds(0);
    // All three masks are filled so that the item is owned whichever kind this pass tests.
    stats().JetpackShopMask("111");
    stats().CharShopMask("111");
    stats().BikeShopMask("111");
    TapItem(k, 2);
    app.RunFrames(1);
    EXPECT_EQ(stats().Diamonds(), 0);
    EXPECT_EQ((stats().*k.selected)(), 2);
    EXPECT_TRUE(Worn(k, 2));
    EXPECT_TRUE(Item(k, 2).m_buttonFrame->object().activeSelf());
    EXPECT_FALSE(Item(k, 0).m_buttonFrame->object().activeSelf());
    EXPECT_TRUE(events.size() == 1u && events[0].first == "SHOP_OPEN") << "no purchase reported";
    EXPECT_TRUE(DeviceEvents("skin_unlock").empty());
    events.clear();
  }
}

TEST_F(ShopTest, RemotePricesReplaceTheListPricesOnTheButtonsAndAtTheTill) {
  Application& app = Boot(false);
  struct Case {
    const KindCase& k;
    // Keys count items from 1 and the lists from 0, so jewels_rocket_2 sets the price of item 1.
    const char* key;
    int price;
  } cases[] = {
      {kKinds[0], "jewels_rocket_2", 7},
      {kKinds[1], "jewels_\u0441har_2", 8},  // spelled with the Cyrillic letter
      {kKinds[2], "jewels_bike_3", 0},
  };
  for (const Case& c : cases) app.SetRemote(c.key, c.price);
  app.SetRemote("jewels_char_3", 1);      // the Latin spelling is not the key
  app.SetRemote("jewels_rocket_3", -40);  // a negative price keeps the list's
  // The remote values are in place before the shop opens, so the buttons are checked on their
  // first showing.
  UIProc::Instance()->OnClickOpenStore(true);

  EXPECT_EQ(Item(kKinds[0], 1).m_price, 7);
  EXPECT_EQ(Item(kKinds[0], 1).m_txtPrice->text, "7");
  EXPECT_EQ(Item(kKinds[1], 1).m_price, 8);
  EXPECT_EQ(Item(kKinds[1], 2).m_price, ListPrice(kKinds[1], 2));
  EXPECT_EQ(Item(kKinds[0], 2).m_price, ListPrice(kKinds[0], 2));
  BuyJetPackButton& free = Item(kKinds[2], 2);
  EXPECT_EQ(free.m_price, 0);
  // A price of 0 is shown by an empty text and a hidden diamond, while the object around them
  // stays active.
  EXPECT_EQ(free.m_txtPrice->text, "");
  EXPECT_FALSE(free.m_diamondIcon->activeSelf());
  EXPECT_TRUE(free.m_priceObj->activeSelf());

  stats().Diamonds(8);
  // The balance of 8 equals the remote price, so it drops to 0; the bike that follows costs 0 and
  // can still be had with an empty purse.
  TapItem(kKinds[1], 1);
  EXPECT_EQ(stats().Diamonds(), 0) << "the remote price is taken";
  TapItem(kKinds[2], 2);
  EXPECT_EQ(stats().BikeShopMask(), "101") << "a free item is had with one tap";
  EXPECT_EQ(stats().BikeSkin(), 2);
}

TEST_F(ShopTest, JetpacksAndTheBadgeGoByTheListPriceWhileATapGoesByTheRemoteOne) {
  Application& app = Boot(false);
  const int listPrice = ListPrice(kKinds[0], 1);
  // The balance lies at the edge of the two prices: it equals the list price and is 100 below the
  // remote one. Anything that answers yes goes by the list, anything that refuses by the remote
  // price.
  app.SetRemote("jewels_rocket_2", listPrice + 100);
  stats().Diamonds(listPrice);
  UIProc::Instance()->OnClickOpenStore(true);
  EXPECT_TRUE(WndShopMenu::IsHaveUnlocked());
  EXPECT_EQ(EffectProc::GetProc(Item(kKinds[0], 1).object()).effects().size(), 3u)
      << "pause, up, down";
  EXPECT_FALSE(EffectProc::GetProc(Item(kKinds[0], 2).object()).HasEffects())
      << "too dear to pulse";
  EXPECT_FALSE(EffectProc::GetProc(Item(kKinds[1], 1).object()).HasEffects())
      << "only jetpacks pulse";
  TapItem(kKinds[0], 1);
  EXPECT_EQ(stats().Diamonds(), listPrice);
  EXPECT_EQ(stats().JetpackShopMask(), "1");
  EXPECT_TRUE(EffectProc::GetProc(*shop().m_bthFree).HasEffects()) << "the hint plays";
}

TEST_F(ShopTest, ShowingSwitchesToTheShopViewAndTheBackButtonRestoresTheRunView) {
  Application& app = Boot(false);
  UIProc& ui = *UIProc::Instance();
  MapController& map = *MapController::Instance;
  ui.m_mainMenu->Show(true);
  Click("UIProc/WndMainMenu/BtnShop");
  EXPECT_TRUE(shop().IsVisible());
  EXPECT_FALSE(ui.m_mainMenu->IsVisible());
  EXPECT_TRUE(CameraController::Instance->orthographic());
  EXPECT_EQ(ui.object().GetComponent<Canvas>()->renderMode, Canvas::RenderMode::ScreenSpaceCamera);
  EXPECT_FALSE(map.m_levelPrefabs[0]->activeSelf()) << "the start tile is hidden";
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events[0].first, "SHOP_OPEN");
  EXPECT_TRUE(events[0].second.empty());
  EXPECT_EQ(EffectProc::GetProc(shop().m_btnTab3->object()).effects().size(), 3u)
      << "the tabs pop in";
  // The pop-in gets time to finish, so the tab is measured at rest and not in mid-scale.
  app.RunFor(1.5);
  EXPECT_FLOAT_EQ(shop().m_btnTab3->transform().localScale().x, 1.0f);

  // Earlier steps may have reset the map as well, so the back button is judged by the difference:
  // exactly one more.
  const int resets = map.resets();
  Click(std::string(kShop) + "Header/BtnBack");
  EXPECT_FALSE(shop().IsVisible());
  EXPECT_TRUE(ui.m_mainMenu->IsVisible());
  EXPECT_FALSE(CameraController::Instance->orthographic());
  EXPECT_EQ(ui.object().GetComponent<Canvas>()->renderMode, Canvas::RenderMode::ScreenSpaceOverlay);
  EXPECT_EQ(map.resets(), resets + 1);
  EXPECT_TRUE(map.m_levelPrefabs[0]->activeSelf());
  EXPECT_EQ(map.m_index, 0);
}

TEST_F(ShopTest, TheFreeDiamondsArePaidOnceForAWatchedVideoAndNeverForAClosedOne) {
  Application& app = Boot(false);
  app.SetRemote("jewels_per_rewarded", 70);
  UIProc::Instance()->OnClickOpenStore(true);
  EXPECT_EQ(shop().m_txtFreeDiamonds->text, "+70");
  // The game is run past this delay so that a rewarded video is ready before the button is tapped.
  app.RunFor(WndMainMenu::kAdOfferAfterSeconds);
  ASSERT_TRUE(ADs::HasRewardedVideo());
  stats().Diamonds(5);

  Click(std::string(kShop) + "BtnFreeDiamonds");
  app.RunFrames(1);
  // Close ends the video early and Finish plays it to the end. Only the second pays: 5 stays 5,
  // then 5 + 70 gives 75.
  ASSERT_TRUE(app.ads().Close());
  app.RunFrames(1);
  EXPECT_EQ(stats().Diamonds(), 5) << "closed early: nothing";

  app.RunFor(3.0);  // the next video loads
  Click(std::string(kShop) + "BtnFreeDiamonds");
  app.RunFrames(1);
  ASSERT_TRUE(app.ads().Finish());
  app.RunFor(1.0);
  EXPECT_EQ(stats().Diamonds(), 75);
  EXPECT_EQ(shop().m_txtDiamonds->text, "× 75");
  EXPECT_EQ(UIProc::Instance()->m_mainMenu->m_txtDiamonds->text, "75");
  std::vector<AnalyticsParams> rewarded;
  for (const auto& [name, params] : events) {
    if (name == "REWARDED_OK") rewarded.push_back(params);
  }
  ASSERT_EQ(rewarded.size(), 1u);
  EXPECT_EQ(rewarded[0], (AnalyticsParams{{"placement", "jewels"}, {"level", 5}}));
  // Two videos were started, yet just the finished one is reported as watched, here and in
  // REWARDED_OK.
  const auto watched = DeviceEvents("video_ads_watch");
  ASSERT_EQ(watched.size(), 1u);
  EXPECT_EQ(watched[0][0]["value"], "rewarded");
  EXPECT_EQ(watched[0][1]["value"], "jewels");
}

TEST_F(ShopTest, OnlyTheSelectedModelSpinsAndAnotherSelectionStopsIt) {
  Application& app = Boot();
  const KindCase& chars = kKinds[1];
  stats().CharShopMask("111");
  Click(std::string(kShop) + "ItemPanel/" + chars.tab);
  app.RunFrames(30);
  const auto turned = [&](int i) {
    const glm::quat q = Item(chars, i).m_itemRoot->transform().localRotation();
    // glm::angle gives the size of the turn without its axis, so 30 frames at one degree each read
    // as 30.
    return glm::degrees(glm::angle(q));
  };
  EXPECT_NEAR(turned(0), 30.0f, 0.5f) << "one degree a frame";
  EXPECT_NEAR(turned(1), 0.0f, 1e-3f);
  ASSERT_TRUE(Item(chars, 0).m_item) << "the model stands on its card";
  EXPECT_EQ(Item(chars, 0).m_item->parent(), Item(chars, 0).m_itemRoot.get());
  TapItem(chars, 1);
  // Item 0 returns to 0 instead of stopping at about 30, and item 1 starts counting from its own
  // zero: 10 frames, 10 degrees.
  app.RunFrames(10);
  EXPECT_NEAR(turned(0), 0.0f, 1e-3f) << "reset";
  EXPECT_NEAR(turned(1), 10.0f, 0.5f);
}

TEST_F(ShopTest, TheMenuOffersTheShopAndBadgesItWhileSomethingIsAffordable) {
  Boot(false);
  WndMainMenu& menu = *UIProc::Instance()->m_mainMenu;
  ASSERT_TRUE(WndShopMenu::IsOpen());
  struct Case {
    int level;
    int diamonds;
    const char* jetpacks;
    bool shopButton;
    // The badge ignores the level: with 1000 diamonds at level 3 it is on while the button is
    // hidden. In the last row all jetpacks are owned, so characters or bikes must keep it lit.
    bool badge;
  } cases[] = {
      {3, 1000, "1", false, true},  // too early for the button
      {4, 0, "1", true, false},
      {4, 149, "1", true, false},  // every locked item costs 150 or more
      {4, 150, "1", true, true},
      {4, 100000, "111", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.level) + " / " + std::to_string(c.diamonds) + " / " + c.jetpacks);
    stats().level(c.level);
    stats().Diamonds(c.diamonds);
    stats().JetpackShopMask(c.jetpacks);
    menu.Show(true);
    EXPECT_EQ(menu.m_btnShop->activeSelf(), c.shopButton);
    EXPECT_EQ(WndShopMenu::IsHaveUnlocked(), c.badge);
    EXPECT_EQ(menu.m_newItemBadge->activeSelf(), c.badge);
  }
  // The jetpacks are still all owned from the last row, so with these two masks nothing is left to
  // buy.
  stats().CharShopMask("111");
  stats().BikeShopMask("111");
  EXPECT_FALSE(WndShopMenu::IsHaveUnlocked()) << "everything owned";
}

TEST_F(ShopTest, TheCountsReloadTheStore) {
  Boot(false);
  stats().JetpackShopMask("101");
  stats().CharShopMask("");
  // Only the character 1 counts as owned, so this gives 2.
  stats().BikeShopMask("1x1");
  EXPECT_EQ(shop().JetpacksUnlockedAmount(), 2);
  EXPECT_EQ(shop().CharactersUnlockedAmount(), 0);
  EXPECT_EQ(shop().BikesUnlockedAmount(), 2);
  // The argument is an item index: the x at position 1 becomes 1, and the two characters around it
  // stay.
  shop().SetShopBikeMask(1);
  EXPECT_EQ(stats().BikeShopMask(), "111");
}

}  // namespace
}  // namespace zv
