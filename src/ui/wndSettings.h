#pragma once

#include "platform/Ref.h"
#include "ui/Window.h"

namespace zv {

class Object;
class Toggle;

/// The settings window: sound and vibration switches, the rating request and the privacy
/// buttons, and a hidden developer gesture counted over taps of the switches.
class wndSettings : public Window {
 public:
  /// Game time after start-up within which the developer gesture is honoured.
  static constexpr double kGestureWindowSeconds = 20.0;

  /// On: sound effects muted.
  Ref<Toggle> m_sfxMute;
  /// On: vibration off.
  Ref<Toggle> m_vibroMute;
  Ref<Object> m_btnConsentCMP;
  /// +250 per opening, +10 per sound tap, +1 per vibration tap; never reset.
  int m_summMaxDebug = 0;

  void onShowWnd() override;
  void onHideWnd() override {}

  void onClickMute();
  void onClickVibro();
  void onClickRateUS();
  void onClickGDPR();
  void onClickCMP();
  void onNoInternet(bool res);

 private:
  void CheckDebugGesture();
};

}  // namespace zv
