#include "services/ADs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "services/ADs_Mediation.h"
#include "services/AdsConfig.h"
#include "services/AdsServicesFixture.h"

namespace zv {
namespace {

using test::AdsServicesFixture;

// std::count gives a signed number; the cast lets it be compared with container sizes without a
// sign mismatch.
std::size_t CountOf(const std::vector<std::string>& lines, const std::string& line) {
  return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
}

// Searches depth first, trying each child before its own subtree, and returns the first match. The
// root itself is not tested, and null means that no descendant has the name.
Object* FindDescendant(Object& root, const std::string& name) {
  for (Object* child : root.children()) {
    if (child->name() == name) return child;
    if (Object* found = FindDescendant(*child, name)) return found;
  }
  return nullptr;
}

/// The facade over the back end and the SDK stand-in, with what the game sees recorded: reward
/// callbacks, the shown and hidden events, and the generic analytics events.
class ADsTest : public AdsServicesFixture {
 protected:
  void SetUp() override {
    AdsServicesFixture::SetUp();
    // The question mark marks an event whose flag says it was not a rewarded one. No expected
    // sequence contains it, so a wrong flag fails the comparison.
    ADs::_AdShown.Subscribe(
        [this](bool rewarded) { m_seen.push_back(rewarded ? "shown" : "shown?"); });
    ADs::_AdHidden.Subscribe(
        [this](bool rewarded) { m_seen.push_back(rewarded ? "hidden" : "hidden?"); });
    // Other analytics events pass by unrecorded, so m_impressions holds just the counted views, in
    // order.
    Analytics::SetTestObserver([this](const std::string& name, const AnalyticsParams& params) {
      if (name == "AdImpression") m_impressions.push_back(params);
    });
  }
  /// A callback that records its value in m_seen.
  ADs::RewardCallback Reward(const std::string& name) {
    // Written into the same list as the events, so one comparison checks both that the callback
    // ran and when it ran relative to shown and hidden.
    return [this, name](int value) { m_seen.push_back(name + " " + std::to_string(value)); };
  }
  // The button is looked up under the SDK's overlay, so call this while a video is on screen.
  Button& CloseButton() {
    Object* overlay = m_ads.overlay();
    EXPECT_NE(overlay, nullptr);
    Object* button =
        overlay ? FindDescendant(*overlay, RewardedVideoSdk::kCloseButtonName) : nullptr;
    EXPECT_NE(button, nullptr);
    return *button->GetComponent<Button>();
  }
  int Watched() const { return m_prefs.GetInt(ADs::kImpressionsKey, 0); }
  const std::string& Unit() const { return AdsConfig::RewardedAdUnitId(); }

  std::vector<std::string> m_seen;
  std::vector<AnalyticsParams> m_impressions;
};

/// How the video on screen ends.
enum class End { FinishHook, WatchedWhileFrozenThenClosed, ClosedEarlyWithTheButton, CloseHook };

// Runs the same test body once for each value of End; GetParam() tells how the video ends this
// time.
class ADsEndTest : public ADsTest, public ::testing::WithParamInterface<End> {
 protected:
  void EndTheVideo() {
    switch (GetParam()) {
      case End::FinishHook:
        RunFor(0.5);
        m_ads.Finish();
        break;
      case End::WatchedWhileFrozenThenClosed:
        // Stops game time. The video has to reach its end all the same, as it does on real time.
        m_scene.time().timeScale = 0.0;
        RunFor(RewardedVideoSdk::kDefaultVideoSeconds + 0.2);
        // The video has run its full length by now, yet only the shown event has been seen.
        EXPECT_EQ(m_seen, std::vector<std::string>{"shown"}) << "the reward waits for the close";
        EXPECT_TRUE(CloseButton().Press());
        break;
      case End::ClosedEarlyWithTheButton:
        // Half a second short of the full length: the button already closes the video, but no
        // reward is due.
        RunFor(RewardedVideoSdk::kDefaultVideoSeconds - 0.5);
        EXPECT_TRUE(CloseButton().Press());
        break;
      case End::CloseHook:
        RunFor(1.0);
        m_ads.Close();
        break;
    }
  }
  // Finish() rewards after only half a second of running, while Close() ends the video without a
  // reward.
  bool Rewarded() const {
    return GetParam() == End::FinishHook || GetParam() == End::WatchedWhileFrozenThenClosed;
  }
};

TEST_P(ADsEndTest, TheCallbackRunsOnlyForAVideoWatchedToTheReward) {
  BootAndLoad();
  ASSERT_TRUE(ADs::ShowRewardedVideo(Reward("reward")));
  EndTheVideo();

  const bool rewarded = Rewarded();
  // The reward comes before the hidden event, so a listener to the latter finds the reward already
  // given.
  const std::vector<std::string> expected =
      rewarded ? std::vector<std::string>{"shown", "reward 0", "hidden"}
               : std::vector<std::string>{"shown", "hidden"};
  EXPECT_EQ(m_seen, expected);
  // Only a rewarded video counts as an impression; one closed early leaves the stored count at 0.
  EXPECT_EQ(Watched(), rewarded ? 1 : 0);
  ASSERT_EQ(m_impressions.size(), rewarded ? 1u : 0u);
  if (rewarded) {
    EXPECT_EQ(m_impressions[0],
              (AnalyticsParams{{"ad_type", "rewarded"}, {"day", 0}, {"counter", 1}}));
  }

  const auto console = Console(0);
  const std::string unit = Unit();
  // Compared as one unbroken run of lines starting at the SHOWN line, so an extra line in between
  // fails too. Lines from loading come before it and are left out.
  std::vector<std::string> flow = {"REW SHOWN " + unit};
  if (rewarded) {
    flow.insert(flow.end(), {"REW " + unit + " > 1 reward", "onRewardedCompleted",
                             "REW Closed " + unit, "onRewardedClosed"});
  } else {
    flow.push_back("REW Closed " + unit);
  }
  const auto shown = std::find(console.begin(), console.end(), flow.front());
  ASSERT_NE(shown, console.end());
  // Limits the copied range to the lines that exist: with too few, the comparison fails on length
  // instead of reading past the end.
  const auto available = static_cast<std::size_t>(console.end() - shown);
  EXPECT_EQ(
      std::vector<std::string>(shown, shown + static_cast<long>(std::min(flow.size(), available))),
      flow);

  // The back end loads the next video as soon as this one has closed.
  EXPECT_FALSE(ADs::HasRewardedVideo());
  RunFor(RewardedVideoSdk::kDefaultLoadDelay + 0.1);
  EXPECT_TRUE(ADs::HasRewardedVideo());
  EXPECT_EQ(m_seen, expected) << "nothing more is called later";
}

// Gives both the test names and the failure texts. GoogleTest allows only letters, digits and
// underscores in a name, so labels have no spaces. The switch has no default, which lets a
// compiler warn about an enumerator without a label.
const char* EndLabel(End end) {
  switch (end) {
    case End::FinishHook:
      return "FinishHook";
    case End::WatchedWhileFrozenThenClosed:
      return "WatchedWhileFrozenThenClosed";
    case End::ClosedEarlyWithTheButton:
      return "ClosedEarlyWithTheButton";
    case End::CloseHook:
      return "CloseHook";
  }
  return "Unknown";
}

std::string EndName(const ::testing::TestParamInfo<End>& info) { return EndLabel(info.param); }

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of End.
// Without it a failure would show no readable name.
void PrintTo(End end, std::ostream* out) { *out << EndLabel(end); }

INSTANTIATE_TEST_SUITE_P(Ends, ADsEndTest,
                         ::testing::Values(End::FinishHook, End::WatchedWhileFrozenThenClosed,
                                           End::ClosedEarlyWithTheButton, End::CloseHook),
                         EndName);

TEST_F(ADsTest, ImpressionsAreCountedFromTheStoredValueAndReportedWithTheDay) {
  // A count from earlier sessions: the two videos below become numbers 6 and 7, not 1 and 2.
  m_prefs.SetInt(ADs::kImpressionsKey, 5);
  BootAndLoad();
  ASSERT_TRUE(ADs::ShowRewardedVideo(Reward("first")));
  m_ads.Finish();
  // Moves the clock three days in one step, without running the frames between, so the second
  // report carries day 3.
  m_monotonic += 3 * 86400.0;
  RunFor(RewardedVideoSdk::kDefaultLoadDelay + 0.1);
  ASSERT_TRUE(ADs::ShowRewardedVideo(Reward("second")));
  m_ads.Finish();

  EXPECT_EQ(Watched(), 7);
  EXPECT_FALSE(m_prefs.HasUnsavedChanges()) << "each count is saved at once";
  EXPECT_EQ(m_impressions,
            (std::vector<AnalyticsParams>{{{"ad_type", "rewarded"}, {"day", 0}, {"counter", 6}},
                                          {{"ad_type", "rewarded"}, {"day", 3}, {"counter", 7}}}));
  // The SDK counts only its own shows, so it stays at 2 while the stored count goes on from 5.
  EXPECT_EQ(m_ads.impressions(), 2);
}

TEST_F(ADsTest, OnlyTheLastCallbackOfTwoShowsRuns) {
  BootAndLoad();
  EXPECT_TRUE(ADs::ShowRewardedVideo(Reward("first")));
  // No frame runs between the two calls, so the video still counts as ready and the second call
  // succeeds and replaces the callback. The SDK refuses the second display, and the first video
  // then pays out to "second".
  EXPECT_TRUE(ADs::ShowRewardedVideo(Reward("second")));
  EXPECT_EQ(CountOf(Console(0), "FAILED TO DISPLAY " + Unit()), 1u) << "one video shows at a time";
  Frame();
  m_ads.Finish();
  EXPECT_EQ(m_seen, (std::vector<std::string>{"shown", "second 0", "hidden"}));

  RunFor(RewardedVideoSdk::kDefaultLoadDelay + 0.1);
  ASSERT_TRUE(ADs::ShowRewardedVideo(Reward("third")));
  // Closed without a reward: "third" must not run, and "second" must not be left over to run
  // again.
  m_ads.Close();
  EXPECT_EQ(m_seen, (std::vector<std::string>{"shown", "second 0", "hidden", "shown", "hidden"}))
      << "an earlier callback never runs for a later video";
}

TEST_F(ADsTest, WithNoVideoReadyShowingFailsAndTheCallbackNeverRuns) {
  EXPECT_FALSE(ADs::HasRewardedVideo());
  // Before Boot() nothing is initialised; the call fails without keeping its callback.
  EXPECT_FALSE(ADs::ShowRewardedVideo(Reward("early")));
  Boot();
  EXPECT_FALSE(ADs::ShowRewardedVideo(Reward("loading")));
  RunFor(kReadyTime);
  ASSERT_TRUE(ADs::ShowRewardedVideo(Reward("ready")));
  Frame();
  // The refused call must also leave the waiting callback alone: the reward below goes to "ready",
  // not to "while showing".
  EXPECT_FALSE(ADs::ShowRewardedVideo(Reward("while showing"))) << "the video on screen is used up";
  RunFor(0.1);
  m_ads.Finish();
  EXPECT_EQ(m_seen, (std::vector<std::string>{"shown", "ready 0", "hidden"}));
}

TEST_F(ADsTest, AFailingLoadIsRetriedEveryTwoSecondsWhileNoVideoIsReady) {
  m_ads.SetMode(RewardedVideoSdk::Mode::FailLoad);
  std::vector<double> failures;
  // Notes when each failure arrives in real time, the clock that the retries follow while
  // timeScale is 0.
  m_ads.loadFailed.Subscribe([&](const std::string&, const auto&) {
    failures.push_back(m_scene.time().realtimeSinceStartup);
  });
  Boot();
  m_scene.time().timeScale = 0.0;  // the retries run on real time
  for (int frame = 0; frame < 12 * 60; ++frame) {
    Frame();
    ASSERT_FALSE(ADs::HasRewardedVideo());
  }
  // Each failure comes one load delay after the retry, which comes 2 s after the failure before.
  ASSERT_GE(failures.size(), 3u);
  // Starts at 1 because a gap needs two failures; the check for three above guarantees at least
  // two gaps. Two frames of tolerance allow for the retry and the load each being noticed at a
  // frame.
  for (std::size_t i = 1; i < failures.size(); ++i) {
    EXPECT_NEAR(failures[i] - failures[i - 1],
                ADs_Mediation::kRetryDelay + RewardedVideoSdk::kDefaultLoadDelay, 2 * kFrame);
  }
  const auto console = Console(0);
  EXPECT_EQ(CountOf(console, "REW FAILED ! " + Unit() + " >err: 204"), failures.size());
  // The first failure comes from the initial load and has no check before it, so four failures
  // need at least three checks. The loop may also stop between a check and its failure.
  EXPECT_GE(CountOf(console, "CHECK FAILED LOAD"), failures.size() - 1);
  // Each check asks for one load, and the one more is the load made at startup.
  EXPECT_EQ(m_ads.loadRequestCount(), static_cast<int>(CountOf(console, "CHECK FAILED LOAD")) + 1);

  m_ads.SetMode(RewardedVideoSdk::Mode::Normal);
  // Long enough for a retry that has only just been scheduled to wait its full delay and then
  // load.
  RunFor(ADs_Mediation::kRetryDelay + RewardedVideoSdk::kDefaultLoadDelay + 0.1);
  EXPECT_TRUE(ADs::HasRewardedVideo()) << "the next retry succeeds";
  const std::size_t checks = CountOf(Console(0), "CHECK FAILED LOAD");
  RunFor(10.0);
  EXPECT_EQ(CountOf(Console(0), "CHECK FAILED LOAD"), checks) << "no retries once loaded";
}

TEST_F(ADsTest, WhenTheSdkNeverAnswersNothingLoads) {
  // In this mode the SDK never reports that it is initialised, so the core flag stays false and no
  // load follows.
  m_ads.SetMode(RewardedVideoSdk::Mode::None);
  Boot();
  RunFor(10.0);
  EXPECT_FALSE(ADs_Mediation::_initializedCore);
  EXPECT_FALSE(ADs::HasRewardedVideo());
  EXPECT_FALSE(ADs::ShowRewardedVideo(Reward("never")));
  EXPECT_TRUE(m_seen.empty());
}

struct RevenueCase {
  double revenue;
  bool purchase;
};

// Names the case by its revenue in failure texts; GoogleTest would otherwise print the raw bytes
// of the struct.
void PrintTo(const RevenueCase& c, std::ostream* out) { *out << "revenue " << c.revenue; }

class ADsRevenueTest : public ADsTest, public ::testing::WithParamInterface<RevenueCase> {};

TEST_P(ADsRevenueTest, RevenueGoesToAttributionAndAbove0ToProductAnalytics) {
  m_ads.SetRevenue(GetParam().revenue);
  m_ads.SetCountryCode("DE");
  BootAndLoad();
  ASSERT_TRUE(ADs::ShowRewardedVideo(Reward("r")));
  Frame();
  // Closed without a reward on purpose: the revenue records below depend on the video being shown,
  // not on it being watched.
  m_ads.Close();

  const auto records = FileEvents(AttributionSdk::kFileName, "ad_revenue");
  ASSERT_EQ(records.size(), 1u);
  // JSON arrays compare in order, so the order of the parameters is checked along with their
  // names, types and values.
  nlohmann::json expected = nlohmann::json::array();
  expected.push_back(
      {{"name", "monetizationNetwork"}, {"type", "string"}, {"value", "HouseNetwork"}});
  expected.push_back({{"name", "mediationNetwork"}, {"type", "int"}, {"value", 3}});
  expected.push_back({{"name", "revenue"}, {"type", "double"}, {"value", GetParam().revenue}});
  expected.push_back({{"name", "currency"}, {"type", "string"}, {"value", "USD"}});
  expected.push_back({{"name", "country"}, {"type", "string"}, {"value", "DE"}});
  EXPECT_EQ(records[0].at("params"), expected);

  const auto purchases = FileEvents(ProductAnalyticsSdk::kFileName, "purchase");
  // A video that earned 0 is still sent to attribution, checked above, but makes no purchase
  // record and no line in the purchase channel.
  if (!GetParam().purchase) {
    EXPECT_TRUE(purchases.empty());
    EXPECT_TRUE(Console(ProductAnalyticsMan::kPurchaseChannel).empty());
    return;
  }
  ASSERT_EQ(purchases.size(), 1u);
  nlohmann::json purchase = nlohmann::json::array();
  purchase.push_back({{"name", "value"}, {"type", "double"}, {"value", GetParam().revenue}});
  purchase.push_back({{"name", "currency"}, {"type", "string"}, {"value", "USD"}});
  purchase.push_back({{"name", "adUnitIdentifier"}, {"type", "string"}, {"value", Unit()}});
  purchase.push_back({{"name", "networkName"}, {"type", "string"}, {"value", "HouseNetwork"}});
  purchase.push_back({{"name", "location"}, {"type", "string"}, {"value", "DE"}});
  EXPECT_EQ(purchases[0].at("params"), purchase);
}

INSTANTIATE_TEST_SUITE_P(Revenues, ADsRevenueTest,
                         ::testing::Values(RevenueCase{0.0, false}, RevenueCase{0.05, true}));

TEST_F(ADsTest, InitRunsOnceAndGivesTheSdkThePlayersOwnConsent) {
  const PlatformServices fixture = Platform::Services();
  for (bool consent : {true, false}) {
    SCOPED_TRACE(consent ? "consent" : "no consent");
    // Init is guarded by static flags, so without a reset the second pass would not start its new
    // SDK at all.
    ResetStatics();
    RewardedVideoSdk sdk;
    // The fixture's services with only the SDK exchanged, so that handler and load counts start
    // from zero in each pass.
    PlatformServices services = fixture;
    services.ads = &sdk;
    Platform::Install(services);
    // The console keeps its lines across both passes; those before this point are cut off below.
    const std::size_t initLines = Console(0).size();

    ADs::UserConsent(consent);
    ADs::Command("set_restricted_user_false");
    ADs::Init(ADType::Rewarded, true);
    // The repeated call must add nothing: a second subscription would handle each SDK event twice.
    ADs::Init(ADType::Rewarded, true);
    // The fixture's frames don't drive this local SDK, so it is ticked by hand, with time passed
    // in steps of 0.1 seconds and the scene's own clock left still.
    for (double t = 0.0; t < kReadyTime; t += 0.1)
      sdk.Tick(m_scene.time().realtimeSinceStartup + t);
    EXPECT_TRUE(ADs::_initialized);
    EXPECT_TRUE(ADs_Mediation::_initializedCore);
    EXPECT_EQ(ADs_Mediation::_adTypes, ADType::Rewarded);
    EXPECT_EQ(sdk.hasUserConsent(), consent);
    EXPECT_FALSE(sdk.isAgeRestrictedUser());
    EXPECT_EQ(sdk.initialized.count(), 1u) << "handlers are subscribed once";
    EXPECT_EQ(sdk.loadRequestCount(), 1);
    const auto console = Console(0);
    const std::vector<std::string> added(console.begin() + static_cast<long>(initLines),
                                         console.end());
    EXPECT_EQ(added,
              (std::vector<std::string>{"INIT AD SDK COMPLETED >> " + sdk.configuration().text,
                                        "REW Loaded " + Unit()}));
    // Has to happen before the local SDK is destroyed at the end of the pass, or the back end
    // would keep a connection to a dead object.
    ResetStatics();
    EXPECT_EQ(sdk.loaded.count(), 0u) << "a reset takes the handlers back";
    // Puts back the fixture's own services, since the installed ones still point at the local SDK.
    Platform::Install(fixture);
  }
}

TEST_F(ADsTest, CommandsReachTheSdk) {
  ADs::Command("show_debugger");
  // Commands are matched exactly: the trailing space makes this an unknown one, so the debugger
  // opens once, not twice.
  ADs::Command("show_debugger ");
  ADs::Command("");
  EXPECT_EQ(m_ads.debuggerOpenCount(), 1);
  EXPECT_FALSE(m_ads.isAgeRestrictedUser());
  m_ads.SetIsAgeRestrictedUser(true);
  ADs::Command("set_restricted_user_true");
  EXPECT_TRUE(m_ads.isAgeRestrictedUser());
  ADs::Command("set_restricted_user_false");
  EXPECT_FALSE(m_ads.isAgeRestrictedUser());
}

TEST_F(ADsTest, WithoutSdksEveryCallDoesNothing) {
  // Installs the services without an ads, attribution or analytics SDK; the calls below have to
  // cope with each being absent.
  Platform::Install(
      {.prefs = &m_prefs, .remote = &m_remote, .clock = &m_clock, .device = &m_device});
  Boot();
  RunFor(1.0);
  ADs::Command("show_debugger");
  EXPECT_FALSE(ADs::HasRewardedVideo());
  EXPECT_FALSE(ADs::ShowRewardedVideo(Reward("none")));
  // Called directly, as no video can be shown to cause it; with nobody to report to, the revenue
  // is dropped.
  ADs::onRevenuePaid("unit", "net", "US", 0.5, "USD");
  EXPECT_FALSE(Analytics::IsInitialized());
  EXPECT_FALSE(ADs_Mediation::_initialized) << "a later Init with an SDK still starts it";
  EXPECT_TRUE(m_seen.empty());
  EXPECT_EQ(m_ads.debuggerOpenCount(), 0);
}

TEST_F(ADsTest, TheSdkKeyNeverReachesALogLineAConsoleOrAFile) {
  const std::string key = AdsConfig::SdkKey();
  ASSERT_EQ(key.size(), 86u) << "the configuration holds a key";
  // Goes through failing and successful loads, the debugger, a debug command and a full video
  // first, so that the logs, consoles and files searched below have been written to.
  m_ads.SetMode(RewardedVideoSdk::Mode::FailLoad);
  Boot();
  RunFor(4.0);
  m_ads.SetMode(RewardedVideoSdk::Mode::Normal);
  RunFor(4.0);
  ADs::Command("show_debugger");
  Analytics::Command(Analytics::kAttributionDebugCommand);
  ASSERT_TRUE(ADs::ShowRewardedVideo(Reward("r")));
  RunFor(1.0);
  m_ads.Finish();

  // The three outlets are searched in turn: log lines, each console channel, then each file in the
  // test's directory.
  for (const std::string& line : m_log.Lines())
    EXPECT_EQ(line.find(key), std::string::npos) << line;
  for (int channel : m_console->GetChannels()) {
    EXPECT_EQ(m_console->GetStr(channel).find(key), std::string::npos) << "channel " << channel;
  }
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(m_dir)) {
    ++files;
    EXPECT_EQ(FileText(entry.path().filename().c_str()).find(key), std::string::npos)
        << entry.path();
  }
  // Shows that the loop above did search files; an empty directory would have passed it without a
  // check.
  EXPECT_GE(files, 3);
}

}  // namespace
}  // namespace zv
