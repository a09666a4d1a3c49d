/*
 * Passes each reported event to the JSON-lines log whether or not a key has been accepted;
 * starting only changes the flag that isInitialized gives.
 */
#include "platform/services/DeviceAnalyticsSdk.h"

#include "platform/core/Log.h"

namespace zv {

DeviceAnalyticsSdk::DeviceAnalyticsSdk(const std::filesystem::path& dataDir)
    : m_log(dataDir / kFileName) {}

void DeviceAnalyticsSdk::Initialize(const std::string& gameKey) {
  if (m_initialized) return;
  if (gameKey.empty()) {
    Log::Error("Device analytics: no game key; its events are kept on this device only");
    return;
  }
  m_initialized = true;
  Log::Info("Device analytics: started");
}

void DeviceAnalyticsSdk::ReportEvent(const std::string& eventName, const AnalyticsParams& params) {
  // Counts reports, not lines, so an event the log holds or drops counts too.
  ++m_eventCount;
  m_log.AppendEvent(eventName, params);
}

}  // namespace zv
