#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/services/AnalyticsOutbox.h"
#include "platform/services/AnalyticsUploader.h"

namespace zv {

class AttributionSdk;
class DeviceAnalyticsSdk;
class ProductAnalyticsSdk;

/// Sends what the analytics logs write (after the player's consent) to the team's collector:
/// each event line is queued in the outbox of the data folder and the uploader takes it from
/// there. Without an address none of this exists and nothing leaves the device.
class AnalyticsLink {
 public:
  /// The remote setting naming the collector when the command line names none.
  static constexpr const char* kUrlSetting = "analytics_url";

  struct Logs {
    ProductAnalyticsSdk* product = nullptr;
    DeviceAnalyticsSdk* device = nullptr;
    AttributionSdk* attribution = nullptr;
  };

  /// Null when `url` is empty, not an http(s) address, or this build has no network client.
  static std::unique_ptr<AnalyticsLink> Start(const std::string& url,
                                              const std::filesystem::path& dataDir, Logs logs);
  ~AnalyticsLink();
  AnalyticsLink(const AnalyticsLink&) = delete;
  AnalyticsLink& operator=(const AnalyticsLink&) = delete;

  AnalyticsOutbox& outbox() { return *m_outbox; }

 private:
  AnalyticsLink(std::unique_ptr<AnalyticsOutbox> outbox, Logs logs);
  void Queue(const std::string& source, const nlohmann::json& line);

  std::unique_ptr<AnalyticsOutbox> m_outbox;
  std::unique_ptr<AnalyticsUploader> m_uploader;
  Logs m_logs;
  std::string m_session;
};

}  // namespace zv
