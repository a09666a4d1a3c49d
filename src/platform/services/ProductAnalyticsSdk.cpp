/*
 * Queues dependency checks until Tick finds them due, and writes events to the JSON-lines log
 * unless the last finished check failed. Tick needs to be called for a check to finish; until then
 * the earlier result stays in force.
 */
#include "platform/services/ProductAnalyticsSdk.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "platform/core/Log.h"

namespace zv {

const char* DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available:
      return "Available";
    case DependencyStatus::UnavailableDisabled:
      return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
      return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
      return "UnavailableMissing";
    case DependencyStatus::UnavailableUpdateRequired:
      return "UnavailableUpdateRequired";
    case DependencyStatus::UnavailableOther:
      return "UnavailableOther";
  }
  return "UnavailableOther";
}

ProductAnalyticsSdk::ProductAnalyticsSdk(const std::filesystem::path& dataDir)
    : m_log(dataDir / kFileName) {}

void ProductAnalyticsSdk::CheckAndFixDependenciesAsync(CheckHandler onDone) {
  ++m_checkCount;
  m_pending.Push(std::move(onDone), m_now + m_checkDelay);
}

void ProductAnalyticsSdk::Tick(double realNow) {
  m_now = std::max(m_now, realNow);
  for (auto& onDone : m_pending.TakeDue(m_now)) {
    // The status is read now, not when the check was asked for. It is stored before the handler
    // runs, so a LogEvent made inside the handler already obeys it.
    m_unavailable = m_status != DependencyStatus::Available;
    // Goes straight to the log, so it is recorded even for a failed check and is not in
    // eventCount.
    m_log.AppendEvent("dependency_check", {{"status", DependencyStatusName(m_status)}});
    if (onDone) onDone(m_status);
  }
}

void ProductAnalyticsSdk::LogEvent(const std::string& name, const AnalyticsParams& params) {
  if (m_unavailable) {
    Log::Warn("Product analytics: event {} dropped: the dependencies are not available", name);
    return;
  }
  ++m_eventCount;
  m_log.AppendEvent(name, params);
}

}  // namespace zv
