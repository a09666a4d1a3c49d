/*
 * Gates attribution calls behind a few flags and appends each accepted one to the event log.
 * InitSdk must succeed first; then StartSdk and StartAdRevenue can be called in either order, and
 * LogAdRevenue needs the latter. The flags for these steps are never cleared, so each start is
 * logged at most once.
 */
#include "platform/services/AttributionSdk.h"

#include "platform/core/Log.h"

namespace zv {

AttributionSdk::AttributionSdk(const std::filesystem::path& dataDir) : m_log(dataDir / kFileName) {}

void AttributionSdk::InitSdk(const std::string& devKey, const std::string& appId) {
  if (m_configured) {
    Log::Warn("Attribution: already started; the new start is ignored");
    return;
  }
  if (devKey.empty()) {
    Log::Error("Attribution: no developer key; install tracking and ad revenue stay off");
    return;
  }
  // The key is only held by the (absent) transport: nothing here keeps or writes it.
  m_configured = true;
  m_appId = appId;
  ++m_initCount;
  Log::Info("Attribution: started for app {}", appId);
  m_log.AppendEvent("init", {{"appId", appId}});
}

void AttributionSdk::StartSdk() {
  if (!m_configured) {
    Log::Warn("Attribution: tracking asked for before the SDK was started; ignored");
    return;
  }
  if (m_tracking) return;
  m_tracking = true;
  m_log.AppendEvent("start_tracking");
}

void AttributionSdk::StartAdRevenue() {
  if (!m_configured) {
    Log::Warn("Attribution: ad revenue asked for before the SDK was started; ignored");
    return;
  }
  if (m_adRevenueStarted) return;
  m_adRevenueStarted = true;
  m_log.AppendEvent("ad_revenue_start");
}

void AttributionSdk::LogAdRevenue(const AdRevenue& record) {
  // This one check is enough, because the flag can only be set once the SDK is configured.
  if (!m_adRevenueStarted) {
    Log::Warn("Attribution: ad revenue from {} before the ad-revenue module started; dropped",
              record.monetizationNetwork);
    return;
  }
  // Counts records accepted here, whatever the player's consent later does to the logged events.
  ++m_revenueCount;
  AnalyticsParams params{{"monetizationNetwork", record.monetizationNetwork},
                         {"mediationNetwork", record.mediationNetwork},
                         {"revenue", record.revenue},
                         {"currency", record.currency}};
  // The list does not merge names: an extra parameter named like a fixed field is added as a
  // second entry.
  params.insert(params.end(), record.extra.begin(), record.extra.end());
  m_log.AppendEvent("ad_revenue", params);
  if (m_adRevenueDebug) {
    Log::Info("Attribution: ad revenue {} {} from {}", record.revenue, record.currency,
              record.monetizationNetwork);
  }
}

void AttributionSdk::SetDebugLogging(bool on) {
  m_debug = on;
  // The flag goes in as 1 or 0 because AnalyticsValue deletes its bool constructor. No configured
  // check applies here.
  m_log.AppendEvent("debug_logging", {{"enabled", on ? 1 : 0}});
}

void AttributionSdk::SetAdRevenueDebugLogging(bool on) {
  m_adRevenueDebug = on;
  m_log.AppendEvent("ad_revenue_debug_logging", {{"enabled", on ? 1 : 0}});
}

}  // namespace zv
