// The player's progress through quits, a far-forward clock and an unwritable data directory, and
// the consent answer before any analytics line, through the whole game.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/UiAutomation.h"
#include "flow/GameManager.h"
#include "platform/core/DateTime.h"
#include "platform/core/Platform.h"
#include "platform/services/AttributionSdk.h"
#include "platform/services/ConsentFlow.h"
#include "platform/services/DeviceAnalyticsSdk.h"
#include "platform/services/ProductAnalyticsSdk.h"
#include "platform/services/RewardedVideoSdk.h"
#include "platform/store/PrefStore.h"
#include "platform/store/SqlitePrefStore.h"
#include "platform/ui/Text.h"
#include "progress/Stats.h"
#include "support/GameApp.h"
#include "ui/UIProc.h"
#include "ui/WndGameOver.h"
#include "ui/WndMessage.h"
#include "ui/WndOfflineMoney.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

// Clicks the object at a scene path. A failure is fatal to the test's result but returns only from
// this helper, so the caller's next lines still run.
void ClickOrFail(Application& app, const std::string& path) {
  std::string error;
  ASSERT_TRUE(UiAutomation::Click(app.scene(), path, error)) << error;
}

// The first launch leaves a result unpaid, the second pays it and the third must find nothing to
// show. 64 metres pay 2 x 64 = 128 coins, so 1000 becomes 1128 and has to stay there.
TEST(ProgressSafety, AResultLeftOnScreenByAQuitComesBackOnceAndPaysOnce) {
  test::GameApp game;
  Application& first = game.Launch();
  first.RunFor(1.0);
  Stats::Instance().coins(1000);
  UIProc::Instance()->ShowGameOver(64, false);
  first.RunFor(2.0);
  // Quits with the result still open and its button never pressed, so the payout has to survive in
  // the save.
  first.Quit();

  for (int launch = 0; launch < 2; ++launch) {
    SCOPED_TRACE(launch);
    Application& app = game.Launch();
    app.RunFor(3.0);
    // Fetched again on each pass, as the window belongs to the launch just made.
    WndGameOver& result = *UIProc::Instance()->m_wndGameOver;
    if (launch == 0) {
      ASSERT_TRUE(result.IsVisible()) << "the unpaid result is shown again";
      EXPECT_EQ(result.m_txtCoins->text, "128");
      ClickOrFail(app, "UIProc/WndGameOver/BtnGet");
      app.RunFrames(1);
    }
    // Checked on both passes: after the payout on the first, and without any click on the second.
    EXPECT_FALSE(result.IsVisible());
    EXPECT_EQ(Stats::Instance().coins(), 1128) << "paid once";
    EXPECT_EQ(Stats::Instance().TotalCoins(), 1128);
    app.Quit();
  }
}

// Two windows compete for the same start, an unpaid result and the welcome for the time away. The
// result must come first and the welcome only after it is paid.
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
  // The offer is not expected in the frame of the click; a second of play lets it come up.
  app.RunFor(1.0);
  EXPECT_TRUE(ui.m_offlineMoney->IsVisible()) << "the time away is offered after the payout";
}

// Four launches on one save: the first sets the time of the last visit, the second is offered a
// minute's earnings and quits without taking them, the third takes them, and the fourth must offer
// nothing.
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
  // One coin below the expected 45 is tolerated.
  EXPECT_GE(first, 44);
  offered.Quit();

  // The clock is back at the device's own time, so the minute away no longer counts by itself; an
  // amount that has not shrunk must come from the offer that was kept.
  game.options.clockOffset = 0.0;
  Application& again = game.Launch();
  again.RunFor(1.0);
  WndOfflineMoney& shown = *UIProc::Instance()->m_offlineMoney;
  ASSERT_TRUE(shown.IsVisible()) << "the unpaid offer is shown again";
  // A lower bound, because the time since the quit may add to the kept offer.
  EXPECT_GE(shown.money(), first);
  // Read before the click, to be compared with the balance after it.
  const int offer = shown.money();
  ClickOrFail(again, "UIProc/WndOfflineMoney/BtnGet");
  again.RunFrames(1);
  // The save had no coins before, so the balance equals the offer exactly.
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
  // Three thousand million seconds, about 95 years ahead.
  game.options.clockOffset = 3'000'000'000.0;
  Application& far = game.Launch();
  far.RunFor(1.0);
  // Whether this start makes an offer is left open; one that is made is taken, so that it cannot
  // come back as an unpaid offer in the launches below.
  if (UIProc::Instance()->m_offlineMoney->IsVisible()) {
    ClickOrFail(far, "UIProc/WndOfflineMoney/BtnGet");
  }
  far.Quit();

  game.options.clockOffset = 0.0;
  // The save now holds a visit from the far future, and this start has to return to the present
  // for later absences to count again.
  Application& back = game.Launch();
  back.RunFor(1.0);
  EXPECT_EQ(Stats::Instance().DaysFromStart(), 0) << "the time is the device's again";
  back.Quit();
  // An hour away pays again.
  game.options.clockOffset = 3600.0;
  Application& later = game.Launch();
  later.RunFor(1.0);
  ASSERT_TRUE(UIProc::Instance()->m_offlineMoney->IsVisible());
  // At the 45 coins a minute of the test above, an hour would come to 2700; 200 is the cap.
  EXPECT_EQ(UIProc::Instance()->m_offlineMoney->money(), 200);
}

// Puts something that is not a save at the save's path, starts the game, and follows the message
// to the place where the old file was kept. A second start on the same directory must be quiet.
TEST(ProgressSafety, AnUnreadableSaveIsKeptAsideAndThePlayerIsToldOnceInTheirLanguage) {
  // `make` creates the bad file at the path it is given, and `words` is a fragment expected in the
  // message in that locale.
  struct Case {
    const char* name;
    const char* locale;
    std::function<void(const fs::path&)> make;
    const char* words;
  } cases[] = {
      {"damaged", "en", [](const fs::path& p) { std::ofstream(p) << std::string(4096, 'x'); },
       "could not be read, so it starts again"},
      {"fifo", "ru", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
       "не удалось прочитать"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::GameApp game;
    game.options.locale = c.locale;
    // Made by hand, because the bad file has to be in place before the first launch.
    fs::create_directories(game.dir());
    c.make(game.dir() / SqlitePrefStore::kFileName);
    // An ASSERT inside `make` leaves only that lambda, so its failure is picked up here.
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ::alarm(30);  // a FIFO opened for reading would wait for ever
    // SIGALRM by default ends the process, so a start that hangs becomes a failed test instead of
    // a stuck one; the alarm is cancelled as soon as the launch returns.
    Application& app = game.Launch();
    ::alarm(0);
    app.RunFor(1.0);
    WndMessage& message = *UIProc::Instance()->m_msg;
    ASSERT_TRUE(message.IsVisible());
    const std::string text = message.m_text->text;
    EXPECT_NE(text.find(c.words), std::string::npos) << text;
    const std::string copy = Platform::Prefs().keptAsideAt();
    ASSERT_FALSE(copy.empty());
    std::string shown = text;
    // The message is broken into lines, and a break may fall inside the path; without the newlines
    // the path can be found whole.
    std::erase(shown, '\n');
    EXPECT_NE(shown.find(copy), std::string::npos) << "the message says where the copy is";
    message.onClickOK();
    app.RunFor(1.0);
    EXPECT_FALSE(message.IsVisible()) << "told once";
    // The fresh store that replaced the bad file must be able to save.
    EXPECT_FALSE(Platform::Prefs().SaveFailing());
    app.Quit();
    game.Launch().RunFor(1.0);
    EXPECT_FALSE(UIProc::Instance()->m_msg->IsVisible()) << "a later start says nothing";
  }
}

/// The real binary sent a stop signal in the middle of a long wait: it quits as on a window close
/// (exit 0, the replay of the run written, private) instead of dying.
TEST(ProgressSafety, AStopSignalQuitsInOrderAndTheReplayIsPrivate) {
  for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(sig);
    // The process id and the signal number keep parallel test runs and the three passes out of
    // each other's directories.
    const fs::path dir = fs::temp_directory_path() /
                         ("zorvane-sig-" + std::to_string(::getpid()) + "-" + std::to_string(sig));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path script = dir / "script.txt";
    const fs::path replay = dir / "run.replay";
    // Far longer than the test lasts, so only the signal can bring the game to its end.
    std::ofstream(script) << "wait 1000000\n";
    // The strings are built before the fork, which leaves the child nothing to do but set its
    // umask and exec.
    const std::string data = (dir / "data").string();
    const std::string scriptText = script.string();
    const std::string replayText = replay.string();
    const pid_t child = fork();
    if (child == 0) {
      ::umask(022);
      // Under a umask of 022 an ordinary new file would be 0644, so the 0600 checked below has to
      // come from the game itself.
      execl(ZORVANE_BINARY, ZORVANE_BINARY, "--headless", "--consent", "accept", "--data-dir",
            data.c_str(), "--script", scriptText.c_str(), "--record", replayText.c_str(),
            static_cast<char*>(nullptr));
      // Reached only if the exec fails. It leaves without running the exit handlers copied from
      // the test process, and 127 fails the status check below.
      _exit(127);
    }
    // Once the save exists the game is playing its frames.
    for (int i = 0; i < 200 && !fs::exists(dir / "data" / SqlitePrefStore::kFileName); ++i)
      ::usleep(20'000);
    ::usleep(300'000);
    ::kill(child, sig);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A process that dies of the signal has WIFEXITED false, so this holds only if the game caught
    // it and left by itself.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    ASSERT_TRUE(fs::exists(replay)) << "the quit wrote the replay";
    // The mask keeps just the permission bits, which must be exactly 0600.
    EXPECT_EQ(fs::status(replay).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    fs::remove_all(dir);
  }
}

// Swings the device clock a month ahead and back four times, taking any offer that appears, and
// adds up what was paid.
TEST(ProgressSafety, ADeviceClockMovedForwardAndBackFourTimesPaysOneAbsenceAtMost) {
  test::GameApp game;
  // Read once, so that all launches are placed relative to the same moment.
  const std::int64_t now = DateTime::SystemNowLocal().ticks;
  constexpr std::int64_t kMonth = 30LL * 86400 * DateTime::kTicksPerSecond;
  game.options.startTicks = now;
  // Records a first visit at the present time, from which the first jump is measured.
  game.Launch().Quit();
  int paid = 0;
  for (int cycle = 0; cycle < 4; ++cycle) {
    // Each cycle is two launches, one at the moved clock and one back at the present, eight in
    // all.
    for (const std::int64_t device : {now + kMonth, now}) {
      SCOPED_TRACE(testing::Message() << "cycle " << cycle << (device == now ? ", back" : ""));
      game.options.startTicks = device;
      Application& app = game.Launch();
      app.RunFor(1.0);
      WndOfflineMoney& window = *UIProc::Instance()->m_offlineMoney;
      if (window.IsVisible()) {
        const int coins = Stats::Instance().coins();
        ClickOrFail(app, "UIProc/WndOfflineMoney/BtnGet");
        app.RunFrames(1);
        // Adds the change in balance and not the amount shown, so it counts what was really paid.
        paid += Stats::Instance().coins() - coins;
      }
      app.Quit();
    }
  }
  // Paying the cap of 200 in each cycle would give 800.
  EXPECT_EQ(paid, 200) << "one honest month away, capped, and nothing for the cycles after it";
}

// Sums the lines of the three analytics logs, so zero means that none of them has written
// anything.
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
    // The dialog is still up, so the empty logs checked next belong to a player who has not
    // answered.
    ASSERT_NE(app.consent().dialog(), nullptr);
    EXPECT_EQ(AnalyticsLines(game), 0u);
    ClickOrFail(app, std::string("ConsentDialog/") + (accept ? "BtnAccept" : "BtnDecline"));
    app.RunFor(1.0);
    const auto device = game.Lines(DeviceAnalyticsSdk::kFileName);
    if (accept) {
      ASSERT_FALSE(device.empty());
      // The oldest line is the start reported while the question was open, which shows that events
      // were held back and not dropped.
      EXPECT_EQ(device.front()["event"], "LEVEL_START") << "what waited goes out first";
    } else {
      EXPECT_EQ(AnalyticsLines(game), 0u) << "a decline sends no analytics";
    }
    // The ad SDK gets the same answer as the analytics, in both directions.
    EXPECT_EQ(app.ads().hasUserConsent(), accept);
  }
}

// Accepts at launch, then withdraws through the settings form, and looks at the ad SDK and the
// device analytics log.
TEST(ProgressSafety, TheSettingsConsentFormReachesTheAdSdkAtOnce) {
  test::GameApp game;
  game.options.consent = "ask";
  Application& app = game.Launch();
  ClickOrFail(app, "ConsentDialog/BtnAccept");
  app.RunFor(1.0);
  ASSERT_TRUE(app.ads().hasUserConsent());
  // Counted after the acceptance has taken effect, as the base for the comparison at the end.
  const std::size_t before = game.Lines(DeviceAnalyticsSdk::kFileName).size();
  app.consent().ShowConsentForm({});
  app.RunFrames(1);
  ClickOrFail(app, "ConsentForm/BtnDecline");
  // No frame is run after the click, so the new answer has to arrive within the click itself.
  EXPECT_FALSE(app.ads().hasUserConsent());
  // Starting a run gives the game something to report, without which the unchanged count would
  // prove little.
  app.RestartRun();
  EXPECT_EQ(game.Lines(DeviceAnalyticsSdk::kFileName).size(), before)
      << "nothing more is sent after the new answer";
}

/// The real binary as an unprivileged user on a data directory that user cannot write.
TEST(ProgressSafety, AReadOnlyDataDirectoryIsLeftUntouchedAndThePlayerIsTold) {
  // Handing the directory to another user needs root, and setpriv then starts the game as that
  // user.
  if (::geteuid() != 0 || std::system("command -v setpriv >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "needs root and setpriv to run the game as another user";
  }
  const fs::path dir = fs::temp_directory_path() / ("zorvane-ro-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  {
    // The block ends the store's life before the file is read and its owner changed.
    fs::create_directories(dir);
    SqlitePrefStore store(dir / SqlitePrefStore::kFileName);
    store.SetInt("num_coins", 777);
    store.SetInt("curr_level", 9);
    // The command below passes no consent option, so the answer is stored beforehand.
    store.SetInt(ConsentFlow::kAnswerKey, 1);
    ASSERT_TRUE(store.Save());
  }
  // Reads the whole file as raw bytes, so any change at all is noticed.
  const auto bytes = [&] {
    std::ifstream in(dir / SqlitePrefStore::kFileName, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string before = bytes();
  // Mode 0500 lets the new owner list and enter the directory but not create anything in it.
  ASSERT_EQ(std::system(
                ("chown -R 65534:65534 '" + dir.string() + "' && chmod 0500 '" + dir.string() + "'")
                    .c_str()),
            0);
  // Kept outside the data directory, which has to stay as it was.
  const fs::path out = fs::temp_directory_path() / ("zorvane-ro-out-" + std::to_string(::getpid()));
  // The state is printed before the script sets 800 coins, so it shows the 777 that were loaded,
  // while the later change still tries the save.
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
  // Write permission is restored and the directory removed before the assertions, so a failure
  // leaves nothing behind.
  fs::permissions(dir, fs::perms::owner_all);
  fs::remove_all(dir);

  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // With exceptions off, a bad line gives a discarded value, which the next assertion reports
  // together with the text.
  const nlohmann::json state = nlohmann::json::parse(line, nullptr, false);
  ASSERT_TRUE(state.is_object()) << line;
  EXPECT_EQ(state["stats"]["coins"], 777) << "the saved progress is read";
  EXPECT_EQ(state["stats"]["level"], 9);
  const nlohmann::json& message = state["windows"]["WndMessage"];
  EXPECT_TRUE(message["visible"].get<bool>());
  EXPECT_NE(message["texts"]["UIProc/WndMessage/Text"].get<std::string>().find(
                "cannot be saved: the game's folder is read-only"),
            std::string::npos)
      << "the message names the cause";
  EXPECT_EQ(after, before) << "the file is left untouched";
}

}  // namespace
}  // namespace zv
