/*
 * Runs a rewarded-video booster on two Stats timers, one for the booster and one for the pause
 * before the next offer. CheckButton decides whether the button shows, Refresh updates its text on
 * show and from Update, and the video's callback starts both timers.
 */
#include "ui/BtnX2Diamonds.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "fx/Effect.h"
#include "fx/EffectProc.h"
#include "fx/FxScale.h"
#include "platform/ui/Localizer.h"
#include "platform/ui/Text.h"
#include "progress/Stats.h"
#include "services/ADs.h"
#include "services/Analytics.h"
#include "services/DeviceAnalytics.h"

namespace zv {

namespace {
constexpr const char* kPlacement = "jewels_x2";
constexpr const char* kOfferText = "FOR 5 MIN";
}  // namespace

// A running booster shows the button whatever the offer conditions say. The level must be strictly
// above its limit: with a limit of 3, level 4 is the first to qualify.
void BtnX2Diamonds::CheckButton() {
  Stats& stats = Stats::Instance();
  const bool running = stats.GetTimer(kTimer) > 0.0f;
  const bool offered = stats.GetTimer(kNextTimer) <= 0.0f &&
                       stats.DaysFromStart() >= stats.GetDesignerInt(Designer::X2JewelsDay) &&
                       stats.level() > stats.GetDesignerInt(Designer::X2JewelsLevel) &&
                       stats.GetParamInt(ADs::kImpressionsKey, 0) <=
                           stats.GetDesignerInt(Designer::X2JewelsRewards) &&
                       (ADs::HasRewardedVideo() || running);
  Show(offered || running);
}

void BtnX2Diamonds::onShowWnd() {
  Refresh();
  EffectProc& fx = EffectProc::GetProc(object());
  fx.ClearEffects();
  fx.Add<Effect>(1.0f);
  fx.Add<FxScale>(1.0f, 1.2f, 0.1f, false);
  fx.Add<FxScale>(1.2f, 1.0f, 0.1f, false);
}

void BtnX2Diamonds::Update() { Refresh(); }

void BtnX2Diamonds::Refresh() {
  Stats& stats = Stats::Instance();
  m_x2Timer = stats.GetTimer(kTimer);
  Text* text = m_txtTime.get();
  if (m_x2Timer > 0.0f) {
    if (text) text->text = TimeLeftText(m_x2Timer);
  } else if (stats.GetTimer(kNextTimer) > 0.0f) {
    // Both timers start together, so with an interval above 300 s the pause outlasts the booster
    // and the button goes away here.
    Show(false);
  } else if (text) {
    text->text = Localizer::Tr(kOfferText);
  }
}

void BtnX2Diamonds::OnClickX2Diamonds() {
  if (Stats::Instance().GetTimer(kTimer) > 0.0f) return;
  ADs::ShowRewardedVideo([](int) {
    Stats& stats = Stats::Instance();
    Analytics::SendEvent("REWARDED_OK", "placement", kPlacement, "level", stats.level());
    DeviceAnalytics::SendEvent("video_ads_watch", "ad_type", "rewarded", "placement", kPlacement);
    stats.SetTimer(kTimer, kBoosterSeconds);
    stats.SetTimer(kNextTimer, stats.GetDesignerInt(Designer::X2JewelsInterval));
  });
}

// Input that is not finite or not positive reads "0:00". Fractions are cut and hours are not split
// off: 65.9 s gives "1:05", 3600 s gives "60:00".
std::string BtnX2Diamonds::TimeLeftText(float seconds) {
  // Held to a billion seconds so that the whole seconds fit an int.
  const int whole =
      std::isfinite(seconds) && seconds > 0.0f ? static_cast<int>(std::min(seconds, 1e9f)) : 0;
  return fmt::format("{}:{:02}", whole / 60, whole % 60);
}

}  // namespace zv
