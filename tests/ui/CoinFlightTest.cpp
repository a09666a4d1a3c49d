// The payout's coins flying from the result screen to the menu's coin counter: the counter
// starts at the balance before the payout, counts up as the coins arrive, never reads more than
// the stored balance, and ends on it; plainly and for the video alike.
#include "ui/CoinFlight.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/UiAutomation.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/ui/Text.h"
#include "progress/Stats.h"
#include "services/ADs.h"
#include "services/MusicPlayer.h"
#include "support/GameApp.h"
#include "ui/UIProc.h"
#include "ui/WndGameOver.h"
#include "ui/WndMainMenu.h"

namespace zv {
namespace {

// One payout: the distance sets the coins of the run, and video doubles them by way of the
// rewarded video button.
struct PayoutCase {
  const char* name;
  int distance;
  bool video;
};

// GoogleTest finds this by argument lookup and prints the name in its messages instead of the raw
// bytes of the struct.
void PrintTo(const PayoutCase& c, std::ostream* out) { *out << c.name; }

class CoinFlightTest : public ::testing::TestWithParam<PayoutCase> {
 protected:
  void SetUp() override { app = &game.Launch(); }
  UIProc& ui() { return *UIProc::Instance(); }
  // std::stoi stops at the first character that isn't a digit and throws if there is none, so the
  // label has to be a plain number.
  int Counter() { return std::stoi(ui().m_mainMenu->m_txtCoins->text); }
  // The flight in the scene, or null when there is none; the test reads null as every coin having
  // arrived.
  CoinFlight* Flight() {
    const std::vector<CoinFlight*> all = app->scene().FindObjectsOfType<CoinFlight>();
    return all.empty() ? nullptr : all.front();
  }

  test::GameApp game;
  Application* app = nullptr;
};

TEST_P(CoinFlightTest, TheCoinsFlyToTheCounterWhichEndsOnThePaidBalance) {
  const PayoutCase& c = GetParam();
  // A known balance, so that the payout can be told from the difference.
  Stats::Instance().coins(250);
  if (c.video) {
    // The video takes a while to load, and the button for the doubled payout needs it; the wait
    // gives up after 600 frames.
    for (int i = 0; i < 600 && !ADs::HasRewardedVideo(); ++i) app->RunFrame();
    ASSERT_TRUE(ADs::HasRewardedVideo());
  }
  ui().ShowGameOver(c.distance, false);
  app->RunFor(2.0);
  ASSERT_NE(MusicPlayer::Instance, nullptr);
  MusicPlayer& music = *MusicPlayer::Instance;
  // Read before the click, while no coin is flying, as the level the music must come back to.
  const float full = music.m_music->volume();
  ASSERT_GT(full, 0.0f);
  std::string error;
  ASSERT_TRUE(UiAutomation::Click(
      app->scene(), c.video ? "UIProc/WndGameOver/BtnGetX2" : "UIProc/WndGameOver/BtnGet", error))
      << error;
  if (c.video) {
    ASSERT_TRUE(app->EndAd(true));
  }
  // The stored balance already holds the whole payout while the coins are still in the air; only
  // the label lags behind it.
  const int paid = Stats::Instance().coins() - 250;
  ASSERT_EQ(paid, WndGameOver::CoinsOfRun(c.distance) * (c.video ? 2 : 1));

  CoinFlight* flight = Flight();
  ASSERT_NE(flight, nullptr) << "the coins fly";
  EXPECT_EQ(flight->coins(), CoinFlight::CoinsFor(paid));
  EXPECT_EQ(Counter(), 250) << "the counter starts at the balance before the payout";
  // The lowered music level with 1% to spare for rounding.
  const float loud = MusicPlayer::kDuckLevel * 1.01f * full;
  int last = Counter();
  int ticks = 0;
  float loudestTick = 0.0f;
  // The length of the flight in frames at 60 a second, plus 3 to spare for the ends. A flight of
  // 1.5 s would be watched for 90 + 3 = 93 frames.
  const int frames = static_cast<int>(CoinFlight::TotalSeconds(flight->coins()) * 60.0f) + 3;
  for (int frame = 0; frame < frames; ++frame) {
    app->RunFrames(1);
    const int now = Counter();
    ASSERT_GE(now, last) << "it only counts up";
    ASSERT_LE(now, Stats::Instance().coins()) << "never more than the balance";
    if (now > last) {
      // Counts frames in which the label rose, not coins: two coins landing in one frame make one
      // tick, hence the one less than kMinCoins allowed below.
      ++ticks;
      loudestTick = std::max(loudestTick, music.m_music->volume());
    }
    last = now;
  }
  EXPECT_EQ(Flight(), nullptr) << "every coin has arrived";
  EXPECT_EQ(Counter(), Stats::Instance().coins()) << "the counter ends on the paid balance";
  EXPECT_GE(ticks, CoinFlight::kMinCoins - 1) << "coin by coin";
  // loudestTick starts at 0 and would pass with no tick at all, so this check relies on the count
  // of ticks above.
  EXPECT_LT(loudestTick, loud) << "the music steps back for every tick";
  app->RunFor(1.0);
  EXPECT_FLOAT_EQ(music.m_music->volume(), full) << "and comes back after";
}

// The last argument turns each case's name into the test's name, so names must be unique and made
// of letters and digits.
INSTANTIATE_TEST_SUITE_P(Payouts, CoinFlightTest,
                         ::testing::Values(PayoutCase{"Short", 3, false},
                                           PayoutCase{"Long", 900, false},
                                           PayoutCase{"Video", 40, true}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(CoinFlightRules, CoinsGrowWithThePayoutWithinTheirBounds) {
  struct Case {
    int paid, coins;
  };
  // Nothing or less pays no coins, and small payouts are lifted to the minimum. Between the bounds
  // 64 gives 8 and 168 gives 13, which agrees with the rounded square root (12.96 for 168). The
  // huge payout stops at the maximum.
  for (const Case c :
       {Case{0, 0}, Case{-5, 0}, Case{1, CoinFlight::kMinCoins}, Case{10, CoinFlight::kMinCoins},
        Case{64, 8}, Case{168, 13}, Case{100000, CoinFlight::kMaxCoins}}) {
    EXPECT_EQ(CoinFlight::CoinsFor(c.paid), c.coins) << c.paid;
  }
  EXPECT_FLOAT_EQ(CoinFlight::TotalSeconds(0), 0.0f);
  EXPECT_LT(CoinFlight::TotalSeconds(CoinFlight::kMaxCoins), 1.6f)
      << "the payout's tempo stays quick";
}

}  // namespace
}  // namespace zv
