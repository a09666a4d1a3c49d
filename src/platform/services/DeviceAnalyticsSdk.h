#pragma once

#include <filesystem>
#include <string>
#include <utility>

#include "platform/services/AnalyticsValue.h"
#include "platform/services/JsonLinesLog.h"

namespace zv {

/// Stand-in for the device-analytics SDK: gameplay and reward events, each written as one line
/// of device-analytics.jsonl in the data directory as it is reported. The SDK buffers and sends
/// on its own, so events are recorded whether or not it has been started with its key yet; none
/// is written while it holds them for the player's consent.
class DeviceAnalyticsSdk {
 public:
  static constexpr const char* kFileName = "device-analytics.jsonl";

  explicit DeviceAnalyticsSdk(const std::filesystem::path& dataDir);

  /// Starts the SDK with the game's key (a secret: kept out of the log and the file). An empty
  /// key is refused (logged). Later calls do nothing.
  void Initialize(const std::string& gameKey);
  bool isInitialized() const { return m_initialized; }

  /// Reports an event; `params` are written in their order.
  void ReportEvent(const std::string& eventName, const AnalyticsParams& params);

  int eventCount() const { return m_eventCount; }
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
  bool m_initialized = false;
  int m_eventCount = 0;
};

}  // namespace zv
