#pragma once

#include <filesystem>
#include <functional>
#include <vector>

#include "platform/core/DueQueue.h"
#include "platform/services/JsonLinesLog.h"

namespace zv {

/// Stand-in for the social network's SDK: an asynchronous initialisation and the app-activation
/// report, written as lines of social.jsonl in the data directory. Nobody is ever logged in.
class SocialSdk {
 public:
  static constexpr const char* kFileName = "social.jsonl";
  /// Real seconds an initialisation takes, by default.
  static constexpr double kDefaultInitDelay = 0.3;

  explicit SocialSdk(const std::filesystem::path& dataDir);

  bool IsInitialized() const { return m_initialized; }
  bool IsLoggedIn() const { return false; }
  /// Starts the initialisation; `onInitComplete` runs on the first Tick at least the delay later
  /// (at once when the SDK is already initialised).
  void Init(std::function<void()> onInitComplete);
  /// Completes the initialisations that are due at real time `realNow`; call once a frame.
  void Tick(double realNow);
  /// Reports that the app was activated; refused (logged) before the initialisation.
  void ActivateApp();

  /// Off: initialisations complete without initialising (failure injection).
  void SetInitSucceeds(bool succeeds) { m_initSucceeds = succeeds; }
  void SetInitDelay(double seconds) { m_initDelay = seconds < 0.0 ? 0.0 : seconds; }
  int activationCount() const { return m_activations; }
  const std::filesystem::path& path() const { return m_log.path(); }

 private:
  JsonLinesLog m_log;
  DueQueue<std::function<void()>> m_pending;
  double m_now = 0.0;
  double m_initDelay = kDefaultInitDelay;
  bool m_initSucceeds = true;
  bool m_initialized = false;
  int m_activations = 0;
};

}  // namespace zv
