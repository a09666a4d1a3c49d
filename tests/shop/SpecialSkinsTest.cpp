// The special skins pack in the headless game: its mask rules, every skin owned from the first
// start, wearing a skin as character i + 13 on the rider, and the pack window's view and way back.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/UiAutomation.h"
#include "platform/core/Object.h"
#include "platform/ui/Image.h"
#include "player/SkinChange.h"
#include "progress/Stats.h"
#include "shop/BuyJetPackButton.h"
#include "shop/SkinsMenu.h"
#include "shop/WndShopMenu.h"
#include "shop/WndShopNewSkins.h"
#include "support/GameApp.h"
#include "ui/UIProc.h"
#include "ui/WndMainMenu.h"
#include "world/AssetsContainer.h"
#include "world/CameraController.h"

namespace zv {
namespace {

// Plays the pack in a real headless launch that each test starts afresh in SetUp. The tests write
// progress straight into the Stats store, act through the static SkinsMenu functions, the windows
// or clicks on object paths, and read the result back from the store, the cards and the rider's
// models. Everything is reached through singletons that the launch creates, so no helper works
// before SetUp. The cards, the prefabs and the extra models are matched by index, which is why
// their order matters throughout.
constexpr const char* kPage = "UIProc/WndShopNewSkins/ItemPanel/PageSkins/Content/BtnSkin";

class SpecialSkinsTest : public ::testing::Test {
 protected:
  // The size check is fatal on purpose: the loops and Card() below index six skins, and googletest
  // skips the test body when SetUp fails fatally.
  void SetUp() override {
    app = &game.Launch();
    stats().level(5);
    ASSERT_EQ(AssetsContainer::Instance->NewSkinsPrefabs().size(), 6u) << "the designers' pack";
  }

  Stats& stats() { return Stats::Instance(); }
  UIProc& ui() { return *UIProc::Instance(); }
  WndShopNewSkins& pack() { return *ui().m_wndShopNewSkins; }
  BuyJetPackButton& Card(int i) {
    return *pack().m_bntSkins[static_cast<std::size_t>(i)].JetPackButton;
  }
  // The fatal assertion leaves this helper alone, so after a failed click the calling test still
  // runs on to its own checks.
  void Click(const std::string& path) {
    std::string error;
    ASSERT_TRUE(UiAutomation::Click(app->scene(), path, error)) << error;
  }

  /// Gives the rider a model for every special character after the ordinary ones, as a rig that
  /// dresses the whole pack has.
  void DressWholePack() {
    // The new models become siblings of character 0, so the rig must already have that one.
    SkinChange& rig = *SkinChange::Instance;
    Object& spine = *rig.m_charFlySkin[0]->parent();
    // Cutting or padding the list to the offset first makes the appended models land on 13 to 18.
    // Padded places hold empty references, which WornCharacter skips.
    rig.m_charFlySkin.resize(WndShopNewSkins::CharIndexOffset);
    for (int i = 0; i < 6; ++i) {
      Object& skin = app->scene().CreateObject("Special" + std::to_string(i), &spine);
      skin.SetActive(false);
      rig.m_charFlySkin.emplace_back(&skin);
    }
  }
  // Gives the index of the active model, or -1 when none is active. A second active model is
  // reported as a failure and the later index is returned.
  int WornCharacter() {
    const auto& skins = SkinChange::Instance->m_charFlySkin;
    int worn = -1;
    for (std::size_t n = 0; n < skins.size(); ++n) {
      if (skins[n] && skins[n]->activeSelf()) {
        EXPECT_EQ(worn, -1) << "exactly one character is worn";
        worn = static_cast<int>(n);
      }
    }
    return worn;
  }

  test::GameApp game;
  Application* app = nullptr;
};

// "1x1" shows the whole path: it reads as 101000, so 1, 3, 4 and 5 are locked, and owning 5 gives
// "101001".
TEST_F(SpecialSkinsTest, TheMaskReadsAndWritesLikeEveryOwnershipMask) {
  struct Case {
    const char* stored;
    std::vector<int> locked;
    int own;
    const char* written;
  } cases[] = {
      {"1", {1, 2, 3, 4, 5}, 3, "100100"}, {"", {0, 1, 2, 3, 4, 5}, 0, "100000"},
      {"1x1", {1, 3, 4, 5}, 5, "101001"},  // an unknown character reads as not owned
      {"11111111", {}, 2, "111111"},       // cut to the pack's length
      {"111111", {}, 4, "111111"},         // owning an owned skin writes the same
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    std::vector<bool> mask = SkinsMenu::GetMaskNewSkinsRaw(c.stored);
    ASSERT_EQ(mask.size(), 6u);
    // The locked list has to be read before the next call, which changes the same mask.
    EXPECT_EQ(SkinsMenu::GetLockedNewSkinsIndexRaw(mask), c.locked);
    EXPECT_EQ(SkinsMenu::SetMaskNewSkinsRaw(c.own, mask), c.written);
    EXPECT_TRUE(mask[static_cast<std::size_t>(c.own)]) << "the caller's working form is changed";
  }
  std::vector<bool> mask = SkinsMenu::GetMaskNewSkinsRaw("11");
  // Unlike the Raw form, this one also stores its result: "11" reads as 110000, and owning 4
  // leaves "110010" in Stats.
  SkinsMenu::SetMaskNewSkins(4, mask);
  EXPECT_EQ(stats().NewSkinsShopMask(), "110010");
}

TEST_F(SpecialSkinsTest, EverySkinIsOwnedFromTheFirstStartWhateverTheStoreHolds) {
  for (const char* stored : {"", "0", "101", "111111"}) {
    SCOPED_TRACE(stored);
    // An empty text skips the write, so that pass checks what the launch itself left in the store.
    if (*stored) stats().NewSkinsShopMask(stored);
    EXPECT_EQ(SkinsMenu::GetMaskNewSkins(), std::vector<bool>(6, true));
    EXPECT_TRUE(SkinsMenu::GetLockedNewSkinsIndex().empty());
    EXPECT_FALSE(SkinsMenu::HasLocked());
    EXPECT_EQ(stats().NewSkinsShopMask(), "111111") << "stored owned, so every reader agrees";
    EXPECT_EQ(pack().SkinsUnlockedAmount(), 6);
  }

  stats().NewSkinsShopMask("1");  // the pack has grown since this was written
  // The window is opened without asking for the mask first, so showing it must be enough to open
  // every card.
  pack().Show(true);
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    BuyJetPackButton& card = Card(i);
    EXPECT_TRUE(card.m_isOpened);
    EXPECT_EQ(card.m_price, 0);
    EXPECT_TRUE(card.m_unlockedBack->activeSelf());
    EXPECT_FALSE(card.m_lockIcon->activeSelf());
    EXPECT_FALSE(card.m_priceObj->activeSelf());
    // Compares addresses, not contents: card i has to show prefab i itself.
    EXPECT_EQ(card.shownTemplate(),
              &*AssetsContainer::Instance->NewSkinsPrefabs()[static_cast<std::size_t>(i)]);
  }
  EXPECT_TRUE(WndShopNewSkins::IsOpen());
}

TEST_F(SpecialSkinsTest, WearingSkinIStoresCharacterIPlus13AndPutsItOnTheRider) {
  DressWholePack();
  stats().Diamonds(37);
  // With a hat stored, a bare head later on comes from the character and not from an empty choice.
  stats().HatSkin(0);
  pack().Show(true);
  struct Case {
    int skin;
    int character;
    bool hat;  // characters from 15 on wear none
  } cases[] = {{0, 13, true}, {2, 15, false}, {1, 14, true}, {5, 18, false}};
  // The order goes from 15 back to 14, so the hat has to come off and then return.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skin);
    Click(kPage + std::to_string(c.skin));
    app->RunFrames(1);
    EXPECT_EQ(stats().CharSkin(), c.character);
    EXPECT_EQ(WornCharacter(), c.character);
    EXPECT_EQ(static_cast<bool>(SkinChange::Instance->m_flyHat), c.hat);
    EXPECT_EQ(stats().Diamonds(), 37) << "the pack costs nothing";
    // Looks at all six cards, because the one chosen in the case before must also lose its frame.
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(Card(i).m_isButtonSelected, i == c.skin) << i;
      EXPECT_EQ(Card(i).m_buttonFrame->object().activeSelf(), i == c.skin) << i;
    }
  }
  EXPECT_EQ(stats().NewSkinsShopMask(), "111111");

  // The shop and the pack compare against the same stored character.
  UIProc::Instance()->OnClickOpenStore(true);
  for (const JetPacks& entry : ui().m_wndShop->m_bntCharSkins)
    EXPECT_FALSE(entry.JetPackButton->m_isButtonSelected);
  ASSERT_TRUE(ui().m_wndShop->OnClickItem(WndShopMenu::Kind::Character, 0, 0));
  ui().m_wndShop->Hide();
  pack().Show(true);
  // The stored character is now 0, while the cards stand for 13 to 18, so none may match.
  for (int i = 0; i < 6; ++i) EXPECT_FALSE(Card(i).m_isButtonSelected) << i;
  EXPECT_EQ(WornCharacter(), 0);
}

TEST_F(SpecialSkinsTest, ThePackShowsTheRiderInTheShopViewAndItsBackButtonLeadsToTheMenu) {
  // Level 4 is the lowest that lies past 3.
  stats().level(4);
  ui().m_mainMenu->Show(true);
  EXPECT_TRUE(ui().m_mainMenu->m_btnSpecialShop->activeSelf())
      << "the menu offers the pack past level 3";
  Click("UIProc/WndMainMenu/BtnSpecialSkins");
  EXPECT_TRUE(pack().IsVisible());
  EXPECT_FALSE(ui().m_mainMenu->IsVisible());
  EXPECT_TRUE(CameraController::Instance->orthographic());

  Click("UIProc/WndShopNewSkins/Header/BtnBack");
  EXPECT_FALSE(pack().IsVisible());
  EXPECT_TRUE(ui().m_mainMenu->IsVisible());
  EXPECT_FALSE(CameraController::Instance->orthographic());
}

}  // namespace
}  // namespace zv
