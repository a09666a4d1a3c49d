#pragma once

#include <string>

namespace zv {

/// Values of the interface that designers and developers set in the "ui" section of
/// assets/config.json; a missing or faulty file leaves the built-in values.
class UiConfig {
 public:
  static constexpr int kDefaultDebuggerGestureValue = 271;
  static constexpr int kDefaultAttributionDebugGestureValue = 253;
  static constexpr const char* kDefaultSocialPageUrl = "https://zorvane.example/social";

  /// The settings window's developer gesture: the counter value that opens the ad debugger.
  static int DebuggerGestureValue();
  /// The counter value that switches on the attribution debug logging.
  static int AttributionDebugGestureValue();
  /// The game's social page: the default of the remote string "url_instargam".
  static std::string SocialPageUrl();

  /// Replaces the values with those of the file at `path`; returns whether all were read.
  static bool LoadFrom(const std::string& path);

 private:
  struct Values {
    int debugger = kDefaultDebuggerGestureValue;
    int attributionDebug = kDefaultAttributionDebugGestureValue;
    std::string socialPageUrl = kDefaultSocialPageUrl;
    bool loaded = false;
  };
  static Values& Current();
};

}  // namespace zv
