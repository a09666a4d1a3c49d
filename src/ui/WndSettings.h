#pragma once

#include "platform/core/Ref.h"
#include "ui/Window.h"

namespace zv {

class Object;
class Text;
class Toggle;

/// The settings window: the language, the sound, music, vibration and ghost switches (ticked:
/// on), the rating request and the privacy buttons, and a hidden developer gesture counted over
/// taps of the switches.
class WndSettings : public Window {
 public:
  /// Game time after start-up within which the developer gesture is honoured.
  static constexpr double kGestureWindowSeconds = 20.0;

  /// Ticked: sound effects play (the store keeps the opposite, "sfx_mute").
  Ref<Toggle> m_sfxMute;
  /// Ticked: the music plays ("music_mute" the opposite).
  Ref<Toggle> m_musicMute;
  /// Ticked: the device vibrates ("vibro_mute" the opposite).
  Ref<Toggle> m_vibroMute;
  /// On: the record's ghost is not shown in runs.
  Ref<Toggle> m_ghostShown;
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
  void onClickMusic();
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
