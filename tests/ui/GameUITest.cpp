/*
 * Checks the in-flight display of the launched game: distance text, fuel bar and its warning,
 * diamond payout, jump rating and tutorial prompts. The tests write the shared flight state in
 * Data and GameManager, or call the display directly, then run frames and read the widgets.
 * Because the display remembers what it has already shown, the order of the steps within a test
 * matters. Times are checked by counting frames or running the game for fractions of a second.
 */
#include "ui/GameUI.h"

#include <gtest/gtest.h>

#include "flow/GameManager.h"
#include "fx/EffectProc.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "run/Data.h"
#include "support/GameApp.h"
#include "ui/UIProc.h"

namespace zv {
namespace {

class GameUITest : public ::testing::Test {
 protected:
  void SetUp() override {
    game.Launch();
    // A plain pointer to an object UIProc owns, valid only while this launch of the game lasts.
    display = UIProc::Instance()->m_gameUI.get();
    ASSERT_NE(display, nullptr);
  }
  void Frames(int n) { game.app->RunFrames(n); }

  test::GameApp game;
  GameUI* display = nullptr;
};

// The rows run in order on one display and depend on each other. The text first appears past 5 m
// at a good height, then stays down to 0.1 m; a distance of -1 resets it, so 50 m at height 2
// stays blank again.
TEST_F(GameUITest, DistanceShowsFromHighInTheFlightThroughTheTouchdown) {
  struct Case {
    float distance;
    float height;
    const char* text;
  } cases[] = {{-1.0f, 1.5f, ""},       {4.9f, 20.0f, ""},       {6.0f, 8.9f, ""},
               {5.1f, 20.0f, "5 m"},    {120.4f, 8.9f, "120 m"}, {120.5f, 9.5f, "121 m"},
               {188.9f, 0.1f, "189 m"}, {-1.0f, 1.5f, ""},       {50.0f, 2.0f, ""}};
  for (const Case& c : cases) {
    Data::s_distanceInAir = c.distance;
    Data::s_playerPosition = {0.0f, c.height, 0.0f};
    // Straight to the display: a frame would let the waiting rider publish its own position.
    display->Update();
    EXPECT_EQ(display->m_txtDistance->text, c.text) << c.distance << " m at height " << c.height;
  }
}

TEST_F(GameUITest, EmptyTankWarnsOnceInTheAirAndShakesTheBar) {
  GameManager& gm = *GameManager::Instance;
  gm.m_jetFlyForwardTime = 4.0f;
  gm.m_jetFlyForwardTimer = 4.0f;
  display->ShowFuelBar(true);
  Frames(1);
  EXPECT_FLOAT_EQ(display->m_fuelBarImage->fillAmount, 1.0f);
  // Lets the bounce from showing the bar finish, so that effects found on it later can only come
  // from the shake.
  Frames(30);
  EXPECT_FLOAT_EQ(display->m_fuelBar->transform().localScale().x, GameUI::kFuelBarScale)
      << "the bounce ends at the resting scale";

  // The tank is emptied on the ground first, to show that an empty tank alone isn't enough for the
  // warning.
  Data::s_isGrounded = true;
  gm.m_jetFlyForwardTimer = 0.0f;
  Frames(2);
  EXPECT_FALSE(display->m_txtOutOfFuel->activeSelf()) << "no warning on the ground";
  Data::s_isGrounded = false;
  Frames(1);
  EXPECT_TRUE(display->m_txtOutOfFuel->activeSelf());
  EffectProc& bar = *display->m_fuelBar->GetComponent<EffectProc>();
  EXPECT_EQ(bar.effects().size(), 2u) << "one shake: down and back";
  Frames(40);
  EXPECT_FALSE(bar.HasEffects()) << "shown once, so no second shake";
  EXPECT_FLOAT_EQ(display->m_fuelBar->transform().localScale().x, GameUI::kFuelBarScale);
  EXPECT_TRUE(display->m_txtOutOfFuel->activeSelf()) << "up for about a second";
  // About 1.4 s after the warning appeared, past its hold and its fade.
  Frames(45);
  EXPECT_FALSE(display->m_txtOutOfFuel->activeSelf()) << "then faded out";
  Frames(30);
  EXPECT_FALSE(display->m_txtOutOfFuel->activeSelf()) << "and not given again for this tank";

  // Showing a shown bar only hides the warning.
  display->ShowFuelBar(true);
  EXPECT_FALSE(display->m_txtOutOfFuel->activeSelf());
  EXPECT_FALSE(bar.HasEffects());

  // A frame with fuel has to pass before the tank is emptied again, or the display would never see
  // the refill and would stay silent.
  gm.m_jetFlyForwardTimer = 1.0f;
  Frames(1);
  gm.m_jetFlyForwardTimer = 0.0f;
  Frames(1);
  EXPECT_TRUE(display->m_txtOutOfFuel->activeSelf()) << "a tank emptied again warns again";
  // The earlier fade took the text's alpha down, so a new warning must restore it or it would be
  // active but invisible.
  EXPECT_FLOAT_EQ(display->m_txtOutOfFuel->GetComponent<Text>()->color.a, 1.0f);
}

TEST_F(GameUITest, DiamondPayoutCountsAndPulsesPerTwoDiamonds) {
  struct Case {
    int prev;
    int target;
    // Half the gain, rounded down: 11 - 10 gives 0, 15 - 10 gives 2, and 30 gives 15.
    int pulses;
  } cases[] = {{10, 11, 0}, {10, 15, 2}, {0, 30, 15}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.prev) + " -> " + std::to_string(c.target));
    display->ShowDiamonds(true, c.prev);
    EffectProc& panel = EffectProc::GetProc(*display->m_diamonds);
    // Removes what showing the panel queued, so the count below covers only the payout.
    panel.ClearEffects();
    display->AddDiamonds(c.prev, c.target, 0.5f);
    // A wait, two scale steps per pulse, then the hide.
    EXPECT_EQ(panel.effects().size(), 2u + 2u * static_cast<std::size_t>(c.pulses));
    Frames(1);
    EXPECT_EQ(display->m_txtDiamonds->text, std::to_string(c.prev));
    // The panel goes 0.1 s after its pulses; the count inside it stops with it. At 60 frames a
    // second each 0.04 s step of a pulse lasts three frames.
    const double hideAt = 0.5 + 2 * c.pulses * (3.0 / 60.0) + 0.1;
    // For 10 to 15, hideAt is 0.5 + 4 * 0.05 + 0.1 = 0.8 s. The panel is checked 0.05 s on either
    // side of it, which leaves room for rounding to whole frames.
    game.app->RunFor(hideAt - 0.05);
    EXPECT_TRUE(display->m_diamonds->activeSelf());
    game.app->RunFor(0.1);
    EXPECT_FALSE(display->m_diamonds->activeSelf());
    // Only the 0 to 30 row, at 2.1 s, lasts long enough for its count to finish; the others hide
    // at 0.6 s and 0.8 s.
    if (hideAt >= 1.5) {
      EXPECT_EQ(display->m_txtDiamonds->text, std::to_string(c.target));
    }
  }
}

TEST_F(GameUITest, JumpTextPicksPerfectOrGoodAndCannotRestartWhileShowing) {
  auto& audio = game.app->audio();
  // A tutorial run would freeze the world at the perfect zone's hint.
  GameManager::Instance->m_isTutorial = false;
  Data::s_firstJumpFactor = 1.0f;
  display->ShowJumpText();
  EXPECT_TRUE(display->m_fxPerfect->activeSelf());
  EXPECT_FALSE(display->m_fxGood->activeSelf());
  Frames(1);
  const int sounds = audio.PlayCount("start_jetpack_fx");
  EXPECT_EQ(sounds, 1);
  game.app->RunFor(1.0);
  display->ShowJumpText();  // the same text, still up: nothing new
  Frames(1);
  EXPECT_EQ(audio.PlayCount("start_jetpack_fx"), sounds);
  // Now about 1.5 s after the first call. Had the second call restarted the text, it would still
  // be up here.
  game.app->RunFor(0.5);
  EXPECT_FALSE(display->m_fxPerfect->activeSelf()) << "gone 1.4 s after it started";

  Data::s_firstJumpFactor = 0.8f;
  display->ShowJumpText();
  EXPECT_TRUE(display->m_fxGood->activeSelf());
}

TEST_F(GameUITest, TutorialPromptsSwitchAndResumeTime) {
  display->ShowButtonNext(1, true);
  EXPECT_TRUE(display->m_finger1->activeSelf());
  EXPECT_FALSE(display->m_finger2->activeSelf());
  display->ShowButtonNext(2, true);
  EXPECT_FALSE(display->m_finger1->activeSelf());
  EXPECT_TRUE(display->m_finger2->activeSelf());
  // Step 3 with false leaves the second finger as it was.
  display->ShowButtonNext(3, false);
  EXPECT_TRUE(display->m_finger2->activeSelf());

  // The prompts animate on real time while the game is frozen.
  game.app->scene().time().timeScale = 0.0;
  const glm::vec3 before = display->m_finger2->transform().localScale();
  Frames(12);
  EXPECT_NE(display->m_finger2->transform().localScale(), before);
  // The click both hides the prompt and sets the time scale back to 1; without the second part the
  // game would stay frozen.
  display->onClickNextTutorial(2);
  EXPECT_EQ(game.app->scene().time().timeScale, 1.0);
  EXPECT_FALSE(display->m_finger2->activeSelf());
}

}  // namespace
}  // namespace zv
