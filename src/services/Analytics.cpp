/*
 * Starts the attribution SDK once, from either Initialize or the component's Start, and passes
 * generic events to an optional observer. The start-up flag and the observer are static, so all
 * instances share them.
 */
#include "services/Analytics.h"

#include "platform/core/Platform.h"
#include "platform/services/AttributionSdk.h"
#include "services/CoreConfig.h"

namespace zv {

bool Analytics::_isInitialized = false;
Analytics::Observer Analytics::s_observer;

void Analytics::Initialize() {
  if (_isInitialized) return;
  AttributionSdk* attribution = Platform::Services().attribution;
  // The flag is still unset here, which is what lets a later call retry.
  if (!attribution) return;
  // Reading these values may trigger CoreConfig's first load; the key can be empty.
  attribution->InitSdk(CoreConfig::AttributionKey(), CoreConfig::AppID_IOS());
  attribution->StartSdk();
  attribution->StartAdRevenue();
  _isInitialized = true;
}

void Analytics::SendEvent(const std::string& eventName) { SendEvent(eventName, AnalyticsParams{}); }

void Analytics::SendEvent(const std::string& eventName, const AnalyticsParams& parameters) {
  // No service receives the generic events.
  if (s_observer) s_observer(eventName, parameters);
}

void Analytics::Command(const std::string& cmd) {
  if (cmd != kAttributionDebugCommand) return;
  AttributionSdk* attribution = Platform::Services().attribution;
  if (!attribution) return;
  attribution->SetDebugLogging(true);
  attribution->SetAdRevenueDebugLogging(true);
}

void Analytics::onAppPause(bool /*pause*/) {}

Analytics::TextParams Analytics::ToStrStr(const AnalyticsParams& parameters) {
  TextParams out;
  out.reserve(parameters.size());
  for (const auto& [name, value] : parameters) out.emplace_back(name, value.ToString());
  return out;
}

void Analytics::SetTestObserver(Observer observer) { s_observer = std::move(observer); }

// Only this class's state is reset; the SDK is not stopped, so the next Initialize starts it
// again.
void Analytics::ResetForTests() {
  _isInitialized = false;
  s_observer = nullptr;
}

void Analytics::Start() { Initialize(); }

}  // namespace zv
