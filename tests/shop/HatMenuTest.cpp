/*
 * Checks the hat button: how a tap or a win changes the hat number stored in Stats, and when the
 * counter and the picture of the following hat are redrawn. Ordinary hats are numbered from 0 up
 * and VIP hats from -1 down, so one signed number covers both. Stats keeps the choice, the
 * catalogue turns the number into an icon and a template, and the redraw needs a living rider.
 */
#include "shop/HatMenu.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Input.h"
#include "platform/core/MainLoop.h"
#include "platform/core/Object.h"
#include "platform/core/Platform.h"
#include "platform/core/Scene.h"
#include "platform/services/RemoteSettings.h"
#include "platform/services/TrustedClock.h"
#include "platform/store/MemoryPrefStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/PlayerController.h"
#include "progress/Stats.h"
#include "run/Data.h"
#include "world/AssetsContainer.h"

namespace zv {
namespace {

/// A catalogue of 12 ordinary hats and 2 VIP hats, the hat button with its counter and picture,
/// a rider, and a fresh store.
class HatMenuTest : public ::testing::Test {
 protected:
  static constexpr int kHats = 12;
  static constexpr int kVip = 2;

  void SetUp() override {
    // Stats is a singleton, so an instance left from before would keep values that are not from
    // this test's store.
    Stats::ResetInstance();
    Platform::Install({.prefs = &prefs, .remote = &remote, .clock = &clock});
    // This flag is static and outlives a test; one test sets it to true, so each start puts it
    // back.
    Data::s_isGrounded = false;
    Object& catalogue = scene.CreateObject("Catalogue");
    AssetsContainer& assets = catalogue.AddComponent<AssetsContainer>();
    for (int i = 0; i < kHats; ++i) {
      assets.m_hatSkins.push_back(
          {Template{"Hat" + std::to_string(i), {}}, "hat" + std::to_string(i)});
    }
    for (int i = 0; i < kVip; ++i) {
      assets.m_hatSkinsVip.push_back(
          {Template{"Vip" + std::to_string(i), {}}, "vip" + std::to_string(i)});
    }
    riderObject = &scene.CreateObject("Rider");
    riderObject->AddComponent<PlayerController>();
    Object& button = scene.CreateObject("BtnHat");
    picture = &scene.CreateObject("Picture", &button).AddComponent<Image>();
    counter = &scene.CreateObject("Counter", &button).AddComponent<Text>();
    menu = &button.AddComponentWith<HatMenu>([this](HatMenu& h) {
      h.m_imgHat = Ref<Image>(picture);
      h.m_txtHats = Ref<Text>(counter);
    });
  }
  void TearDown() override {
    Stats::ResetInstance();
    Platform::Uninstall();
  }

  void Start() { loop.RunFrame(0.02); }
  Stats& stats() { return Stats::Instance(); }

  MemoryPrefStore prefs;
  RemoteSettings remote;
  TrustedClock clock{nullptr, [] { return 0.0; },
                     [] {
                       return DateTime::FromCivil({2024, 5, 1, 12, 0, 0, 0});
                     }};
  Scene scene;
  Input input;
  MainLoop loop{scene, input};
  Object* riderObject = nullptr;
  Image* picture = nullptr;
  Text* counter = nullptr;
  HatMenu* menu = nullptr;
};

TEST_F(HatMenuTest, FirstStartCountsTheOwnedHatsAndShowsTheNextOne) {
  Start();
  EXPECT_EQ(menu->m_maxHats, kHats);
  // One ordinary hat is owned from the start; with the two VIP hats that makes 3 of 12 + 2.
  EXPECT_EQ(counter->text, "3 / 14");
  EXPECT_EQ(picture->picture, "vip1") << "the next tap selects VIP hat -2";
}

TEST_F(HatMenuTest, TapsCycleThroughEveryOwnedHat) {
  stats().HatSkinsOpened(3);
  Start();
  struct Step {
    int hat;
    const char* next;
  } steps[] = {{1, "hat2"}, {2, "vip1"}, {-2, "vip0"}, {-1, "hat0"}, {0, "hat1"}, {1, "hat2"}};
  for (const Step& s : steps) {
    // The picture runs one hat ahead of the selection: after hat 2 comes the VIP block at -2,
    // shown as vip1, and after -1 the cycle returns to 0.
    menu->onClickChangeHat();
    EXPECT_EQ(stats().HatSkin(), s.hat);
    EXPECT_EQ(picture->picture, s.next) << "after hat " << s.hat;
    EXPECT_EQ(counter->text, "5 / 14");
  }
}

// Ordinary numbers rise to opened - 1, then the VIP hats run from -vip up to -1. A number past the
// owned range, such as 5 with 3 owned, moves on to the VIP hats; with one hat and no VIP, 0 stays
// 0.
TEST(HatCycle, NextHatFollowsTheOwnedOrdinaryHatsThenTheVipHats) {
  struct Case {
    int hat;
    int opened;
    int vip;
    int next;
  } cases[] = {
      {0, 1, 2, -2}, {0, 3, 2, 1},  {2, 3, 2, -2}, {-2, 3, 2, -1},
      {-1, 3, 2, 0}, {-1, 1, 1, 0}, {0, 1, 0, 0},  {5, 3, 2, -2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HatMenu::NextHat(c.hat, c.opened, c.vip), c.next)
        << "from " << c.hat << " with " << c.opened << " owned and " << c.vip << " VIP";
  }
}

TEST_F(HatMenuTest, HatNumbersNameOrdinaryAndVipEntries) {
  struct Case {
    int hat;
    const char* icon;  // null: no such hat
  } cases[] = {{0, "hat0"},  {11, "hat11"}, {12, nullptr},
               {-1, "vip0"}, {-2, "vip1"},  {-3, nullptr}};
  for (const Case& c : cases) {
    const HatSkin* hat = AssetsContainer::FindHat(c.hat);
    if (!c.icon) {
      EXPECT_EQ(hat, nullptr) << c.hat;
      EXPECT_EQ(AssetsContainer::HatTemplate(c.hat), nullptr) << c.hat;
      continue;
    }
    ASSERT_NE(hat, nullptr) << c.hat;
    EXPECT_EQ(hat->hatIcon, c.icon);
    // The addresses are compared: the template is the catalogue entry's own, not a copy.
    EXPECT_EQ(AssetsContainer::HatTemplate(c.hat), &*hat->hatPrefab);
  }
}

TEST_F(HatMenuTest, AWonHatIsSelectedAndWornAtOnceOnlyInTheAir) {
  Start();
  menu->UnlockNewHat();
  EXPECT_EQ(stats().HatSkinsOpened(), 2);
  EXPECT_EQ(stats().HatSkin(), 1);
  EXPECT_EQ(counter->text, "4 / 14") << "airborne: applied at once";

  Data::s_isGrounded = true;
  // This win is stored too, but the button is not redrawn, so the counter still shows 2 + 2
  // although three ordinary hats are owned.
  menu->UnlockNewHat();
  EXPECT_EQ(stats().HatSkinsOpened(), 3);
  EXPECT_EQ(stats().HatSkin(), 2);
  EXPECT_EQ(counter->text, "4 / 14") << "on the ground the next rider wears it";
}

TEST_F(HatMenuTest, WithEveryHatWonUnlockChangesNothing) {
  stats().HatSkinsOpened(kHats);
  // The selection is a VIP hat, so a jump to an ordinary number would show.
  stats().HatSkin(-1);
  Start();
  menu->UnlockNewHat();
  EXPECT_EQ(stats().HatSkinsOpened(), kHats);
  EXPECT_EQ(stats().HatSkin(), -1);
}

TEST_F(HatMenuTest, WithoutARiderNothingIsApplied) {
  scene.Destroy(*riderObject);
  // The flush carries out the removal now, so that Instance is null before the first frame.
  scene.FlushDestroyed();
  ASSERT_EQ(PlayerController::Instance, nullptr);
  Start();
  EXPECT_EQ(counter->text, "");
  menu->onClickChangeHat();
  EXPECT_EQ(stats().HatSkin(), -2) << "the choice is stored all the same";
  EXPECT_EQ(counter->text, "");
}

}  // namespace
}  // namespace zv
