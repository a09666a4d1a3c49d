#pragma once

#include "platform/core/Ref.h"
#include "ui/Window.h"

namespace zv {

class Object;
class Text;
class Toggle;

/// The settings window: the language, sound, vibration and ghost switches, the rating request and
/// the privacy buttons, and a hidden developer gesture counted over taps of the switches.
class wndSettings : public Window {
 public:
  /// Game time after start-up within which the developer gesture is honoured.
  static constexpr double kGestureWindowSeconds = 20.0;

  /// On: sound effects muted.
  Ref<Toggle> m_sfxMute;
  /// On: vibration off.
  Ref<Toggle> m_vibroMute;
  /// On: the record's ghost is not shown in runs.
  Ref<Toggle> m_ghostHidden;
  Ref<Object> m_btnConsentCMP;
  /// The language button's label: the shown language's own name.
  Ref<Text> m_txtLanguage;
  /// +250 per opening, +10 per sound tap, +1 per vibration tap; never reset.
  int m_summMaxDebug = 0;

  void onShowWnd() override;
  void onHideWnd() override {}
  void OnLanguageChanged() override;

  /// Shows the interface in the next language of the list and keeps the choice.
  void onClickLanguage();
  void onClickMute();
  void onClickVibro();
  void onClickGhost();
  void onClickRateUS();
  void onClickGDPR();
  void onClickCMP();
  void onNoInternet(bool res);

 private:
  void CheckDebugGesture();
};

}  // namespace zv
