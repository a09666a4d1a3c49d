// The player's progress through quits, a far-forward clock and an unwritable data directory, and
// the consent answer before any analytics line, through the whole game.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/UiAutomation.h"
#include "flow/GameManager.h"
#include "platform/services/AttributionSdk.h"
#include "platform/services/ConsentFlow.h"
#include "platform/services/DeviceAnalyticsSdk.h"
#include "platform/services/ProductAnalyticsSdk.h"
#include "platform/services/RewardedVideoSdk.h"
#include "platform/store/SqlitePrefStore.h"
#include "platform/ui/Text.h"
#include "progress/Stats.h"
#include "support/GameApp.h"
#include "ui/UIProc.h"
#include "ui/WndGameOver.h"
#include "ui/WndOfflineMoney.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

void ClickOrFail(Application& app, const std::string& path) {
  std::string error;
  ASSERT_TRUE(UiAutomation::Click(app.scene(), path, error)) << error;
}

TEST(ProgressSafety, AResultLeftOnScreenByAQuitComesBackOnceAndPaysOnce) {
  test::GameApp game;
  Application& first = game.Launch();
  first.RunFor(1.0);
  Stats::Instance().coins(1000);
  UIProc::Instance()->ShowGameOver(64, false);
  first.RunFor(2.0);
  first.Quit();

  for (int launch = 0; launch < 2; ++launch) {
    SCOPED_TRACE(launch);
    Application& app = game.Launch();
    app.RunFor(3.0);
    WndGameOver& result = *UIProc::Instance()->m_wndGameOver;
    if (launch == 0) {
      ASSERT_TRUE(result.IsVisible()) << "the unpaid result is shown again";
      EXPECT_EQ(result.m_txtCoins->text, "128");
      ClickOrFail(app, "UIProc/WndGameOver/BtnGet");
      app.RunFrames(1);
    }
    EXPECT_FALSE(result.IsVisible());
    EXPECT_EQ(Stats::Instance().coins(), 1128) << "paid once";
    EXPECT_EQ(Stats::Instance().TotalCoins(), 1128);
    app.Quit();
  }
}

TEST(ProgressSafety, TheTimeAwayIsOfferedOnlyOnceAResultLeftUnpaidIsPaid) {
  test::GameApp game;
  Application& first = game.Launch();
  first.RunFor(1.0);
  UIProc::Instance()->ShowGameOver(64, false);
  first.RunFor(2.0);
  first.Quit();

  game.options.debugSave = true;
  game.options.clockOffset = 60.0;  // away a minute
  Application& app = game.Launch();
  app.RunFor(3.0);
  UIProc& ui = *UIProc::Instance();
  ASSERT_TRUE(ui.m_wndGameOver->IsVisible());
  EXPECT_FALSE(ui.m_offlineMoney->IsVisible()) << "no welcome over an unpaid result";
  ClickOrFail(app, "UIProc/WndGameOver/BtnGet");
  app.RunFor(1.0);
  EXPECT_TRUE(ui.m_offlineMoney->IsVisible()) << "the time away is offered after the payout";
}

TEST(ProgressSafety, AnOfflineOfferLeftOpenByAQuitComesBackWithWhatWasEarnedSince) {
  test::GameApp game;
  game.Launch().Quit();
  game.options.debugSave = true;
  game.options.clockOffset = 60.0;  // away a minute: 45 coins at cash level 1
  Application& offered = game.Launch();
  offered.RunFor(1.0);
  WndOfflineMoney& window = *UIProc::Instance()->m_offlineMoney;
  ASSERT_TRUE(window.IsVisible());
  const int first = window.money();
  EXPECT_GE(first, 44);
  offered.Quit();

  game.options.clockOffset = 0.0;
  Application& again = game.Launch();
  again.RunFor(1.0);
  WndOfflineMoney& shown = *UIProc::Instance()->m_offlineMoney;
  ASSERT_TRUE(shown.IsVisible()) << "the unpaid offer is shown again";
  EXPECT_GE(shown.money(), first);
  const int offer = shown.money();
  ClickOrFail(again, "UIProc/WndOfflineMoney/BtnGet");
  again.RunFrames(1);
  EXPECT_EQ(Stats::Instance().coins(), offer);
  again.Quit();

  Application& last = game.Launch();
  last.RunFor(1.0);
  EXPECT_FALSE(UIProc::Instance()->m_offlineMoney->IsVisible()) << "never paid twice";
  EXPECT_EQ(Stats::Instance().coins(), offer);
}

TEST(ProgressSafety, OneFarForwardStartDoesNotStopOfflineEarnings) {
  test::GameApp game;
  game.Launch().Quit();
  game.options.debugSave = true;
  game.options.clockOffset = 3'000'000'000.0;
  Application& far = game.Launch();
  far.RunFor(1.0);
  if (UIProc::Instance()->m_offlineMoney->IsVisible()) {
    ClickOrFail(far, "UIProc/WndOfflineMoney/BtnGet");
  }
  far.Quit();

  game.options.clockOffset = 0.0;
  Application& back = game.Launch();
  back.RunFor(1.0);
  EXPECT_EQ(Stats::Instance().DaysFromStart(), 0) << "the time is the device's again";
  back.Quit();
  // An hour away pays again.
  game.options.clockOffset = 3600.0;
  Application& later = game.Launch();
  later.RunFor(1.0);
  ASSERT_TRUE(UIProc::Instance()->m_offlineMoney->IsVisible());
  EXPECT_EQ(UIProc::Instance()->m_offlineMoney->money(), 200);
}

std::size_t AnalyticsLines(const test::GameApp& game) {
  return game.Lines(AttributionSdk::kFileName).size() +
         game.Lines(ProductAnalyticsSdk::kFileName).size() +
         game.Lines(DeviceAnalyticsSdk::kFileName).size();
}

TEST(ProgressSafety, NoAnalyticsLineBeforeTheConsentAnswerAndTheWaitingOnesFollowTheAnswer) {
  for (const bool accept : {true, false}) {
    SCOPED_TRACE(accept);
    test::GameApp game;
    game.options.consent = "ask";
    Application& app = game.Launch();
    app.RunFor(3.0);  // the first runs start and are reported, unanswered
    ASSERT_NE(app.consent().dialog(), nullptr);
    EXPECT_EQ(AnalyticsLines(game), 0u);
    ClickOrFail(app, std::string("ConsentDialog/") + (accept ? "BtnAccept" : "BtnDecline"));
    app.RunFor(1.0);
    const auto device = game.Lines(DeviceAnalyticsSdk::kFileName);
    if (accept) {
      ASSERT_FALSE(device.empty());
      EXPECT_EQ(device.front()["event"], "LEVEL_START") << "what waited goes out first";
    } else {
      EXPECT_EQ(AnalyticsLines(game), 0u) << "a decline sends no analytics";
    }
    EXPECT_EQ(app.ads().hasUserConsent(), accept);
  }
}

TEST(ProgressSafety, TheSettingsConsentFormReachesTheAdSdkAtOnce) {
  test::GameApp game;
  game.options.consent = "ask";
  Application& app = game.Launch();
  ClickOrFail(app, "ConsentDialog/BtnAccept");
  app.RunFor(1.0);
  ASSERT_TRUE(app.ads().hasUserConsent());
  const std::size_t before = game.Lines(DeviceAnalyticsSdk::kFileName).size();
  app.consent().ShowConsentForm({});
  app.RunFrames(1);
  ClickOrFail(app, "ConsentForm/BtnDecline");
  EXPECT_FALSE(app.ads().hasUserConsent());
  app.RestartRun();
  EXPECT_EQ(game.Lines(DeviceAnalyticsSdk::kFileName).size(), before)
      << "nothing more is sent after the new answer";
}

/// The real binary as an unprivileged user on a data directory that user cannot write.
TEST(ProgressSafety, AReadOnlyDataDirectoryIsLeftUntouchedAndThePlayerIsTold) {
  if (::geteuid() != 0 || std::system("command -v setpriv >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "needs root and setpriv to run the game as another user";
  }
  const fs::path dir = fs::temp_directory_path() / ("zorvane-ro-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  {
    fs::create_directories(dir);
    SqlitePrefStore store(dir / SqlitePrefStore::kFileName);
    store.SetInt("num_coins", 777);
    store.SetInt("curr_level", 9);
    store.SetInt(ConsentFlow::kAnswerKey, 1);
    ASSERT_TRUE(store.Save());
  }
  const auto bytes = [&] {
    std::ifstream in(dir / SqlitePrefStore::kFileName, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string before = bytes();
  ASSERT_EQ(std::system(
                ("chown -R 65534:65534 '" + dir.string() + "' && chmod 0500 '" + dir.string() + "'")
                    .c_str()),
            0);
  const fs::path out = fs::temp_directory_path() / ("zorvane-ro-out-" + std::to_string(::getpid()));
  const std::string cmd =
      "printf 'wait 2\\nstate\\nset num_coins 800\\nquit\\n' | setpriv --reuid=65534 "
      "--regid=65534 --clear-groups '" +
      std::string(ZORVANE_BINARY) + "' --headless --data-dir '" + dir.string() + "' --script - >'" +
      out.string() + "' 2>/dev/null";
  const int status = std::system(cmd.c_str());
  std::ifstream in(out);
  std::string line;
  std::getline(in, line);
  fs::remove(out);
  const std::string after = bytes();
  fs::permissions(dir, fs::perms::owner_all);
  fs::remove_all(dir);

  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const nlohmann::json state = nlohmann::json::parse(line, nullptr, false);
  ASSERT_TRUE(state.is_object()) << line;
  EXPECT_EQ(state["stats"]["coins"], 777) << "the saved progress is read";
  EXPECT_EQ(state["stats"]["level"], 9);
  const nlohmann::json& message = state["windows"]["wndMessage"];
  EXPECT_TRUE(message["visible"].get<bool>());
  EXPECT_NE(message["texts"]["UIProc/wndMessage/Text"].get<std::string>().find("cannot be saved"),
            std::string::npos);
  EXPECT_EQ(after, before) << "the file is left untouched";
}

}  // namespace
}  // namespace zv
