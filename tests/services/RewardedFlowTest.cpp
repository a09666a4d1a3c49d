// Rewarded videos through the whole game: consent, the SDK stand-in's overlay, the facade's
// callback, the sound mute while a video shows, and the failing-load retry.
#include <gtest/gtest.h>

#include "platform/services/RewardedVideoSdk.h"
#include "progress/Stats.h"
#include "run/Data.h"
#include "services/ADs.h"
#include "services/SoundsMan.h"
#include "support/GameApp.h"

namespace zv {
namespace {

TEST(RewardedFlow, WatchedVideoPaysOnceAndTheGameIsMutedMeanwhile) {
  test::GameApp game;
  Application& app = game.Launch();
  EXPECT_FALSE(ADs::HasRewardedVideo()) << "loading takes a moment after consent";
  app.RunFor(2.0);
  ASSERT_TRUE(ADs::HasRewardedVideo());

  std::vector<int> rewards;
  ASSERT_TRUE(ADs::ShowRewardedVideo([&](int v) { rewards.push_back(v); }));
  app.RunFrames(1);
  ASSERT_TRUE(app.ads().isShowing());
  EXPECT_TRUE(SoundsMan::m_sfxMute) << "sound effects are muted while a video shows";

  // A tap on the video never reaches the play area.
  Data::s_isButtonPressed = false;
  app.Pointer(PointerEvent::Type::Down);
  app.RunFrames(1);
  app.Pointer(PointerEvent::Type::Up);
  app.RunFrames(1);
  EXPECT_FALSE(Data::s_isButtonPressed);

  ASSERT_TRUE(app.ads().Finish());
  app.RunFrames(1);
  EXPECT_EQ(rewards, std::vector<int>{0});
  EXPECT_EQ(Stats::Instance().GetParamInt("ad_impr_rewarded", 0), 1);
  EXPECT_FALSE(SoundsMan::m_sfxMute) << "restored from the stored setting";
  app.RunFor(2.0);
  EXPECT_TRUE(ADs::HasRewardedVideo()) << "the next video loads after a close";

  // Closed early: nothing paid, nothing counted.
  ASSERT_TRUE(ADs::ShowRewardedVideo([&](int v) { rewards.push_back(v); }));
  app.RunFrames(1);
  ASSERT_TRUE(app.ads().Close());
  app.RunFrames(1);
  EXPECT_EQ(rewards.size(), 1u);
  EXPECT_EQ(Stats::Instance().GetParamInt("ad_impr_rewarded", 0), 1);
  EXPECT_EQ(app.ads().impressions(), 2);
}

TEST(RewardedFlow, FailingLoadsAreRetriedEveryTwoSecondsAndNeverReady) {
  test::GameApp game;
  game.options.ads = "fail-load";
  Application& app = game.Launch();
  int requestsBefore = 0;
  for (int second = 0; second < 12; ++second) {
    app.RunFor(1.0);
    EXPECT_FALSE(ADs::HasRewardedVideo());
    if (second == 2) requestsBefore = app.ads().loadRequestCount();
  }
  // One load answers in 1 s and the retry comes 2 s after each failure.
  EXPECT_GE(app.ads().loadRequestCount() - requestsBefore, 3);
  EXPECT_FALSE(ADs::ShowRewardedVideo([](int) { FAIL() << "no video was ready"; }));
}

TEST(RewardedFlow, NothingLoadsBeforeConsentOrWithoutTheSdk) {
  test::GameApp game;
  game.options.consent = "ask";
  Application& asked = game.Launch();
  asked.RunFor(3.0);
  EXPECT_EQ(asked.ads().loadRequestCount(), 0) << "the dialog is not answered yet";

  std::filesystem::remove_all(game.dir());
  game.options.consent = "accept";
  game.options.ads = "none";
  Application& silent = game.Launch();
  silent.RunFor(5.0);
  EXPECT_FALSE(ADs::HasRewardedVideo());
  EXPECT_FALSE(ADs::ShowRewardedVideo([](int) {}));
}

}  // namespace
}  // namespace zv
