/*
 * Checks how the rider's rig puts on characters, bicycles, hats and jetpacks. Choices reach it in
 * two ways: a new run dresses the rider from the values in Stats, and the setters of SkinChange,
 * also used by the hat menu, change a rig that is already there. The tests therefore store choices
 * before NewRun, or call the setters after it, and then look at which model is active and where it
 * is attached. Unknown numbers must log an error and leave what is worn unchanged.
 */
#include <string>

#include "platform/physics/Rigidbody.h"
#include "player/JetpackFxController.h"
#include "player/RiderGame.h"
#include "player/SkinChange.h"
#include "shop/HatMenu.h"
#include "support/LogCapture.h"
#include "world/AssetsContainer.h"

namespace zv::test {
namespace {

class SkinChangeTest : public RiderGame {
 protected:
  SkinChange& rig() { return *SkinChange::Instance; }

  /// The one active entry of a skin list, or -1 when there is none or more than one. Numbers
  /// without a model (the gap before the special skins) are skipped.
  static int Active(const std::vector<Ref<Object>>& skins) {
    int active = -1;
    for (std::size_t i = 0; i < skins.size(); ++i) {
      if (!skins[i] || !skins[i]->activeSelf()) continue;
      // Two active models mean the old one was not switched off, so this counts as a failure just
      // like none.
      if (active >= 0) return -1;
      active = static_cast<int>(i);
    }
    return active;
  }

  static std::string HatName(int hat) {
    const Template* t = AssetsContainer::HatTemplate(hat);
    // The placeholder keeps the comparison from reading a null template when the number is
    // unknown.
    return t ? t->name : std::string("(none)");
  }
};

TEST_F(SkinChangeTest, TheStoredChoicesDressEveryNewRider) {
  Stats& stats = Stats::Instance();
  // Stored before NewRun because the new rider is dressed while the run is set up.
  stats.JetpackSkin(1);
  stats.CharSkin(2);
  stats.BikeSkin(1);
  stats.HatSkin(-1);
  NewRun();
  ASSERT_NE(SkinChange::Instance, nullptr);
  EXPECT_EQ(Active(rig().m_charFlySkin), 2);
  EXPECT_EQ(Active(rig().m_bikeSkin), 1);
  ASSERT_TRUE(rig().m_flyHat);
  EXPECT_EQ(rig().m_flyHat->name(), HatName(-1));
  EXPECT_EQ(rig().m_flyHat->parent(), rig().m_flyHatRoot.get());
  ASSERT_TRUE(rig().m_flyJetpack);
  EXPECT_EQ(rig().m_flyJetpack->parent(), rig().m_flyJetpackRoot.get());
  // Every jetpack model brings its flames, hidden until the launch.
  ASSERT_TRUE(rig().m_flyFx);
  ASSERT_TRUE(rig().m_flyFx->m_throttleFx);
  ASSERT_TRUE(rig().m_flyFx->m_ignitionFx);
  EXPECT_FALSE(rig().m_flyFx->m_throttleFx->activeSelf());
  EXPECT_FALSE(rig().m_flyFx->m_ignitionFx->activeSelf());
  rig().EnableAll();
  EXPECT_TRUE(rig().m_flyFx->m_throttleFx->activeSelf());
  EXPECT_TRUE(rig().m_flyFx->m_ignitionFx->activeSelf());
  rig().DisableAll();
  EXPECT_FALSE(rig().m_flyFx->m_throttleFx->activeSelf());
  EXPECT_FALSE(rig().m_flyFx->m_ignitionFx->activeSelf());
}

TEST_F(SkinChangeTest, TheHatButtonPutsTheHatOnTheRider) {
  NewRun();
  ASSERT_NE(HatMenu::Instance, nullptr);
  for (int hat : {1, -2, 0}) {
    HatMenu::Instance->SetHat(hat);
    ASSERT_TRUE(rig().m_flyHat) << hat;
    EXPECT_EQ(rig().m_flyHat->name(), HatName(hat));
  }
  // Started only now, so that it holds the lines of the unknown hat and nothing from the changes
  // before it.
  LogCapture log;
  HatMenu::Instance->SetHat(40);
  EXPECT_EQ(log.Lines("error"), std::vector<std::string>{"MISSING HAT CONFIG"});
  EXPECT_EQ(rig().m_flyHat->name(), HatName(0)) << "an unknown hat keeps the one worn";
}

TEST_F(SkinChangeTest, CharactersFromFifteenOnWearNoHatAndTheOthersTheSelectedOne) {
  NewRun();
  // Hat numbers: n >= 0 ordinary hat n, -k VIP hat k - 1.
  for (int hat : {2, -1, -2, 0}) {
    Stats::Instance().HatSkin(hat);
    rig().SetCharSkin(15);
    EXPECT_FALSE(rig().m_flyHat) << hat;
    // Character 15 has taken the hat off, so the one that returns here can only come from the
    // number in Stats.
    rig().SetCharSkin(1);
    ASSERT_TRUE(rig().m_flyHat) << hat;
    EXPECT_EQ(rig().m_flyHat->name(), HatName(hat));
    EXPECT_EQ(Active(rig().m_charFlySkin), 1);
  }
  // If these names were equal, the checks in the loop could not tell a wrong hat from the right
  // one.
  EXPECT_NE(HatName(-1), HatName(-2));
  EXPECT_NE(HatName(-1), HatName(0));
}

TEST_F(SkinChangeTest, TheSpecialSkinsAreWornAtTheirOwnCharacterNumbers) {
  NewRun();
  const auto* catalogue = AssetsContainer::Instance;
  ASSERT_NE(catalogue, nullptr);
  const std::size_t specials = catalogue->m_newSkinsPrefabs.size();
  ASSERT_GT(specials, 1u);
  // Special skin n sits at index kCharIndexOffset + n, behind the ordinary characters and the gap;
  // the stored number is that index and not n.
  ASSERT_EQ(rig().m_charFlySkin.size(), SkinChange::kCharIndexOffset + specials);
  rig().SetCharSkinNew(1);
  EXPECT_EQ(Active(rig().m_charFlySkin), SkinChange::kCharIndexOffset + 1);
  EXPECT_EQ(Stats::Instance().CharSkin(), SkinChange::kCharIndexOffset + 1);
}

TEST_F(SkinChangeTest, SkinsSwitchOneModelAtATimeAndMissingOnesChangeNothing) {
  NewRun();
  const int chars = static_cast<int>(rig().m_charFlySkin.size());
  const int bikes = static_cast<int>(rig().m_bikeSkin.size());
  ASSERT_GE(chars, 2);
  ASSERT_GE(bikes, 2);
  // Counting down ends on character 0, which wears a hat again after those from 15 on have dropped
  // it; the hat check further below relies on that.
  for (int n = chars - 1; n >= 0; --n) {
    // Numbers in the gap have no model to switch to.
    if (!rig().m_charFlySkin[static_cast<std::size_t>(n)]) continue;
    rig().SetCharSkin(n);
    EXPECT_EQ(Active(rig().m_charFlySkin), n);
  }
  // This too ends on 0, the bicycle that must still be active after the missing number is refused.
  for (int n = bikes - 1; n >= 0; --n) {
    rig().SetBikeSkin(n);
    EXPECT_EQ(Active(rig().m_bikeSkin), n);
  }
  rig().SetJetPack(2);
  const Object* jetpack = rig().m_flyJetpack.get();
  ASSERT_NE(jetpack, nullptr);
  EXPECT_EQ(rig().m_flyFx->object().name(), jetpack->name());

  LogCapture log;
  // With indices from 0, bikes is the first number past the end of the list.
  rig().SetBikeSkin(bikes);
  rig().SetJetPack(99);
  rig().SetHat(nullptr);
  EXPECT_EQ(log.Lines("error"),
            (std::vector<std::string>{"MISSING BIKE SKIN CONFIG", "MISSING JETPACK SKIN CONFIG",
                                      "MISSING HAT CONFIG"}));
  EXPECT_EQ(Active(rig().m_bikeSkin), 0);
  EXPECT_EQ(rig().m_flyJetpack.get(), jetpack);
  EXPECT_TRUE(rig().m_flyHat);
  // None of them stores the choice; a special skin does.
  EXPECT_EQ(Stats::Instance().CharSkin(), 0);
  rig().SetCharSkinNew(0);
  // Special skin 0 is stored as 13, the offset plus 0.
  EXPECT_EQ(Stats::Instance().CharSkin(), 13);
}

TEST_F(SkinChangeTest, TheHatFliesOffAtMostOnceAndNeverHatZero) {
  NewRun();
  Stats::Instance().HatSkin(0);
  rig().HatDetach(false, 0.0f);
  app->RunFrames(6);
  EXPECT_FALSE(rig().m_flyHatRigidbody) << "hat 0 never flies off";

  Stats::Instance().HatSkin(1);
  rig().SetHat(AssetsContainer::HatTemplate(1));
  // Hat 1 hides the hair, so its return after the throw shows that the head was uncovered.
  ASSERT_FALSE(rig().m_flyHair->activeSelf());
  rig().HatDetach(false, 0.5f);
  // 0.4 s falls short of the 0.5 s delay; the 0.3 s that follow bring it to 0.7 s, past it.
  app->RunFor(0.4);
  EXPECT_FALSE(rig().m_flyHatRigidbody) << "it waits for its delay";
  app->RunFor(0.3);
  ASSERT_TRUE(rig().m_flyHatRigidbody);
  Rigidbody* body = rig().m_flyHatRigidbody.get();
  EXPECT_EQ(rig().m_flyHat->parent(), LevelController::Instance->m_game.get())
      << "it stays behind with the level";
  EXPECT_TRUE(rig().m_flyHair->activeSelf());
  rig().HatDetach(false, 0.0f);
  app->RunFrames(6);
  // Comparing the body itself, and not just whether there is one, would reveal a second throw that
  // replaced it.
  EXPECT_EQ(rig().m_flyHatRigidbody.get(), body) << "a flown hat is not thrown again";

  // With the random choice, about half of the throws leave the hat on.
  int flown = 0;
  const int throws = 200;
  for (int i = 0; i < throws; ++i) {
    // A flown hat is not thrown again, so each try needs a new one on the head.
    rig().SetHat(AssetsContainer::HatTemplate(1));
    rig().HatDetach(true, 0.0f);
    app->RunFrames(2);
    flown += rig().m_flyHatRigidbody ? 1 : 0;
  }
  // Of 200 throws more than 70 and fewer than 130 must fly. An even chance gives 100 with a spread
  // of about 7, so the limits lie some four spreads away and chance alone hardly ever crosses
  // them.
  EXPECT_GT(flown, throws * 35 / 100);
  EXPECT_LT(flown, throws * 65 / 100);
}

}  // namespace
}  // namespace zv::test
