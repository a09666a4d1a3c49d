// The loop between runs through the whole game with self-play: a run, its result screen and
// payout, an upgrade bought in the menu with exactly its price, and a next run that flies
// farther for it.
#include <string>

#include <gtest/gtest.h>

#include "app/UiAutomation.h"
#include "progress/Stats.h"
#include "support/GameApp.h"

namespace zv {
namespace {

class WholeLoop : public ::testing::Test {
 protected:
  void SetUp() override {
    game.options.autoplay = true;
    app = &game.Launch();
    app->RunFor(1.5);  // past the loading screen
  }

  nlohmann::json State() const { return app->State(); }
  bool Visible(const char* window) const {
    return State()["windows"][window]["visible"].get<bool>();
  }
  void Click(const std::string& path) {
    std::string error;
    ASSERT_TRUE(UiAutomation::Click(app->scene(), path, error)) << error;
    app->RunFrames(1);
  }
  /// Taps to start, lets self-play fly the run to its end, and returns the metres flown.
  float FlyARun() {
    app->Pointer(PointerEvent::Type::Down);
    app->RunFrames(1);
    app->Pointer(PointerEvent::Type::Up);
    for (int i = 0; i < 60 * 120 && !State()["data"]["s_isGameOver"].get<bool>(); ++i)
      app->RunFrame();
    EXPECT_TRUE(State()["data"]["s_isGameOver"].get<bool>()) << "the run ends";
    return State()["data"]["s_distanceInAir"].get<float>();
  }

  test::GameApp game;
  Application* app = nullptr;
};

TEST_F(WholeLoop, ThePayoutAndAnUpgradeLeadToALongerNextRun) {
  ASSERT_TRUE(Visible("WndMainMenu"));
  const float first = FlyARun();
  ASSERT_GT(first, 5.0f);
  // The result screen waits for the payout: taken here by hand, not by self-play.
  app->SetAutoPlay(false);
  for (int i = 0; i < 60 * 5 && !Visible("WndGameOver"); ++i) app->RunFrame();
  ASSERT_TRUE(Visible("WndGameOver"));
  app->RunFor(2.0);  // the buttons have popped in
  const int metres = Stats::Instance().scores();
  EXPECT_EQ(metres, static_cast<int>(first));
  // Savings that the payout tops up to exactly the rocket's price of 500.
  const int savings = 500 - 2 * metres;
  ASSERT_GE(savings, 0);
  Stats::Instance().coins(savings);
  const int total = Stats::Instance().TotalCoins();
  Click("UIProc/WndGameOver/BtnGet");
  EXPECT_EQ(Stats::Instance().coins(), 500);
  EXPECT_EQ(Stats::Instance().TotalCoins(), total + 2 * metres);
  EXPECT_FALSE(Visible("WndGameOver"));
  ASSERT_TRUE(Visible("WndMainMenu"));

  Click("UIProc/WndMainMenu/BottomMenu/BtnUpgradeRocket");
  EXPECT_EQ(Stats::Instance().coins(), 0);
  EXPECT_EQ(Stats::Instance().forwardLevel(), 2);
  EXPECT_EQ(State()["windows"]["WndMainMenu"]["texts"]
                   ["UIProc/WndMainMenu/BottomMenu/BtnUpgradeRocket/PriceBar/TxtPrice"],
            "750");

  app->SetAutoPlay(true);
  const float second = FlyARun();
  EXPECT_GT(second, first) << "the upgraded rocket flies farther";
}

}  // namespace
}  // namespace zv
