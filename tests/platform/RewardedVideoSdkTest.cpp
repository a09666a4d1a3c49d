/*
 * Plays rewarded videos against simulated frames and checks the exact order of events from
 * initialisation to the close of the overlay. The fixture turns each event into a line of text in
 * one list, so a test compares whole sequences instead of single flags. A video has to pass
 * through initialise, load, show and one more tick before its overlay exists, and it has to be
 * loaded again after each showing. Time comes from the scene's real-time clock or from numbers
 * passed straight to Tick, so long waits cost nothing.
 */
#include "platform/services/RewardedVideoSdk.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Device.h"
#include "platform/core/Input.h"
#include "platform/core/MainLoop.h"
#include "platform/core/Platform.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerArea.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/LogCapture.h"

namespace zv {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr const char* kUnit = "0123456789abcdef";
// The log test searches the captured lines for this exact text, so a test that is to cover logging
// has to initialise with it.
const std::string kKey(86, 'k');

// Searches depth first and returns the first match, looking through a child's whole subtree before
// its next sibling. The root itself is not compared, and null means that no descendant has the
// name.
Object* FindDescendant(Object& root, const std::string& name) {
  for (Object* child : root.children()) {
    if (child->name() == name) return child;
    if (Object* found = FindDescendant(*child, name)) return found;
  }
  return nullptr;
}

/// The SDK in a scene, ticked with real time after every frame as the application does, and a
/// record of every event it raises, in order.
class RewardedVideoSdkTest : public ::testing::Test {
 protected:
  // The device is installed before any frame runs and stays installed until TearDown. The
  // subscriptions capture the fixture, which owns the SDK as well as the lists they write to.
  void SetUp() override {
    Platform::Install({.device = &m_device});
    m_sdk.SetScene(&m_scene);
    m_sdk.initialized.Subscribe(
        [this](const auto& c) { m_events.push_back("initialized " + c.countryCode); });
    m_sdk.loaded.Subscribe(
        [this](const std::string& u, const auto&) { m_events.push_back("loaded " + u); });
    m_sdk.loadFailed.Subscribe([this](const std::string& u, const auto& e) {
      m_events.push_back("loadFailed " + u + " " + std::to_string(e.code));
    });
    m_sdk.displayed.Subscribe(
        [this](const std::string& u, const auto&) { m_events.push_back("displayed " + u); });
    m_sdk.displayFailed.Subscribe([this](const std::string& u, const auto& e, const auto&) {
      m_events.push_back("displayFailed " + u + " " + std::to_string(e.code));
    });
    m_sdk.rewardReceived.Subscribe([this](const std::string& u, const auto& r, const auto&) {
      m_events.push_back("reward " + u + " " + r.ToString());
    });
    m_sdk.hidden.Subscribe(
        [this](const std::string& u, const auto&) { m_events.push_back("hidden " + u); });
    m_sdk.revenuePaid.Subscribe([this](const std::string& u, const auto& info) {
      m_revenues.push_back(info.revenue);
      m_events.push_back("revenue " + u + " " + info.networkName);
    });
  }
  void TearDown() override { Platform::Uninstall(); }

  // The loop runs first so that the clock has already advanced when the SDK reads it. What a tick
  // creates is therefore met by the loop only in the next frame.
  void Frame() {
    m_loop.RunFrame(kFrame);
    m_sdk.Tick(m_scene.time().realtimeSinceStartup);
  }
  void RunFor(double seconds) {
    // The small tolerance absorbs the rounding error of repeated addition, which could otherwise
    // add a frame. RunFor(0.1) runs 6 frames, and RunFor(0.0) runs none.
    for (double t = 0.0; t < seconds - 1e-9; t += kFrame) Frame();
  }
  /// Initialised, with a video of kUnit loaded; the events so far are forgotten.
  void Ready() {
    // Each wait lasts one frame longer than the delay, so the due time has surely passed. Tests
    // also call this again on an initialised SDK to load a fresh video, and clearing the list
    // drops whatever events that raised.
    m_sdk.Initialize(kKey);
    RunFor(RewardedVideoSdk::kDefaultInitDelay + kFrame);
    m_sdk.LoadRewardedAd(kUnit);
    RunFor(RewardedVideoSdk::kDefaultLoadDelay + kFrame);
    ASSERT_TRUE(m_sdk.IsRewardedAdReady(kUnit));
    m_events.clear();
  }
  // Usable only after the tick that follows a show, because the overlay does not exist before it.
  Object& Overlay() {
    Object* overlay = m_sdk.overlay();
    EXPECT_NE(overlay, nullptr);
    return *overlay;
  }
  Button& CloseButton() {
    Object* button = FindDescendant(Overlay(), RewardedVideoSdk::kCloseButtonName);
    EXPECT_NE(button, nullptr);
    return *button->GetComponent<Button>();
  }

  Device m_device;
  Scene m_scene;
  Input m_input;
  // The loop is built from the scene and the input, so both must be declared above it.
  MainLoop m_loop{m_scene, m_input};
  RewardedVideoSdk m_sdk;
  std::vector<std::string> m_events;
  std::vector<double> m_revenues;
  test::LogCapture m_log;
};

TEST_F(RewardedVideoSdkTest, InitialisesThenLoadsAfterTheirDelays) {
  m_sdk.LoadRewardedAd(kUnit);
  RunFor(2.0);
  EXPECT_TRUE(m_events.empty()) << "nothing loads before the initialisation";
  m_sdk.Initialize(kKey);
  // Stopping two frames short and then running three brackets the delay: not yet initialised
  // before it, initialised one frame after it.
  RunFor(RewardedVideoSdk::kDefaultInitDelay - 2 * kFrame);
  EXPECT_FALSE(m_sdk.IsInitialized());
  RunFor(3 * kFrame);
  EXPECT_TRUE(m_sdk.IsInitialized());
  EXPECT_EQ(m_sdk.configuration().countryCode, "US");
  // The load asked for earlier was due long ago: it answers with the initialisation.
  EXPECT_EQ(m_events, (std::vector<std::string>{"initialized US", "loaded " + std::string(kUnit)}));
  EXPECT_TRUE(m_sdk.IsRewardedAdReady(kUnit));
  EXPECT_FALSE(m_sdk.IsRewardedAdReady("ffffffffffffffff"));

  // Asking again for a unit that is ready raises no event and leaves the request count at 1, which
  // is the request made before the initialisation.
  m_sdk.LoadRewardedAd(kUnit);
  RunFor(2.0);
  EXPECT_EQ(m_events.size(), 2u) << "a loaded unit is not loaded again";
  EXPECT_EQ(m_sdk.loadRequestCount(), 1);
}

TEST_F(RewardedVideoSdkTest, FailureModes) {
  struct Case {
    RewardedVideoSdk::Mode mode;
    bool initialises;
    std::vector<std::string> events;
  };
  const std::string unit = kUnit;
  const std::vector<Case> cases = {
      {RewardedVideoSdk::Mode::Normal, true, {"initialized US", "loaded " + unit}},
      {RewardedVideoSdk::Mode::FailLoad, true, {"initialized US", "loadFailed " + unit + " 204"}},
      {RewardedVideoSdk::Mode::None, false, {}},
  };
  for (const Case& c : cases) {
    // Each mode gets its own SDK, without a scene, so no state passes from one case to the next.
    RewardedVideoSdk sdk;
    std::vector<std::string> events;
    sdk.SetMode(c.mode);
    sdk.initialized.Subscribe(
        [&](const auto& conf) { events.push_back("initialized " + conf.countryCode); });
    sdk.loaded.Subscribe(
        [&](const std::string& u, const auto&) { events.push_back("loaded " + u); });
    sdk.loadFailed.Subscribe([&](const std::string& u, const auto& e) {
      events.push_back("loadFailed " + u + " " + std::to_string(e.code));
    });
    sdk.Initialize(kKey);
    sdk.LoadRewardedAd(kUnit);
    // The times are made up, half a second apart for a whole minute. This shows that None stays
    // silent for good, raising not even a failure, rather than merely answering late.
    for (double t = 0.0; t <= 60.0; t += 0.5) sdk.Tick(t);
    EXPECT_EQ(sdk.IsInitialized(), c.initialises);
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(sdk.isReady(), c.mode == RewardedVideoSdk::Mode::Normal);
  }
}

TEST_F(RewardedVideoSdkTest, ParsesTheCommandLineModes) {
  EXPECT_EQ(RewardedVideoSdk::ParseMode("normal"), RewardedVideoSdk::Mode::Normal);
  EXPECT_EQ(RewardedVideoSdk::ParseMode("fail-load"), RewardedVideoSdk::Mode::FailLoad);
  EXPECT_EQ(RewardedVideoSdk::ParseMode("none"), RewardedVideoSdk::Mode::None);
  // The match is exact: a capital letter, a shortened word or a trailing space is enough to be
  // refused with an empty optional.
  for (const char* bad : {"", "None", "fail", "fail-load "}) {
    EXPECT_EQ(RewardedVideoSdk::ParseMode(bad), std::nullopt) << bad;
  }
}

TEST_F(RewardedVideoSdkTest, AnEmptyKeyNeverInitialisesAndTheKeyIsNeverLogged) {
  // An empty key is reported by one error line and does not block a later call with a real key,
  // which succeeds below.
  m_sdk.Initialize("");
  RunFor(2.0);
  EXPECT_FALSE(m_sdk.IsInitialized());
  EXPECT_EQ(m_log.Lines("error").size(), 1u);

  // Failing loads, a show with nothing loaded and the debugger send the SDK down several paths
  // that might log, before every captured line is searched for the key.
  m_sdk.SetMode(RewardedVideoSdk::Mode::FailLoad);
  m_sdk.Initialize(kKey);
  m_sdk.LoadRewardedAd(kUnit);
  m_sdk.ShowRewardedAd(kUnit);
  m_sdk.ShowMediationDebugger();
  RunFor(3.0);
  ASSERT_TRUE(m_sdk.IsInitialized());
  for (const std::string& line : m_log.Lines()) {
    EXPECT_EQ(line.find(kKey), std::string::npos) << line;
  }
}

TEST_F(RewardedVideoSdkTest, TheOverlayCoversTheScreenAndSwallowsTouches) {
  auto& events = m_scene.CreateObject("EventSystem").AddComponent<EventSystem>();
  m_input.SetPointerHandler([&](const PointerEvent& e) { events.HandlePointer(e); });
  Object& back = m_scene.CreateObject("PlayArea");
  back.AddComponent<RectTransform>();
  // The play area sits on a high layer of its own, so the overlay has to win the touches by its
  // sorting order rather than by being the only canvas.
  back.AddComponent<Canvas>().sortingOrder = 1000;
  Object& surface = m_scene.CreateObject("Surface", &back);
  surface.AddComponent<RectTransform>().Stretch();
  surface.AddComponent<Image>();
  int playDowns = 0;
  surface.AddComponent<PointerArea>().onDown.AddListener([&] { ++playDowns; });
  // Down and up each get a frame of their own, as a real tap would.
  const auto tap = [&](glm::vec2 screen) {
    m_input.Push({PointerEvent::Type::Down, screen, 0});
    Frame();
    m_input.Push({PointerEvent::Type::Up, screen, 0});
    Frame();
  };
  Ready();

  m_sdk.ShowRewardedAd(kUnit);
  EXPECT_EQ(m_sdk.overlay(), nullptr) << "the display starts on the next tick";
  // The show counts as running from the call itself, although nothing is on screen until the next
  // tick.
  EXPECT_TRUE(m_sdk.isShowing());
  Frame();
  Object& overlay = Overlay();
  const Canvas* canvas = overlay.GetComponent<Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_GE(canvas->sortingOrder, RewardedVideoSdk::kSortingOrder);
  Object* backdrop = FindDescendant(overlay, "Backdrop");
  ASSERT_NE(backdrop, nullptr);
  EXPECT_TRUE(backdrop->GetComponent<Image>()->raycastTarget);
  EXPECT_GT(backdrop->GetComponent<Image>()->color.a, 0.9f);
  Object* countdown = FindDescendant(overlay, RewardedVideoSdk::kCountdownName);
  ASSERT_NE(countdown, nullptr);
  EXPECT_EQ(countdown->GetComponent<Text>()->text, "Reward in 5");

  const Device& d = m_device;
  // One pixel inside two opposite corners and the centre: a backdrop smaller than the screen would
  // let a corner tap through to the surface.
  for (glm::vec2 corner :
       {glm::vec2(1.0f, 1.0f), glm::vec2(d.screenWidth - 1.0f, d.screenHeight - 1.0f),
        glm::vec2(d.screenWidth * 0.5f, d.screenHeight * 0.5f)}) {
    tap(corner);
  }
  EXPECT_EQ(playDowns, 0) << "the backdrop takes every touch";
  EXPECT_TRUE(m_sdk.isShowing());

  const RectTransform& close = *CloseButton().object().GetComponent<RectTransform>();
  // The button's position is in canvas units while pointer events are in screen pixels, so it has
  // to be converted before the tap.
  tap(canvas->CanvasToScreen(close.canvasPosition()));
  EXPECT_FALSE(m_sdk.isShowing());
  const std::string unit = kUnit;
  // The video was closed before its countdown ended, so no reward stands between the revenue and
  // the hidden event.
  EXPECT_EQ(m_events,
            (std::vector<std::string>{"displayed " + unit, "revenue " + unit + " HouseNetwork",
                                      "hidden " + unit}));
  // These six frames let the scene remove the overlay; after that the same corner tap reaches the
  // surface.
  RunFor(0.1);
  EXPECT_EQ(m_scene.Find(RewardedVideoSdk::kOverlayName), nullptr);
  tap({1.0f, 1.0f});
  EXPECT_EQ(playDowns, 1) << "once closed the game gets its touches";
}

TEST_F(RewardedVideoSdkTest, TheRewardComesAfterTheVideoLengthOfRealTimeAndWaitsForTheClose) {
  Ready();
  m_scene.time().timeScale = 0.0;  // the game is frozen; the video plays on
  m_sdk.ShowRewardedAd(kUnit);
  Frame();
  // Stops 0.1 s short of the end, and the next 0.2 s cross it, so the reward is pinned to the
  // video's length within a tenth of a second.
  RunFor(RewardedVideoSdk::kDefaultVideoSeconds - 0.1);
  EXPECT_EQ(m_events.size(), 2u) << "displayed and revenue only";
  EXPECT_GT(m_sdk.remainingSeconds(), 0.0);
  RunFor(0.2);
  const std::string unit = kUnit;
  ASSERT_EQ(m_events.size(), 3u);
  EXPECT_EQ(m_events.back(), "reward " + unit + " 1 reward");
  EXPECT_TRUE(m_sdk.isShowing()) << "the overlay stays until the player closes it";
  EXPECT_EQ(FindDescendant(Overlay(), RewardedVideoSdk::kCountdownName)->GetComponent<Text>()->text,
            "Reward earned");
  RunFor(10.0);
  EXPECT_EQ(m_events.size(), 3u) << "one reward per video";
  // The press closes the video at once: the hidden event is there without another frame.
  EXPECT_TRUE(CloseButton().Press());
  EXPECT_EQ(m_events.back(), "hidden " + unit);
  EXPECT_EQ(m_sdk.impressions(), 1);
  EXPECT_FALSE(m_sdk.IsRewardedAdReady(kUnit)) << "a shown video is used up";
}

TEST_F(RewardedVideoSdkTest, TestHooksFinishWithTheRewardAndCloseWithout) {
  struct Case {
    const char* name;
    bool finish;
    double watchFor;
    bool rewarded;
  };
  const Case cases[] = {
      {"finish at once", true, 0.0, true},
      {"finish after a while", true, 2.0, true},
      {"close at once", false, 0.0, false},
      {"close just before the end", false, RewardedVideoSdk::kDefaultVideoSeconds - 0.2, false},
  };
  const std::string unit = kUnit;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ready();
    m_sdk.ShowRewardedAd(kUnit);
    // With zero seconds no frame runs, so the hook acts before the tick that would display the
    // video. The displayed and revenue events are still expected first, which keeps the sequence
    // the same for listeners.
    RunFor(c.watchFor);
    EXPECT_TRUE(c.finish ? m_sdk.Finish() : m_sdk.Close());
    std::vector<std::string> expected = {"displayed " + unit, "revenue " + unit + " HouseNetwork"};
    if (c.rewarded) expected.push_back("reward " + unit + " 1 reward");
    expected.push_back("hidden " + unit);
    EXPECT_EQ(m_events, expected);
    EXPECT_FALSE(m_sdk.isShowing());
    // With nothing showing, both hooks return false and raise no event.
    EXPECT_FALSE(m_sdk.Finish());
    EXPECT_FALSE(m_sdk.Close());
    // Waits past the full length of a video, so a countdown left running would show up as a late
    // reward.
    RunFor(RewardedVideoSdk::kDefaultVideoSeconds + 1.0);
    EXPECT_EQ(m_events, expected) << "nothing follows a closed video";
  }
  // The SDK is shared by the four cases, and each counts as one impression, even those ended
  // before a frame ran.
  EXPECT_EQ(m_sdk.impressions(), 4);
}

TEST_F(RewardedVideoSdkTest, RefusedShowsRaiseDisplayFailed) {
  const std::string unit = kUnit;
  // A refusal is raised inside the call, with no tick needed: 1001 when no video is loaded, 1002
  // below when one is already showing.
  m_sdk.ShowRewardedAd(kUnit);
  EXPECT_EQ(m_events, std::vector<std::string>{"displayFailed " + unit + " 1001"});
  EXPECT_FALSE(m_sdk.isShowing());

  Ready();
  m_sdk.ShowRewardedAd(kUnit);
  m_sdk.ShowRewardedAd(kUnit);
  EXPECT_EQ(m_events, std::vector<std::string>{"displayFailed " + unit + " 1002"});
  Frame();
  EXPECT_EQ(m_sdk.impressions(), 1) << "the first show goes on";
}

TEST_F(RewardedVideoSdkTest, RevenueIsPaidPerImpressionAndMayBeZero) {
  // A revenue of zero still raises its event, so listeners must not take the event as proof of a
  // positive amount.
  m_sdk.SetRevenue(0.0);
  Ready();
  m_sdk.ShowRewardedAd(kUnit);
  Frame();
  m_sdk.Close();
  m_sdk.SetRevenue(0.05);
  // The first video was used up by its showing, so the second impression needs a load of its own.
  m_sdk.LoadRewardedAd(kUnit);
  RunFor(RewardedVideoSdk::kDefaultLoadDelay + kFrame);
  m_sdk.ShowRewardedAd(kUnit);
  Frame();
  m_sdk.Finish();
  EXPECT_EQ(m_revenues, (std::vector<double>{0.0, 0.05}));
}

TEST_F(RewardedVideoSdkTest, WithoutASceneVideosStillPlay) {
  m_sdk.SetScene(nullptr);
  Ready();
  m_sdk.ShowRewardedAd(kUnit);
  // The countdown runs on ticks alone, so the reward arrives without an overlay. With the
  // displayed, revenue and hidden events that makes four.
  RunFor(RewardedVideoSdk::kDefaultVideoSeconds + 0.5);
  EXPECT_EQ(m_sdk.overlay(), nullptr);
  EXPECT_TRUE(m_sdk.Close());
  EXPECT_EQ(m_events.size(), 4u);
}

}  // namespace
}  // namespace zv
