#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/services/AnalyticsValue.h"

namespace zv {

/// The generic analytics facade: starts the attribution SDK and takes the game's generic events.
/// Those events reach no outside service. As a scene component it starts the attribution SDK
/// before its first frame, so a scene that holds one starts it before the consent callback does.
class Analytics : public Component {
 public:
  /// The command that switches on the attribution SDK's debug logging (the settings window's).
  static constexpr const char* kAttributionDebugCommand = "attribution_debug_on";

  using TextParams = std::vector<std::pair<std::string, std::string>>;
  /// Sees every generic event as it is built (tests only; no service ever does).
  using Observer = std::function<void(const std::string& eventName, const AnalyticsParams&)>;

  /// Once: starts the attribution SDK with the developer key and the store's application
  /// identifier, then its tracking and its ad-revenue module. Without an attribution SDK it does
  /// nothing (and a later call tries again).
  static void Initialize();
  static bool IsEnabled() { return true; }
  static bool IsInitialized() { return _isInitialized; }

  /// Generic events: the parameters are built and sent nowhere.
  static void SendEvent(const std::string& eventName);
  static void SendEvent(const std::string& eventName, const AnalyticsParams& parameters);
  /// Up to six name/value pairs: SendEvent("AdImpression", "ad_type", "rewarded", "day", 3).
  template <typename... Pairs>
  requires(sizeof...(Pairs) >= 2 && sizeof...(Pairs) <= 12 &&
           sizeof...(Pairs) % 2 == 0) static void SendEvent(const std::string& eventName,
                                                            Pairs&&... pairs) {
    SendEvent(eventName, MakeAnalyticsParams(std::forward<Pairs>(pairs)...));
  }

  /// kAttributionDebugCommand switches on the debug logging of the attribution SDK and of its
  /// ad-revenue module; any other command does nothing.
  static void Command(const std::string& cmd);
  static void onAppPause(bool pause);
  /// Each value's text form, names and order kept.
  static TextParams ToStrStr(const AnalyticsParams& parameters);

  static void SetTestObserver(Observer observer);
  /// Forgets the start and the observer.
  static void ResetForTests();

  void Start() override;

 private:
  static bool _isInitialized;
  static Observer s_observer;
};

}  // namespace zv
