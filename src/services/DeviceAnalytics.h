#pragma once

#include <string>
#include <utility>

#include "platform/services/AnalyticsValue.h"

namespace zv {

/// Sends the game's named events to the device-analytics SDK. Every event with parameters
/// carries the player's A/B-test group as "ab_group".
class DeviceAnalytics {
 public:
  DeviceAnalytics() = delete;

  /// The event with no parameters at all (no "ab_group" either).
  static void SendEvent(const std::string& eventName);
  /// The event with `parameters` and "ab_group" = remote "ab_experiment" + ":" + remote
  /// "ab_group" (each "default" when not delivered) added at the end, or replacing a
  /// caller's "ab_group".
  static void SendEvent(const std::string& eventName, AnalyticsParams parameters);
  /// Up to four name/value pairs, in order: SendEvent("click_rate_us", "stars", 5).
  template <typename... Pairs>
  requires(sizeof...(Pairs) >= 2 && sizeof...(Pairs) <= 8 &&
           sizeof...(Pairs) % 2 == 0) static void SendEvent(const std::string& eventName,
                                                            Pairs&&... pairs) {
    SendEvent(eventName, MakeAnalyticsParams(std::forward<Pairs>(pairs)...));
  }

  /// The tag added as "ab_group".
  static std::string AbGroup();
};

}  // namespace zv
