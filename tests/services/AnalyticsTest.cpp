#include "services/Analytics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/AdsServicesFixture.h"
#include "services/CoreConfig.h"

namespace zv {
namespace {

using AnalyticsTest = test::AdsServicesFixture;

TEST_F(AnalyticsTest, InitializeStartsTheAttributionSdkOnce) {
  EXPECT_FALSE(Analytics::IsInitialized());
  Analytics::Initialize();
  Analytics::Initialize();
  EXPECT_TRUE(Analytics::IsInitialized());
  EXPECT_TRUE(Analytics::IsEnabled());
  EXPECT_EQ(m_attribution->initCount(), 1);
  EXPECT_EQ(m_attribution->appId(), CoreConfig::AppID_IOS());
  EXPECT_TRUE(m_attribution->isTracking());
  EXPECT_TRUE(m_attribution->isAdRevenueStarted());
  std::vector<std::string> events;
  for (const auto& line : FileLines(AttributionSdk::kFileName)) events.push_back(line.at("event"));
  // The exact list also shows that the second Initialize wrote nothing, since a repeated start
  // would add entries.
  EXPECT_EQ(events, (std::vector<std::string>{"init", "start_tracking", "ad_revenue_start"}));

  const std::string& key = CoreConfig::AttributionKey();
  // An empty key would be found at position 0 of any text and spoil the searches below, so the
  // test stops here in that case.
  ASSERT_FALSE(key.empty());
  EXPECT_EQ(FileText(AttributionSdk::kFileName).find(key), std::string::npos);
  for (const std::string& line : m_log.Lines())
    EXPECT_EQ(line.find(key), std::string::npos) << line;
}

TEST_F(AnalyticsTest, TheSceneComponentStartsItBeforeItsFirstFrame) {
  m_scene.CreateObject("analytics").AddComponent<Analytics>();
  // Adding the component does not start anything yet; the start happens during the first frame.
  EXPECT_FALSE(Analytics::IsInitialized());
  Frame();
  EXPECT_TRUE(Analytics::IsInitialized());
  Analytics::Initialize();
  EXPECT_EQ(m_attribution->initCount(), 1) << "the consent callback's call starts nothing more";
}

TEST_F(AnalyticsTest, WithoutAnAttributionSdkNothingStartsUntilThereIsOne) {
  PlatformServices services = Platform::Services();
  services.attribution = nullptr;
  Platform::Install(services);
  // With no SDK installed both calls have to return without using it. The started flag must stay
  // unset too, or the Initialize after the reinstall would be taken for a repeat and skipped.
  Analytics::Initialize();
  Analytics::Command(Analytics::kAttributionDebugCommand);
  EXPECT_FALSE(Analytics::IsInitialized());
  services.attribution = m_attribution.get();
  Platform::Install(services);
  Analytics::Initialize();
  EXPECT_TRUE(Analytics::IsInitialized());
  EXPECT_EQ(m_attribution->initCount(), 1);
}

TEST_F(AnalyticsTest, GenericEventsAreBuiltButReachNoService) {
  Analytics::Initialize();
  // Taken after Initialize, which itself writes to the attribution file, so a later difference can
  // only come from the events.
  const std::vector<std::string> files = {
      FileText(AttributionSdk::kFileName), FileText(ProductAnalyticsSdk::kFileName),
      FileText(DeviceAnalyticsSdk::kFileName), FileText(SocialSdk::kFileName)};
  std::vector<std::pair<std::string, AnalyticsParams>> built;
  // The lambda appends to a local variable by reference, so it may be called only while this test
  // body runs.
  Analytics::SetTestObserver([&](const std::string& name, const AnalyticsParams& params) {
    built.emplace_back(name, params);
  });

  Analytics::SendEvent("plain");
  Analytics::SendEvent("one", "a", 1);
  // The arguments after the event name form name and value pairs, here six of them mixing whole
  // numbers, a fraction and both kinds of string.
  Analytics::SendEvent("six", "a", 1, "b", 2.5, "c", "x", "d", 4, "e", 5, "f", std::string("y"));
  Analytics::SendEvent("map", AnalyticsParams{{"z", 26}, {"a", 1}});

  EXPECT_EQ(built.size(), 4u);
  EXPECT_EQ(built[0].second, AnalyticsParams{});
  EXPECT_EQ(built[2].second,
            (AnalyticsParams{{"a", 1}, {"b", 2.5}, {"c", "x"}, {"d", 4}, {"e", 5}, {"f", "y"}}));
  EXPECT_EQ(built[3].second, (AnalyticsParams{{"z", 26}, {"a", 1}})) << "the caller's order";
  EXPECT_EQ(files,
            (std::vector<std::string>{
                FileText(AttributionSdk::kFileName), FileText(ProductAnalyticsSdk::kFileName),
                FileText(DeviceAnalyticsSdk::kFileName), FileText(SocialSdk::kFileName)}))
      << "no event file changes";
  EXPECT_EQ(m_deviceAnalytics->eventCount(), 0);
  EXPECT_EQ(m_product->eventCount(), 0);
}

TEST_F(AnalyticsTest, TheDebugCommandSwitchesOnBothDebugLogs) {
  Analytics::Initialize();
  // Empty text, near spellings and a different command must all be ignored, which shows that a
  // partial match is not enough.
  for (const char* other : {"", "attribution_debug", "ATTRIBUTION_DEBUG_ON", "show_debugger"}) {
    Analytics::Command(other);
  }
  EXPECT_FALSE(m_attribution->debugLogging());
  EXPECT_FALSE(m_attribution->adRevenueDebugLogging());
  Analytics::Command(Analytics::kAttributionDebugCommand);
  EXPECT_TRUE(m_attribution->debugLogging());
  EXPECT_TRUE(m_attribution->adRevenueDebugLogging());
  Analytics::onAppPause(true);
}

TEST_F(AnalyticsTest, ToStrStrGivesEachValuesText) {
  // The price has to come out as "0.25", not as the "0.250000" that std::to_string would give.
  EXPECT_EQ(Analytics::ToStrStr({{"day", 3}, {"price", 0.25}, {"type", "rewarded"}, {"big", -7}}),
            (Analytics::TextParams{
                {"day", "3"}, {"price", "0.25"}, {"type", "rewarded"}, {"big", "-7"}}));
  EXPECT_TRUE(Analytics::ToStrStr({}).empty());
}

}  // namespace
}  // namespace zv
