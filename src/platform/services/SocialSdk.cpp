/*
 * Queues initialisations until Tick finds them due, and logs the first success and each accepted
 * activation as events.
 */
#include "platform/services/SocialSdk.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "platform/core/Log.h"

namespace zv {

SocialSdk::SocialSdk(const std::filesystem::path& dataDir) : m_log(dataDir / kFileName) {}

void SocialSdk::Init(std::function<void()> onInitComplete) {
  if (m_initialized) {
    if (onInitComplete) onInitComplete();
    return;
  }
  m_pending.Push(std::move(onInitComplete), m_now + m_initDelay);
}

void SocialSdk::Tick(double realNow) {
  m_now = std::max(m_now, realNow);
  for (auto& onDone : m_pending.TakeDue(m_now)) {
    // Several queued calls may come due, but only the first success writes the init event.
    // Callbacks run after a failure too, so they must check IsInitialized themselves.
    if (m_initSucceeds && !m_initialized) {
      m_initialized = true;
      m_log.AppendEvent("init");
    } else if (!m_initSucceeds) {
      Log::Warn("Social: initialisation failed");
    }
    if (onDone) onDone();
  }
}

void SocialSdk::ActivateApp() {
  if (!m_initialized) {
    Log::Warn("Social: app activation before the SDK is initialised; ignored");
    return;
  }
  ++m_activations;
  m_log.AppendEvent("activate_app");
}

}  // namespace zv
