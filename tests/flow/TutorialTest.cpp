// The two-step tutorial: hint 1 freezes the world in the perfect zone, the launch tap answers
// it, hint 2 waits for the tap after the up-fly, and two answered runs end the tutorial.
#include <gtest/gtest.h>

#include "flow/FlowGame.h"
#include "ui/GameUI.h"
#include "ui/WndMainMenu.h"

namespace zv {
namespace {

// Walks the tutorial through its hints by setting the jump factor and the state by hand, then
// updating and tapping. The state goes from 0 to 1 with the answer to hint 1, is set to 2 where
// the up-fly would have ended, and reaches 3 with the answer to hint 2. Only hint 1 stops time,
// and only its answer adds to the stored count of passed runs. A restart reads that count to
// decide whether the new run has a tutorial.
class TutorialTest : public test::FlowGame {
 protected:
  GameUI& display() { return *ui().m_gameUI; }
  bool Hint(int finger) {
    return (finger == 1 ? display().m_finger1 : display().m_finger2)->activeSelf();
  }
  double timeScale() { return app->scene().time().timeScale; }
  void Tap(bool down) { Game::Instance()->onClick(down); }

  /// One tutorial run: hint 1 in the perfect zone, the launch tap, hint 2, its tap.
  void PassOnce() {
    Data::s_firstJumpFactor = 1.0f;
    gm().FixedUpdate();
    Tap(true);
    Tap(false);
    gm().m_tutorialState = 2;
    gm().FixedUpdate();
    Tap(true);
    Tap(false);
  }
};

TEST_F(TutorialTest, HintsOpenAndCloseInOrder) {
  NewRun();
  ASSERT_TRUE(gm().m_isTutorial);
  const int passed = stats().IsTutorialPassed();

  Data::s_firstJumpFactor = 0.8f;
  gm().FixedUpdate();
  EXPECT_FALSE(Hint(1)) << "only the perfect zone opens hint 1";
  EXPECT_EQ(timeScale(), 1.0);

  Data::s_firstJumpFactor = 1.0f;
  gm().FixedUpdate();
  EXPECT_TRUE(Hint(1));
  EXPECT_TRUE(gm().m_isTutorialOpen);
  EXPECT_EQ(timeScale(), 0.0) << "the world stands still";

  Tap(false);
  EXPECT_TRUE(Hint(1)) << "a release answers nothing";
  EXPECT_EQ(gm().m_tutorialState, 0);
  EXPECT_EQ(timeScale(), 0.0);

  // Cleared so that the flag found below can come only from the tap that answers the hint.
  Data::s_isButtonPressed = false;
  Tap(true);
  EXPECT_FALSE(Hint(1));
  EXPECT_EQ(gm().m_tutorialState, 1);
  EXPECT_FALSE(gm().m_isTutorialOpen);
  EXPECT_EQ(timeScale(), 1.0);
  EXPECT_TRUE(Data::s_isButtonPressed) << "the answering tap is the launch tap";
  EXPECT_EQ(stats().IsTutorialPassed(), passed + 1);
  gm().FixedUpdate();
  EXPECT_FALSE(Hint(1)) << "hint 1 opens once per run";

  gm().m_tutorialState = 2;  // the up-fly ended with no finger down
  gm().FixedUpdate();
  EXPECT_TRUE(Hint(2));
  EXPECT_EQ(timeScale(), 1.0) << "time keeps running under hint 2";
  Tap(true);
  EXPECT_FALSE(Hint(2));
  EXPECT_EQ(gm().m_tutorialState, 3);
  EXPECT_FALSE(gm().m_isTutorial);
  EXPECT_EQ(stats().IsTutorialPassed(), passed + 1) << "hint 2 does not count again";
}

// With no hint open a tap must not move the state, or the player would lose hint 1 and gain a
// passed run without seeing it.
TEST_F(TutorialTest, ATapWithNoHintOpenChangesNoState) {
  NewRun();
  Tap(true);
  EXPECT_EQ(gm().m_tutorialState, 0);
  EXPECT_EQ(stats().IsTutorialPassed(), 0);
}

TEST_F(TutorialTest, TwoAnsweredRunsEndTheTutorialAndBringTheUpgradeButtons) {
  WndMainMenu& menu = *ui().m_mainMenu;
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    NewRun();
    EXPECT_TRUE(gm().m_isTutorial);
    PassOnce();
  }
  // Counted after the second answered run, so the one further call must come from the restart that
  // finds the tutorial finished.
  const int calls = menu.upgradeButtonCalls();
  NewRun();
  EXPECT_FALSE(gm().m_isTutorial);
  EXPECT_EQ(menu.upgradeButtonCalls(), calls + 1);
  EXPECT_TRUE(menu.upgradeButtonsShown());
  Data::s_firstJumpFactor = 1.0f;
  gm().FixedUpdate();
  EXPECT_FALSE(Hint(1));
  EXPECT_EQ(timeScale(), 1.0);
}

TEST_F(TutorialTest, SelfPlaySkipsTheTutorial) {
  // Set before the restart, because the restart decides whether the run has a tutorial.
  gm().m_isAutoPlay = true;
  NewRun();
  EXPECT_FALSE(gm().m_isTutorial);
  EXPECT_TRUE(ui().m_mainMenu->upgradeButtonsShown());
}

TEST_F(TutorialTest, GameOverClosesTheTutorialOfTheRun) {
  NewRun();
  Data::s_firstJumpFactor = 1.0f;
  gm().FixedUpdate();
  Tap(true);
  // The up-fly's end is set by hand, so hint 2 is open when the run ends and there is something to
  // close.
  gm().m_tutorialState = 2;
  gm().FixedUpdate();
  ASSERT_TRUE(Hint(2));
  Fly(Data::s_jumpLinePositionZ + 3.0f, 0.0f, true);
  // The 3 m run stays below this best, so it is no record and the game is over within the next
  // update; a record would hold the end back for two seconds.
  stats().MaxFlyDistance(50.0f);
  gm().FixedUpdate();
  EXPECT_FALSE(Hint(2));
  EXPECT_EQ(gm().m_tutorialState, 0);
  EXPECT_FALSE(gm().m_isTutorial);
  EXPECT_FALSE(gm().m_isTutorialOpen);
}

}  // namespace
}  // namespace zv
