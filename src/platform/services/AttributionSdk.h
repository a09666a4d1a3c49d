#pragma once

#include <filesystem>
#include <string>
#include <utility>

#include "platform/services/AnalyticsValue.h"
#include "platform/services/JsonLinesLog.h"

namespace zv {

/// Stand-in for the attribution SDK: install tracking and ad-revenue records, written as lines
/// of attribution.jsonl in the data directory. Tracking and ad revenue work only once the SDK
/// has been started with a developer key; the key itself is a secret and never leaves it.
class AttributionSdk {
 public:
  static constexpr const char* kFileName = "attribution.jsonl";
  /// The SDK's code of the mediation network that the game's rewarded videos come through.
  static constexpr int kRewardedVideoMediationCode = 3;

  /// One paid ad impression.
  struct AdRevenue {
    std::string monetizationNetwork;
    int mediationNetwork = 0;
    double revenue = 0.0;
    std::string currency;
    /// Written after the fixed fields, in their order.
    AnalyticsParams extra;
  };

  explicit AttributionSdk(const std::filesystem::path& dataDir);

  /// Configures the SDK with the developer key and the store's application identifier. An
  /// empty key is refused (logged) and the SDK stays unconfigured. Only the first successful
  /// call counts.
  void InitSdk(const std::string& devKey, const std::string& appId);
  /// Starts install tracking; refused (logged) before InitSdk.
  void StartSdk();
  /// Starts the ad-revenue module; refused (logged) before InitSdk.
  void StartAdRevenue();
  /// Records one ad revenue; dropped (logged) while the ad-revenue module is not started.
  void LogAdRevenue(const AdRevenue& record);
  /// Debug logging of the SDK and of its ad-revenue module.
  void SetDebugLogging(bool on);
  void SetAdRevenueDebugLogging(bool on);

  bool isConfigured() const { return m_configured; }
  bool isTracking() const { return m_tracking; }
  bool isAdRevenueStarted() const { return m_adRevenueStarted; }
  bool debugLogging() const { return m_debug; }
  bool adRevenueDebugLogging() const { return m_adRevenueDebug; }
  const std::string& appId() const { return m_appId; }
  /// How many times InitSdk configured the SDK (at most once).
  int initCount() const { return m_initCount; }
  int revenueCount() const { return m_revenueCount; }
  /// Events wait in memory until SetConsent, as the SDK does before the player's answer.
  void HoldUntilConsent() { m_log.Hold(); }
  /// The player's answer: the waiting events go out after a yes and are dropped after a no, and
  /// so are the later ones. May change at any time (the settings' consent form).
  void SetConsent(bool consent) { m_log.Release(consent); }
  const std::filesystem::path& path() const { return m_log.path(); }
  /// Sees each event line as it reaches the file (the upload to a collector).
  void SetTap(JsonLinesLog::Tap tap) { m_log.SetTap(std::move(tap)); }

 private:
  JsonLinesLog m_log;
  bool m_configured = false;
  bool m_tracking = false;
  bool m_adRevenueStarted = false;
  bool m_debug = false;
  bool m_adRevenueDebug = false;
  std::string m_appId;
  int m_initCount = 0;
  int m_revenueCount = 0;
};

}  // namespace zv
