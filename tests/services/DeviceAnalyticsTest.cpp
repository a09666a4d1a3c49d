/*
 * Sends events through DeviceAnalytics and reads back the lines that the SDK object writes to its
 * file. An event with parameters also carries the A/B group, built as "experiment:group" from the
 * remote settings, with "default" for a half that is absent or of the wrong type. The fixture
 * supplies the remote settings, the SDK object and the installed platform services. Since the file
 * grows over a test, the newest line belongs to the event just sent.
 */
#include "services/DeviceAnalytics.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "services/AdsServicesFixture.h"

namespace zv {
namespace {

using DeviceAnalyticsTest = test::AdsServicesFixture;

// The rule turns on how the event is sent: a name alone gives an empty list, whereas an explicit
// but empty parameter map still gets the group.
TEST_F(DeviceAnalyticsTest, EventLinesCarryTheAbGroupExceptAParameterlessEvent) {
  struct Case {
    const char* name;
    nlohmann::json remote;  // delivered remote values
    // A closure, because the cases call SendEvent with different numbers and types of arguments.
    std::function<void()> send;
    const char* params;  // the line's expected "params"
  };
  // The params are compared as JSON arrays, so order counts: pairs stay in call order and an added
  // group comes last. In the braced remote values, a list of pairs that start with a string
  // becomes a JSON object, which is what the loop over items() needs.
  const std::vector<Case> cases = {
      {"no parameters, no group", nlohmann::json::object(),
       [] { DeviceAnalytics::SendEvent("click_instargam"); }, "[]"},
      {"default group", nlohmann::json::object(),
       [] { DeviceAnalytics::SendEvent("click_rate_us", "stars", 4); },
       R"([{"name":"stars","type":"int","value":4},
           {"name":"ab_group","type":"string","value":"default:default"}])"},
      {"remote group",
       {{"ab_experiment", "exp7"}, {"ab_group", "B"}},
       [] {
         // Both remote values are strings here, so "exp7" and "B" join to "exp7:B".
         DeviceAnalytics::SendEvent("video_ads_watch", "ad_type", "rewarded", "placement",
                                    "jewels");
       },
       R"([{"name":"ad_type","type":"string","value":"rewarded"},
           {"name":"placement","type":"string","value":"jewels"},
           {"name":"ab_group","type":"string","value":"exp7:B"}])"},
      {"one remote value, a wrongly typed other",
       {{"ab_experiment", 3}, {"ab_group", "B"}},
       [] { DeviceAnalytics::SendEvent("LEVEL_START", "level", 2, "distance", 150); },
       R"([{"name":"level","type":"int","value":2},
           {"name":"distance","type":"int","value":150},
           {"name":"ab_group","type":"string","value":"default:B"}])"},
      {"four pairs keep order and types", nlohmann::json::object(),
       [] {
         // The type names follow the C++ arguments: a string literal gives "string", 9 gives "int"
         // and 0.5 gives "double".
         DeviceAnalytics::SendEvent("skin_unlock", "type", "bike", "level", 9, "skin_num", 3,
                                    "ratio", 0.5);
       },
       R"([{"name":"type","type":"string","value":"bike"},
           {"name":"level","type":"int","value":9},
           {"name":"skin_num","type":"int","value":3},
           {"name":"ratio","type":"double","value":0.5},
           {"name":"ab_group","type":"string","value":"default:default"}])"},
      {"an empty map still gets the group", nlohmann::json::object(),
       [] { DeviceAnalytics::SendEvent("LEVEL_FAIL", AnalyticsParams{}); },
       R"([{"name":"ab_group","type":"string","value":"default:default"}])"},
      {"a caller's group is replaced, not repeated",
       {{"ab_group", "C"}},
       [] {
         // The caller's "mine" must give way to the computed "default:C", and the list must still
         // hold a single ab_group entry.
         DeviceAnalytics::SendEvent("LEVEL_FAIL",
                                    AnalyticsParams{{"ab_group", "mine"}, {"level", 1}});
       },
       R"([{"name":"ab_group","type":"string","value":"default:C"},
           {"name":"level","type":"int","value":1}])"},
  };
  // Counts over the whole table because the file is not emptied between cases.
  std::size_t expectedLines = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops the values of the case before, which would otherwise leak into cases that expect
    // "default".
    m_remote = RemoteSettings();
    for (const auto& [key, value] : c.remote.items()) m_remote.Set(key, value);
    c.send();
    const auto lines = FileLines(DeviceAnalyticsSdk::kFileName);
    // A fatal assertion, since back() on an empty list would be undefined. It also proves that one
    // send wrote one line.
    ASSERT_EQ(lines.size(), ++expectedLines);
    EXPECT_EQ(lines.back().at("params"), nlohmann::json::parse(c.params));
  }
}

// Services() is copied into a local, so a change takes effect only with the Install that follows
// it. The second step keeps the null remote settings, so the sends run with neither service
// present.
TEST_F(DeviceAnalyticsTest, WithoutTheSdkOrRemoteSettingsNothingBreaks) {
  PlatformServices services = Platform::Services();
  services.remote = nullptr;
  Platform::Install(services);
  EXPECT_EQ(DeviceAnalytics::AbGroup(), "default:default");
  services.deviceAnalytics = nullptr;
  Platform::Install(services);
  DeviceAnalytics::SendEvent("click_instargam");
  DeviceAnalytics::SendEvent("click_rate_us", "stars", 5);
  // The fixture's SDK object still exists but is no longer installed, so a count of zero shows
  // that nothing reached it.
  EXPECT_EQ(m_deviceAnalytics->eventCount(), 0);
}

}  // namespace
}  // namespace zv
