/*
 * Builds a full set of platform services around a scene so that tests can drive advertisement and
 * analytics code frame by frame. SetUp creates the SDK objects on an empty directory, installs
 * them in Platform and adds the scene components; Frame then advances the loop and ticks the SDKs.
 * Results are read back from the console, the captured log and the event files. The classes under
 * test hold static state, which is reset both before and after a test so that nothing carries
 * over.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "debug/OutTo.h"
#include "platform/core/DateTime.h"
#include "platform/core/Device.h"
#include "platform/core/Input.h"
#include "platform/core/MainLoop.h"
#include "platform/core/Platform.h"
#include "platform/core/Scene.h"
#include "platform/services/AttributionSdk.h"
#include "platform/services/DeviceAnalyticsSdk.h"
#include "platform/services/ProductAnalyticsSdk.h"
#include "platform/services/RemoteSettings.h"
#include "platform/services/RewardedVideoSdk.h"
#include "platform/services/SocialSdk.h"
#include "platform/services/TrustedClock.h"
#include "platform/store/MemoryPrefStore.h"
#include "progress/Stats.h"
#include "services/ADs.h"
#include "services/Analytics.h"
#include "services/ProductAnalyticsMan.h"
#include "services/SocialMan.h"
#include "services/TimerCall.h"
#include "support/LogCapture.h"

namespace zv::test {

/// A development build with every service of the advertisement and analytics start-up: an
/// in-memory store, remote settings without a server, a clock the test moves, the SDK stand-ins
/// writing to a fresh data directory, a delayed-call host and the debug console. Frames tick the
/// SDKs with real time as the application does.
class AdsServicesFixture : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;
  /// Long enough for the SDK's initialisation and first load.
  static constexpr double kReadyTime =
      RewardedVideoSdk::kDefaultInitDelay + RewardedVideoSdk::kDefaultLoadDelay + 0.2;

  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Suite name, test name and process id keep parallel runs apart; clearing the directory first
    // removes leftovers from an earlier process that had the same id.
    m_dir = std::filesystem::temp_directory_path() /
            ("zv-ads-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
             std::to_string(::getpid()));
    std::filesystem::remove_all(m_dir);
    std::filesystem::create_directories(m_dir);
    m_attribution = std::make_unique<AttributionSdk>(m_dir);
    m_product = std::make_unique<ProductAnalyticsSdk>(m_dir);
    m_deviceAnalytics = std::make_unique<DeviceAnalyticsSdk>(m_dir);
    m_social = std::make_unique<SocialSdk>(m_dir);
    m_ads.SetScene(&m_scene);

    ResetStatics();
    m_device.developmentBuild = true;
    // Platform receives plain pointers while the fixture keeps ownership, so these objects must
    // outlive the Uninstall in TearDown. As members they do, because they are destroyed only after
    // it.
    Platform::Install({.prefs = &m_prefs,
                       .remote = &m_remote,
                       .clock = &m_clock,
                       .device = &m_device,
                       .ads = &m_ads,
                       .attribution = m_attribution.get(),
                       .productAnalytics = m_product.get(),
                       .deviceAnalytics = m_deviceAnalytics.get(),
                       .social = m_social.get()});
    m_console = &m_scene.CreateObject("console").AddComponent<OutTo>();
    m_console->SetInstancedObj(m_console);
    m_scene.CreateObject("timer").AddComponent<TimerCall>();
  }

  void TearDown() override {
    ResetStatics();
    Platform::Uninstall();
    std::filesystem::remove_all(m_dir);
  }

  static void ResetStatics() {
    ADs::ResetForTests();
    Analytics::ResetForTests();
    ProductAnalyticsMan::ResetForTests();
    SocialMan::ResetForTests();
    Stats::ResetInstance();
  }

  void Frame() {
    m_loop.RunFrame(kFrame);
    // Read after RunFrame, so the SDKs are ticked with the time this frame has reached. Frames do
    // not advance m_monotonic; a test that needs the trusted clock to move changes it directly.
    const double now = m_scene.time().realtimeSinceStartup;
    m_ads.Tick(now);
    m_product->Tick(now);
    m_social->Tick(now);
  }
  void RunFor(double seconds) {
    // The small tolerance absorbs rounding in the repeated sum: 0.5 seconds should give 30 frames,
    // and without it a total just below 0.5 could add a 31st.
    for (double t = 0.0; t < seconds - 1e-9; t += kFrame) Frame();
  }

  /// What the consent callback starts, in its order.
  void Boot(bool consent = true) {
    // Consent and the restricted-user command are given before Init. No frame runs in here, so
    // whatever waits for the SDK delays needs RunFor afterwards.
    ADs::UserConsent(consent);
    ADs::Command("set_restricted_user_false");
    ADs::Init(ADType::Rewarded, true);
    Analytics::Initialize();
    ProductAnalyticsMan::Instance().Init();
    SocialMan::Instance().InitSocial();
  }
  /// Boots and waits for the first video.
  void BootAndLoad() {
    Boot();
    RunFor(kReadyTime);
    // A failed assertion leaves only this helper, so a test that must stop as well has to check
    // HasFatalFailure().
    ASSERT_TRUE(ADs::HasRewardedVideo());
  }

  /// The lines written to a console channel.
  std::vector<std::string> Console(int channel) const {
    std::vector<std::string> lines;
    std::istringstream in(m_console->GetStr(channel));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  /// Every line of an SDK's event file, parsed (none when it was never written).
  std::vector<nlohmann::json> FileLines(const char* fileName) const {
    std::vector<nlohmann::json> out;
    std::ifstream in(m_dir / fileName);
    // parse throws on a line that is not valid JSON, so a damaged event file fails the test
    // instead of being skipped.
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
  }
  std::vector<nlohmann::json> FileEvents(const char* fileName, const std::string& event) const {
    std::vector<nlohmann::json> out;
    for (const auto& line : FileLines(fileName)) {
      if (line.at("event") == event) out.push_back(line);
    }
    return out;
  }
  std::string FileText(const char* fileName) const {
    // A file that cannot be opened gives an empty string, so one that was never written compares
    // equal to an empty one.
    std::ifstream in(m_dir / fileName);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  std::filesystem::path m_dir;
  MemoryPrefStore m_prefs;
  RemoteSettings m_remote;
  double m_monotonic = 0.0;
  TrustedClock m_clock{nullptr, [this] { return m_monotonic; },
                       [] {
                         return DateTime::FromCivil({2024, 3, 10, 10, 0, 0, 0});
                       }};
  Device m_device;
  RewardedVideoSdk m_ads;
  std::unique_ptr<AttributionSdk> m_attribution;
  std::unique_ptr<ProductAnalyticsSdk> m_product;
  std::unique_ptr<DeviceAnalyticsSdk> m_deviceAnalytics;
  std::unique_ptr<SocialSdk> m_social;
  Scene m_scene;
  Input m_input;
  // Built from the scene and the input, so it has to be declared after both; destruction runs in
  // reverse and removes the loop first.
  MainLoop m_loop{m_scene, m_input};
  OutTo* m_console = nullptr;
  LogCapture m_log;
};

}  // namespace zv::test
