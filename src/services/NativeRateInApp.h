#pragma once

#include "platform/core/Component.h"

namespace zv {

/// Starts the store's in-app review flow when the player has rated the game highly.
class NativeRateInApp : public Component {
 public:
  /// Game seconds between ShowRate and the request, so that the rating window has closed.
  static constexpr double kRequestDelay = 0.2;

  /// Set while a NativeRateInApp exists.
  static bool _init;
  static NativeRateInApp* instance;

  /// Starts the review flow; false (and nothing shown) when there is no NativeRateInApp.
  static bool ShowRate();
  /// Whether a NativeRateInApp exists.
  static bool CanRateInApp();

  ~NativeRateInApp() override;
  void Awake() override;
  void OnDestroy() override;

 private:
  /// Requests the flow, then launches it; the game gets no result, failures are logged.
  Routine ReviewRoutine();
  void Unpublish();
};

}  // namespace zv
