// Over a session of self-played runs the interface's effect queues drain: the live effects (the
// fuel bar's bounce when it shows, the distance's pop, the result screen's count-up and pop-ins)
// are no more after any later run than after the first, counted at the same point of each loop,
// the main menu waiting for the next tap.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/UiAutomation.h"
#include "fx/EffectProc.h"
#include "support/GameApp.h"
#include "ui/GameUI.h"

namespace zv {
namespace {

class EffectsDrain : public ::testing::Test {
 protected:
  void SetUp() override {
    game.options.autoplay = true;
    app = &game.Launch();
    ASSERT_TRUE(app->SetPreference("isTutorialPassed", 2));
    app->RunFor(1.5);  // past the loading screen
  }

  bool GameOver() const { return app->State()["data"]["s_isGameOver"].get<bool>(); }
  std::size_t Effects() const { return app->State()["process"]["effects"].get<std::size_t>(); }

  /// A tap, the self-played run to its end, the plain payout and any offer declined by
  /// themselves, back to the menu; the windows that wait for the player are put away first.
  void PlayARun() {
    for (const char* window : {"WndRateUS", "WndMessage", "WndOfflineMoney"}) {
      std::string error;
      UiAutomation::SetWindowVisible(window, false, error);
    }
    app->Pointer(PointerEvent::Type::Down);
    app->RunFrames(1);
    app->Pointer(PointerEvent::Type::Up);
    app->RunFrames(1);
    for (int i = 0; i < 60 * 200 && !GameOver(); ++i) app->RunFrame();
    ASSERT_TRUE(GameOver()) << "the run ends";
    distances.push_back(app->State()["data"]["s_distanceInAir"].get<float>());
    app->RunFor(7.0);
  }

  test::GameApp game;
  Application* app = nullptr;
  std::vector<float> distances;
};

TEST_F(EffectsDrain, LiveEffectsStayFlatOverRuns) {
  std::vector<std::size_t> counts;
  for (int run = 0; run < 5; ++run) {
    PlayARun();
    if (HasFatalFailure()) return;
    counts.push_back(Effects());
  }
  for (float d : distances) EXPECT_GT(d, 5.0f) << "every run flew";
  for (std::size_t i = 1; i < counts.size(); ++i) {
    EXPECT_LE(counts[i], counts[0])
        << "after run " << i + 1 << "; after each run: " << ::testing::PrintToString(counts);
  }
  // The fuel bar, shown once in every run, holds no more than the bounce of its last show.
  GameUI* display = app->scene().FindObjectOfType<GameUI>(true);
  ASSERT_NE(display, nullptr);
  ASSERT_TRUE(display->m_fuelBar.get());
  if (const EffectProc* bar = display->m_fuelBar->GetComponent<EffectProc>()) {
    EXPECT_LE(bar->effects().size(), 3u);
  }
}

}  // namespace
}  // namespace zv
