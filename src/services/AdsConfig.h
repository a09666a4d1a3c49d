#pragma once

#include <string>

namespace zv {

/// The advertisement and analytics service values, read once from the "ads" and "analytics"
/// sections of assets/config.json. A missing or invalid value is empty, and its service then
/// stays off. Every value here is the operator's; the SDK keys are secrets and never logged.
class AdsConfig {
 public:
  /// The ad-mediation SDK's key: 86 letters, digits, '-' or '_'; empty when not configured.
  static const std::string& SdkKey();
  /// The rewarded videos' ad-unit identifier: 16 hexadecimal digits; empty when not configured.
  static const std::string& RewardedAdUnitId();
  /// The device-analytics SDK's game key: 1 to 128 letters and digits; empty when not configured.
  static const std::string& DeviceAnalyticsKey();

  /// The configuration file read on first use.
  static std::string DefaultPath();
  /// Replaces the values with those of the file at `path` (empty for whatever is missing or
  /// invalid). Returns whether every value came from the file.
  static bool LoadFrom(const std::string& path);

 private:
  struct Values {
    std::string sdkKey;
    std::string rewardedAdUnitId;
    std::string deviceAnalyticsKey;
  };
  struct State {
    Values values;
    bool loaded = false;
  };

  static const Values& Current();
  static State& Storage();
};

}  // namespace zv
