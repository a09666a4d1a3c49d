#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/DueQueue.h"
#include "platform/services/AnalyticsValue.h"
#include "platform/services/JsonLinesLog.h"

namespace zv {

/// Whether the product-analytics SDK's dependencies are present and usable.
enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailableUpdateRequired,
  UnavailableOther,
};

/// The status's name, as written to the console and the log ("Available").
const char* DependencyStatusName(DependencyStatus status);

/// Stand-in for the product-analytics SDK: an asynchronous dependency check and logged events,
/// written as lines of product-analytics.jsonl in the data directory. Events logged while the
/// last completed check reported its dependencies unavailable are dropped (logged), as the SDK
/// cannot run without them; before any check has completed they are written (the SDK queues).
class ProductAnalyticsSdk {
 public:
  static constexpr const char* kFileName = "product-analytics.jsonl";
  /// The SDK's standard purchase event and its value and currency parameters.
  static constexpr const char* kEventPurchase = "purchase";
  static constexpr const char* kParameterValue = "value";
  static constexpr const char* kParameterCurrency = "currency";
  /// Real seconds a dependency check takes, by default.
  static constexpr double kDefaultCheckDelay = 0.3;

  using CheckHandler = std::function<void(DependencyStatus)>;

  explicit ProductAnalyticsSdk(const std::filesystem::path& dataDir);

  /// Checks (and would fix) the dependencies; `onDone` runs with the result on the first Tick
  /// at least the check delay later.
  void CheckAndFixDependenciesAsync(CheckHandler onDone);
  /// Completes the checks that are due at real time `realNow` (seconds); call once a frame.
  void Tick(double realNow);

  /// Logs an event with its parameters in their order.
  void LogEvent(const std::string& name, const AnalyticsParams& params);

  /// The status later checks report (failure injection); Available by default.
  void SetDependencyStatus(DependencyStatus status) { m_status = status; }
  void SetCheckDelay(double seconds) { m_checkDelay = seconds < 0.0 ? 0.0 : seconds; }
  /// No completed check has reported its dependencies unavailable.
  bool isAvailable() const { return !m_unavailable; }
  int checkCount() const { return m_checkCount; }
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
  DueQueue<CheckHandler> m_pending;
  double m_now = 0.0;
  double m_checkDelay = kDefaultCheckDelay;
  DependencyStatus m_status = DependencyStatus::Available;
  bool m_unavailable = false;  ///< the last completed check failed
  int m_checkCount = 0;
  int m_eventCount = 0;
};

}  // namespace zv
