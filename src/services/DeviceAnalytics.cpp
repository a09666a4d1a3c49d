/*
 * Forwards named events to the device-analytics SDK if one is installed, and drops them otherwise.
 * Events with parameters are tagged with a group string built from remote settings at the time of
 * sending.
 */
#include "services/DeviceAnalytics.h"

#include <algorithm>

#include "platform/core/Platform.h"
#include "platform/services/DeviceAnalyticsSdk.h"
#include "platform/services/RemoteSettings.h"

namespace zv {
namespace {
constexpr const char* kDefaultGroup = "default";
}

std::string DeviceAnalytics::AbGroup() {
  const RemoteSettings* remote = Platform::Services().remote;
  if (!remote) return std::string(kDefaultGroup) + ":" + kDefaultGroup;
  // Each part falls back separately: experiment "x" without a group gives "x:default".
  return remote->GetString("ab_experiment", kDefaultGroup) + ":" +
         remote->GetString("ab_group", kDefaultGroup);
}

void DeviceAnalytics::SendEvent(const std::string& eventName) {
  if (DeviceAnalyticsSdk* sdk = Platform::Services().deviceAnalytics) {
    sdk->ReportEvent(eventName, {});
  }
}

// The list is taken by value, so adding the tag never changes the caller's copy.
void DeviceAnalytics::SendEvent(const std::string& eventName, AnalyticsParams parameters) {
  DeviceAnalyticsSdk* sdk = Platform::Services().deviceAnalytics;
  if (!sdk) return;
  // The parameters are a map by name: a caller's "ab_group" is replaced, not repeated.
  const auto existing = std::find_if(parameters.begin(), parameters.end(),
                                     [](const auto& p) { return p.first == "ab_group"; });
  if (existing != parameters.end()) {
    existing->second = AbGroup();
  } else {
    parameters.emplace_back("ab_group", AbGroup());
  }
  sdk->ReportEvent(eventName, parameters);
}

}  // namespace zv
