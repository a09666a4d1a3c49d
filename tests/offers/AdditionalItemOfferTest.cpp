// The additional item offer in the headless game: the item-type processors' masks and queue, the
// eligibility rules and the turn of the kinds, and the offer after the result screen's plain
// payout, unlocked for a watched video or closed, on the way to the next run.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/UiAutomation.h"
#include "flow/Game.h"
#include "offers/ItemsProcessor.h"
#include "offers/WndAdditionalItemOffer.h"
#include "platform/core/Object.h"
#include "platform/core/Platform.h"
#include "platform/core/Random.h"
#include "platform/services/RewardedVideoSdk.h"
#include "platform/store/PrefStore.h"
#include "platform/ui/Canvas.h"
#include "player/SkinChange.h"
#include "progress/Stats.h"
#include "services/ADs.h"
#include "services/Analytics.h"
#include "support/GameApp.h"
#include "support/LogCapture.h"
#include "ui/UIProc.h"
#include "ui/WndGameOver.h"
#include "ui/WndMainMenu.h"
#include "world/AssetsContainer.h"
#include "world/CameraController.h"

namespace zv {
namespace {

using AdditionalOffer::ItemsProcessor;
using AdditionalOffer::ItemType;

// One row per item kind, so the same checks run on each of them. `name` is also the prefix of that
// kind's saved queue parameters, such as "Bike_showed_times", so it has to match TypeName().
struct KindCase {
  ItemType type;
  const char* name;
  glm::vec3 offset;
  glm::vec3 rotation;
  // The getter and the setter of a mask share one name in Stats; the declared type of each pointer
  // picks the overload.
  std::string (Stats::*mask)() const;
  void (Stats::*setMask)(const std::string&);
  int (Stats::*selected)() const;
};

// The video test reads the bike row as kKinds[2], so a new row belongs at the end.
const KindCase kKinds[] = {
    {ItemType::Jetpack,
     "Jetpack",
     {0, 100, 0},
     {-30, 0, 0},
     &Stats::JetpackShopMask,
     &Stats::JetpackShopMask,
     &Stats::JetpackSkin},
    {ItemType::Skin,
     "Skin",
     {0, 0, 0},
     {0, 0, 0},
     &Stats::CharShopMask,
     &Stats::CharShopMask,
     &Stats::CharSkin},
    {ItemType::Bike,
     "Bike",
     {0, 50, 0},
     {-30, 0, 0},
     &Stats::BikeShopMask,
     &Stats::BikeShopMask,
     &Stats::BikeSkin},
};

// Launches a game for each test and drives it frame by frame through its real windows, while
// `rewarded` collects the REWARDED_OK events that a test causes.
class AdditionalItemOfferTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app = &game.Launch();
    // Level 6 is the lowest at which CanUnlock() agrees, so tests that don't care about the level
    // get their offer.
    stats().level(6);
    Analytics::SetTestObserver([this](const std::string& name, const AnalyticsParams& params) {
      if (name == "REWARDED_OK") rewarded.push_back(params);
    });
  }
  // The observer's lambda holds this fixture's pointer, so it has to be gone before the fixture is
  // destroyed.
  void TearDown() override { Analytics::SetTestObserver({}); }

  Stats& stats() { return Stats::Instance(); }
  UIProc& ui() { return *UIProc::Instance(); }
  WndAdditionalItemOffer& offer() {
    return static_cast<WndAdditionalItemOffer&>(*ui().m_wndAdditionalItemOffer);
  }
  // A failed ASSERT leaves just this helper and not the calling test, so later checks in the test
  // still run and may fail as a consequence.
  void Click(const std::string& path) {
    std::string error;
    ASSERT_TRUE(UiAutomation::Click(app->scene(), path, error)) << error;
  }
  // Runs up to 600 frames until a rewarded video is ready. CanUnlock() refuses without one, so
  // tests call this before they expect an offer.
  void VideoReady() {
    for (int i = 0; i < 600 && !ADs::HasRewardedVideo(); ++i) app->RunFrame();
    ASSERT_TRUE(ADs::HasRewardedVideo());
  }
  void OwnEverything() {
    for (const KindCase& k : kKinds) (stats().*k.setMask)("111");
  }
  /// A run's result screen, its buttons popped in, and the plain payout taken.
  void TakePlainPayout() {
    ui().ShowGameOver(40, false);
    app->RunFor(2.0);
    Click("UIProc/WndGameOver/BtnGet");
    app->RunFrames(1);
  }
  /// Whether the rider wears item `i` of kind `k`.
  bool Worn(const KindCase& k, int i) {
    const SkinChange& rig = *SkinChange::Instance;
    const auto at = static_cast<std::size_t>(i);
    switch (k.type) {
      case ItemType::Jetpack:
        return rig.m_flyJetpack &&
               rig.m_flyJetpack->name() == AssetsContainer::Instance->m_jetpackPrefabs[at]->name;
      case ItemType::Skin:
        return rig.m_charFlySkin[at]->activeSelf();
      case ItemType::Bike:
        // The bike is answered by the return after the switch, which also gives the function a
        // result on its last path.
        break;
    }
    return rig.m_bikeSkin[at]->activeSelf();
  }

  test::GameApp game;
  // Points at the application that game.Launch() returns; null until SetUp has run.
  Application* app = nullptr;
  std::vector<AnalyticsParams> rewarded;
};

// Checks the mask helpers on plain values first and then HasLocked() on the saved mask, for all
// rows of kKinds.
TEST_F(AdditionalItemOfferTest, EachKindHasItsProcessorMasksAndPose) {
  for (const KindCase& k : kKinds) {
    SCOPED_TRACE(k.name);
    const std::unique_ptr<ItemsProcessor> p = ItemsProcessor::GenerateProcessor(k.type);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Type(), k.type);
    EXPECT_EQ(p->TypeName(), k.name);
    EXPECT_EQ(p->Offset(), k.offset);
    EXPECT_EQ(p->RotationOffset(), k.rotation);
    EXPECT_TRUE(p->IgnoreFirst());
    // The three-character masks throughout these tests rest on this count of three items per kind.
    ASSERT_EQ(p->Prefabs().size(), 3u);

    // Missing positions are locked; any character but "1" is not owned.
    EXPECT_EQ(p->GetMaskRaw("1"), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(p->GetMaskRaw(""), (std::vector<bool>{false, false, false}));
    // Position 1 holds 'x' and so is not owned, position 2 holds '1' and is, and the fourth
    // character lies beyond the three items and is dropped.
    EXPECT_EQ(p->GetMaskRaw("0x11"), (std::vector<bool>{false, false, true}));
    // Writing marks the item in the caller's array, and item 0 always reads owned.
    std::vector<bool> mask{false, false, false};
    // The text and the array differ on purpose: marking item 2 turns the array into false, false,
    // true, while the text starts with "1" although element 0 is still false.
    EXPECT_EQ(p->ToMaskRaw(2, mask), "101");
    EXPECT_EQ(mask, (std::vector<bool>{false, false, true}));
    std::vector<bool> none;
    // With an empty array there is no element 0 to mark, and the result is an empty text instead
    // of "1".
    EXPECT_EQ(p->ToMaskRaw(0, none), "");
    EXPECT_EQ(ItemsProcessor::GetLockedIndicesRaw({true, false, true, false}),
              (std::vector<int>{1, 3}));

    (stats().*k.setMask)("1");
    EXPECT_TRUE(p->HasLocked());
    (stats().*k.setMask)("111");
    EXPECT_FALSE(p->HasLocked());
  }
  test::LogCapture log;
  // 7 is no listed kind: the generator answers with null and logs exactly one error.
  EXPECT_FALSE(ItemsProcessor::GenerateProcessor(static_cast<ItemType>(7)));
  ASSERT_EQ(log.Lines("error").size(), 1u);
  EXPECT_NE(log.Lines("error")[0].find(
                "Processor for this Items Type do not exists. Please, create new class for it "
                "and add to this generator."),
            std::string::npos);
}

// Works through the queue's saved state: `_showed` is the mask of items already presented in this
// round, `_showed_last` the item offered last and `_showed_times` how often it was offered.
// Example: with "1" owned, times 2 and last 2, item 2 is marked, giving "101", so item 1 is drawn
// and times returns to 1. If that leaves nothing to draw, the round restarts from the owned mask,
// as when "101" is stored and last is 1.
TEST_F(AdditionalItemOfferTest, TheQueuePresentsEachLockedItemTwiceThenDrawsOneNotYetPresented) {
  struct Case {
    const char* what;
    const char* owned;
    const char* showedBefore;  // null: never written
    int times;
    int last;
    // The draw is random, so a case lists all items it may give; a single entry means that the
    // outcome is forced.
    std::set<int> choices;
    int timesAfter;
    const char* showedAfter;  // null: still never written
  } cases[] = {
      {"first offer: any locked item", "1", nullptr, 0, 0, {1, 2}, 1, nullptr},
      {"first offer skips owned items", "101", nullptr, 0, 0, {1}, 1, nullptr},
      {"second offer: the same item, masks untouched", "1", nullptr, 1, 2, {2}, 2, nullptr},
      {"third offer: the last is marked presented", "1", nullptr, 2, 2, {1}, 1, "101"},
      {"all presented: the round restarts from the owned", "1", "101", 2, 1, {1, 2}, 1, "1"},
      {"an owned item is never drawn again", "110", nullptr, 2, 2, {2}, 1, "110"},
      {"an item bought meanwhile is not presented again", "110", "101", 1, 1, {2}, 1, "110"},
  };
  for (const KindCase& k : kKinds) {
    for (const Case& c : cases) {
      // Several seeds make it unlikely that a wrong draw passes by landing on an allowed item by
      // chance.
      for (const std::uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(std::string(k.name) + ": " + c.what + ", seed " + std::to_string(seed));
        const std::string name = k.name;
        // The key is removed, not emptied, because the cases tell a mask that was never written
        // from a written one, and the previous case may have left one behind.
        Platform::Prefs().DeleteKey(name + "_showed");
        if (c.showedBefore) stats().SetParam(name + "_showed", std::string(c.showedBefore));
        stats().SetParam(name + "_showed_times", c.times);
        stats().SetParam(name + "_showed_last", c.last);
        (stats().*k.setMask)(c.owned);
        Random::Seed(seed);
        const std::unique_ptr<ItemsProcessor> p = ItemsProcessor::GenerateProcessor(k.type);
        const Template* shown = p->GetNext();
        const int chosen = p->SelectedSkinIndex();
        EXPECT_TRUE(c.choices.contains(chosen)) << chosen;
        // Compares addresses: GetNext() must hand out the very prefab at the chosen index, not an
        // equal one.
        EXPECT_EQ(shown, &*p->Prefabs()[static_cast<std::size_t>(chosen)]);
        // The default of -1 is no valid count or index, so a parameter that was not written fails
        // the check.
        EXPECT_EQ(stats().GetParamInt(name + "_showed_times", -1), c.timesAfter);
        EXPECT_EQ(stats().GetParamInt(name + "_showed_last", -1), chosen);
        EXPECT_EQ(stats().HasParam(name + "_showed"), c.showedAfter != nullptr);
        if (c.showedAfter) {
          EXPECT_EQ(stats().GetParamStr(name + "_showed", ""), c.showedAfter);
        }
        EXPECT_EQ((stats().*k.mask)(), c.owned) << "choosing never changes what is owned";
      }
    }
  }
}

// Follows one unlock through everything it writes: the owned mask, the presented mask, the offer
// count and the selected skin, then the rider's look and the next draw.
TEST_F(AdditionalItemOfferTest, UnlockingGrantsWearsAndMovesTheQueueOn) {
  for (const KindCase& k : kKinds) {
    SCOPED_TRACE(k.name);
    const std::string name = k.name;
    (stats().*k.setMask)("0");  // index 0 is written owned whatever it read
    // One earlier offer of item 2 makes GetNext() repeat it, which takes chance out of the test.
    stats().SetParam(name + "_showed_times", 1);
    stats().SetParam(name + "_showed_last", 2);
    const std::unique_ptr<ItemsProcessor> p = ItemsProcessor::GenerateProcessor(k.type);
    p->GetNext();
    ASSERT_EQ(p->SelectedSkinIndex(), 2);
    p->UnlockCurrent();
    EXPECT_EQ((stats().*k.mask)(), "101");
    EXPECT_EQ(stats().GetParamStr(name + "_showed", ""), "101");
    // The count jumps to its limit, so the next GetNext() moves on instead of offering the item
    // just granted a second time.
    EXPECT_EQ(stats().GetParamInt(name + "_showed_times", -1), ItemsProcessor::kSkinShowAmount);
    EXPECT_EQ((stats().*k.selected)(), 2);
    app->RunFrames(1);
    EXPECT_TRUE(Worn(k, 2));
    p->GetNext();
    EXPECT_EQ(p->SelectedSkinIndex(), 1) << "the next offer draws the one left";
  }
}

// Each case changes one condition around a passing state. The check without a video must come
// before VideoReady(), since the later cases need the video to stay ready.
TEST_F(AdditionalItemOfferTest, CanUnlockNeedsLevelSixTheTimerOutAVideoAndALockedItem) {
  constexpr const char* kTimer = WndAdditionalItemOffer::kTimerName;
  EXPECT_FALSE(ADs::HasRewardedVideo());
  EXPECT_FALSE(offer().CanUnlock()) << "no video ready yet";
  VideoReady();
  struct Case {
    const char* what;
    int level;
    int timerSeconds;  // 0: never set
    double clock;      // seconds the trusted clock moves on after the timer is set
    bool allOwned;
    bool expected;
  } cases[] = {
      {"level 5", 5, 0, 0.0, false, false},        {"level 6", 6, 0, 0.0, false, true},
      {"0.1 s left", 6, 1, 0.9, false, false},     {"timer run out", 6, 1, 1.0, false, true},
      {"nothing locked", 20, 0, 0.0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    stats().level(c.level);
    // Removes the timer that an earlier case saved, so that zero seconds really means no timer.
    Platform::Prefs().DeleteKey("n_timer_" + std::string(kTimer));
    if (c.timerSeconds > 0) {
      stats().SetTimer(kTimer, c.timerSeconds);
      // The clock moves after the timer is set: 1 s less 0.9 s leaves 0.1 s and a refusal, while 1
      // s less 1.0 s leaves nothing and the offer is allowed.
      app->AdvanceClock(c.clock);
    }
    for (const KindCase& k : kKinds) (stats().*k.setMask)(c.allOwned ? "111" : "1");
    const ItemType before = offer().m_itemsType;
    EXPECT_EQ(offer().CanUnlock(), c.expected);
    if (c.allOwned) {
      EXPECT_EQ(offer().m_itemsType, before) << "a full turn and back";
    }
  }
}

// CanUnlock() is more than a question: each successful call moves m_itemsType on to the next kind
// with a locked item, in the order jetpack, skin, bike. With all characters owned, the turn goes
// from jetpack straight to bike.
TEST_F(AdditionalItemOfferTest, TheKindsTakeTurnsAmongThoseWithLockedItems) {
  VideoReady();
  struct Case {
    const char* jetpacks;
    const char* characters;
    const char* bikes;
    std::vector<ItemType> turns;
  } cases[] = {
      {"1", "1", "1", {ItemType::Skin, ItemType::Bike, ItemType::Jetpack, ItemType::Skin}},
      {"111", "111", "1", {ItemType::Bike, ItemType::Bike, ItemType::Bike}},
      {"1", "111", "1", {ItemType::Bike, ItemType::Jetpack, ItemType::Bike}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.jetpacks) + " " + c.characters + " " + c.bikes);
    stats().JetpackShopMask(c.jetpacks);
    stats().CharShopMask(c.characters);
    stats().BikeShopMask(c.bikes);
    // The turn is kept in the window between cases, so each case sets its own starting point.
    offer().m_itemsType = ItemType::Jetpack;
    for (const ItemType expected : c.turns) {
      ASSERT_TRUE(offer().CanUnlock());
      EXPECT_EQ(offer().m_itemsType, expected);
      ASSERT_TRUE(offer().Processor());
      EXPECT_EQ(offer().Processor()->Type(), expected);
    }
  }
}

TEST_F(AdditionalItemOfferTest, ThePlainPayoutShowsTheOfferWhichClosesIntoTheNextRun) {
  VideoReady();
  // Set before the payout, because showing the offer starts the timer with this value.
  app->SetRemote(WndAdditionalItemOffer::kTimerKey, 120);
  stats().coins(0);
  TakePlainPayout();
  EXPECT_EQ(stats().coins(), 80);
  ASSERT_TRUE(offer().IsVisible());
  EXPECT_FALSE(ui().m_wndGameOver->IsVisible());
  EXPECT_EQ(offer().m_itemsType, ItemType::Skin);
  EXPECT_NEAR(stats().GetTimer(WndAdditionalItemOffer::kTimerName), 120.0f, 1.0f);
  EXPECT_EQ(ui().object().GetComponent<Canvas>()->renderMode,
            Canvas::RenderMode::ScreenSpaceCamera);

  // A locked character stands on the pedestal at the offer's pose.
  ASSERT_TRUE(offer().m_item);
  // Item 0 is owned, so the random draw can give either 1 or 2; the saved index tells which prefab
  // to expect below.
  const int shown = stats().GetParamInt("Skin_showed_last", -1);
  EXPECT_TRUE(shown == 1 || shown == 2) << shown;
  EXPECT_EQ(offer().m_item->name(),
            AssetsContainer::Instance->m_charSkins[static_cast<std::size_t>(shown)]->name);
  EXPECT_EQ(offer().m_item->parent(), offer().m_itemRoot.get());
  // The skin processor adds no offset or rotation of its own, so this is the offer's base pose.
  EXPECT_EQ(offer().m_item->transform().localPosition(), glm::vec3(0.0f, -100.0f, 0.0f));
  EXPECT_EQ(offer().m_item->transform().localScale(), glm::vec3(85.0f));
  EXPECT_NEAR(offer().m_item->transform().localEulerAngles().y, 180.0f, 1e-3f);
  EXPECT_TRUE(offer().m_bntUnlock->activeSelf());
  // The root turns, not the item, whose own angle stays at 180. The plain difference works as long
  // as the angle does not pass 360 within the second.
  const float before = offer().m_itemRoot->transform().localEulerAngles().y;
  app->RunFor(1.0);
  EXPECT_NEAR(offer().m_itemRoot->transform().localEulerAngles().y - before, 45.0f, 1.0f)
      << "45 degrees a second";

  const int restarts = Game::Instance()->restarts();
  Click("UIProc/WndAdditionalItemOffer/Panel/BtnClose");
  app->RunFrames(1);
  EXPECT_FALSE(offer().IsVisible());
  EXPECT_TRUE(ui().m_mainMenu->IsVisible());
  EXPECT_EQ(Game::Instance()->restarts(), restarts + 1) << "the next run is waiting";
  EXPECT_FALSE(CameraController::Instance->orthographic());
  EXPECT_EQ(stats().CharShopMask(), "1") << "closed: nothing granted";
  EXPECT_TRUE(rewarded.empty());

  // The timer keeps the next result screen's payout on the plain way to the next run.
  TakePlainPayout();
  EXPECT_FALSE(offer().IsVisible());
  EXPECT_TRUE(ui().m_mainMenu->IsVisible());
  EXPECT_EQ(Game::Instance()->restarts(), restarts + 2);
}

// Bikes are the one kind with locked items here, so the offer must be a bike whichever kind is
// next in turn. The same offer then goes through a video closed early and one watched to its end.
TEST_F(AdditionalItemOfferTest, AWatchedVideoGrantsAndWearsTheItemAndAClosedOneChangesNothing) {
  VideoReady();
  stats().BikeShopMask("1");
  stats().JetpackShopMask("111");
  stats().CharShopMask("111");
  TakePlainPayout();
  ASSERT_TRUE(offer().IsVisible());
  ASSERT_EQ(offer().m_itemsType, ItemType::Bike);
  const int item = stats().GetParamInt("Bike_showed_last", -1);
  ASSERT_TRUE(item == 1 || item == 2) << item;

  Click("UIProc/WndAdditionalItemOffer/Panel/BtnUnlock");
  app->RunFrames(1);
  ASSERT_TRUE(app->ads().Close());
  app->RunFrames(1);
  EXPECT_TRUE(offer().IsVisible()) << "closed early: the offer stays";
  EXPECT_EQ(stats().BikeShopMask(), "1");
  EXPECT_EQ(stats().BikeSkin(), 0);
  EXPECT_TRUE(rewarded.empty());

  // Waits for a video again before the second try.
  VideoReady();
  const int restarts = Game::Instance()->restarts();
  Click("UIProc/WndAdditionalItemOffer/Panel/BtnUnlock");
  app->RunFrames(1);
  ASSERT_TRUE(app->ads().Finish());
  app->RunFor(1.0);
  // Item 0 is owned from the start, so granting item 1 gives "110" and granting item 2 gives
  // "101".
  EXPECT_EQ(stats().BikeShopMask(), item == 1 ? "110" : "101");
  EXPECT_EQ(stats().BikeSkin(), item);
  EXPECT_TRUE(Worn(kKinds[2], item));
  EXPECT_EQ(stats().GetParamInt("Bike_showed_times", -1), 2);
  // A single event shows that the video closed early reported no reward.
  ASSERT_EQ(rewarded.size(), 1u);
  EXPECT_EQ(rewarded[0], (AnalyticsParams{{"day", 0}, {"placement", "skin2"}, {"level", 6}}));
  EXPECT_FALSE(offer().m_bntUnlock->activeSelf());
  EXPECT_FALSE(offer().IsVisible());
  EXPECT_TRUE(ui().m_mainMenu->IsVisible());
  EXPECT_EQ(Game::Instance()->restarts(), restarts + 1);
}

// Self-play is switched on once the offer is open, because the payout before it is clicked by the
// test itself.
TEST_F(AdditionalItemOfferTest, SelfPlayDeclinesTheOfferByItself) {
  VideoReady();
  TakePlainPayout();
  ASSERT_TRUE(offer().IsVisible());
  const int restarts = Game::Instance()->restarts();
  ASSERT_TRUE(app->SetAutoPlay(true));
  // The extra 0.1 s carries the run safely past the moment of closing.
  app->RunFor(WndAdditionalItemOffer::kAutoPlayCloseDelay + 0.1);
  EXPECT_FALSE(offer().IsVisible());
  EXPECT_EQ(Game::Instance()->restarts(), restarts + 1);
  EXPECT_EQ(stats().CharShopMask(), "1");
}

}  // namespace
}  // namespace zv
