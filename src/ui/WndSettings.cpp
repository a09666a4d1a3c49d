/*
 * Keeps the switches, the stored preferences and the running services in step. Opening the window
 * loads the stored state into the toggles; a tap goes the other way, from toggle to Stats, and
 * sound, music and vibration are then passed on to their service. The toggles show "on" where the
 * store holds "muted" or "hidden", so values are inverted in both directions.
 */
#include "ui/WndSettings.h"

#include "platform/core/Object.h"
#include "platform/core/Platform.h"
#include "platform/services/ConsentFlow.h"
#include "platform/ui/Localizer.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "progress/Stats.h"
#include "services/ADs.h"
#include "services/Analytics.h"
#include "services/SoundsMan.h"
#include "services/Vibro.h"
#include "ui/GameLanguage.h"
#include "ui/UIProc.h"
#include "ui/UiConfig.h"
#include "world/RunGhost.h"

namespace zv {

void WndSettings::onShowWnd() {
  m_summMaxDebug += 250;
  const Stats& stats = Stats::Instance();
  // Without notification: showing the stored state is not a tap.
  if (Toggle* t = m_sfxMute.get()) t->SetIsOnWithoutNotify(!stats.muteSFX());
  if (Toggle* t = m_musicMute.get()) t->SetIsOnWithoutNotify(!stats.muteMusic());
  if (Toggle* t = m_vibroMute.get()) t->SetIsOnWithoutNotify(!stats.muteVibro());
  if (Toggle* t = m_ghostShown.get())
    t->SetIsOnWithoutNotify(stats.GetParamInt(RunGhost::kHiddenKey, 0) == 0);
  if (Object* button = m_btnConsentCMP.get()) {
    const ConsentFlow* consent = Platform::Services().consent;
    button->SetActive(consent && consent->IsConsentFormRequired());
  }
  OnLanguageChanged();
}

void WndSettings::OnLanguageChanged() {
  if (Text* label = m_txtLanguage.get()) label->text = GameLanguage::CurrentName();
}

void WndSettings::onClickLanguage() {
  const Localizer* localizer = Platform::Services().localizer;
  if (!localizer) return;
  GameLanguage::Apply(object().scene(), GameLanguage::Next(localizer->language()));
}

void WndSettings::onClickMute() {
  Stats& stats = Stats::Instance();
  // A save from before the music switch keeps the music it had, whatever the sound becomes.
  stats.muteMusic(stats.muteMusic());
  if (const Toggle* t = m_sfxMute.get()) stats.muteSFX(!t->isOn());
  // Taken from Stats rather than the toggle, so the service still gets the stored state when no
  // toggle is set.
  SoundsMan::m_sfxMute = stats.muteSFX();
  m_summMaxDebug += 10;
}

void WndSettings::onClickMusic() {
  Stats& stats = Stats::Instance();
  if (const Toggle* t = m_musicMute.get()) stats.muteMusic(!t->isOn());
  SoundsMan::m_musicMute = stats.muteMusic();
}

void WndSettings::onClickVibro() {
  Stats& stats = Stats::Instance();
  if (const Toggle* t = m_vibroMute.get()) stats.muteVibro(!t->isOn());
  Vibro::Mute(stats.muteVibro());
  m_summMaxDebug += 1;
  CheckDebugGesture();
}

void WndSettings::onClickGhost() {
  if (const Toggle* t = m_ghostShown.get()) {
    // Ticked stores 0, which is also the default read for a missing key, so the ghost shows until
    // the player turns it off.
    Stats::Instance().SetParam(RunGhost::kHiddenKey, t->isOn() ? 0 : 1);
  }
}

// Runs only from a vibration tap, so the gesture has to end with one. The sum must match exactly
// and only grows here: one opening, three sound taps and two vibration taps give 250 + 30 + 2 =
// 282, and a tap too many cannot be taken back.
void WndSettings::CheckDebugGesture() {
  if (time().time >= kGestureWindowSeconds) return;
  if (m_summMaxDebug == UiConfig::DebuggerGestureValue()) {
    Hide();
    Vibro::Heavy();
    ADs::Command("show_debugger");
  } else if (m_summMaxDebug == UiConfig::AttributionDebugGestureValue()) {
    Hide();
    Vibro::Heavy();
    Analytics::Command(Analytics::kAttributionDebugCommand);
  }
}

void WndSettings::onClickRateUS() {
  if (UIProc* ui = UIProc::Instance()) ui->ShowRateUS(true);
}

void WndSettings::onClickGDPR() {
  if (ConsentFlow* consent = Platform::Services().consent) consent->ShowConsentScreen();
}

void WndSettings::onClickCMP() {
  ConsentFlow* consent = Platform::Services().consent;
  if (!consent) {
    onNoInternet(false);
    return;
  }
  // The answer arrives through a callback, possibly after this window is gone, so the window is
  // held by a Ref and checked before use.
  Ref<WndSettings> self(this);
  consent->ShowConsentForm([self, consent](bool res) {
    // A new answer reaches the ad SDK at once, not at the next launch.
    if (res) ADs::UserConsent(consent->hasConsent());
    if (WndSettings* w = self.get()) w->onNoInternet(res);
  });
}

void WndSettings::onNoInternet(bool res) {
  if (res) return;
  if (UIProc* ui = UIProc::Instance()) ui->ShowMessage(Localizer::Tr("No internet connection!"));
}

}  // namespace zv
