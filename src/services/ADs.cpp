/*
 * Passes the game's advertisement requests to ADs_Mediation and takes its callbacks back.
 * ShowRewardedVideo stores the reward callback; when the reward is earned onRewardedCompleted
 * counts it, and when the video closes onRewardedClosed runs the callback, followed by the hidden
 * event. All state is static, so there is one callback slot for the whole process.
 */
#include "services/ADs.h"

#include "debug/OutTo.h"
#include "platform/core/Platform.h"
#include "platform/services/AttributionSdk.h"
#include "progress/Stats.h"
#include "services/ADs_Mediation.h"
#include "services/Analytics.h"
#include "services/ProductAnalyticsMan.h"

namespace zv {

bool ADs::_initialized = false;
ADs::RewardCallback ADs::_RewardedCompleted;
ADs::AdEvent ADs::_AdShown;
ADs::AdEvent ADs::_AdHidden;

int ADs::AdEvent::Subscribe(Handler handler) {
  m_handlers.emplace_back(m_nextId, std::move(handler));
  // Ids keep growing even after Clear, so an old id cannot remove a newer handler.
  return m_nextId++;
}

void ADs::AdEvent::Unsubscribe(int id) {
  std::erase_if(m_handlers, [id](const auto& entry) { return entry.first == id; });
}

void ADs::AdEvent::Invoke(bool rewarded) const {
  // Iterates over a copy because a handler may subscribe or unsubscribe, which would invalidate
  // the loop. One added during a raise is first called at the next raise.
  const auto handlers = m_handlers;
  for (const auto& [id, handler] : handlers) {
    if (handler) handler(rewarded);
  }
}

void ADs::Init(ADType adType, bool showBannerAuto) {
  // Set even if the back end finds no SDK; ADs_Mediation keeps its own flag.
  _initialized = true;
  ADs_Mediation::Init(adType, showBannerAuto);
}

void ADs::UserConsent(bool consent) { ADs_Mediation::UserConsent(consent); }

void ADs::Command(const std::string& command) { ADs_Mediation::Command(command); }

bool ADs::HasRewardedVideo() { return ADs_Mediation::HasRewardedVideo(); }

bool ADs::ShowRewardedVideo(RewardCallback callback) {
  if (!HasRewardedVideo()) return false;
  // Stored before the show call, so an event raised from inside it already finds the new callback.
  _RewardedCompleted = std::move(callback);
  return ADs_Mediation::ShowRewardedVideo();
}

void ADs::onRewardedCompleted(const std::string& /*source*/) {
  OutTo::Out(0, "onRewardedCompleted");
  Stats& stats = Stats::Instance();
  // Counted when the reward is earned, before the video closes, so closing early adds nothing.
  const int watched = stats.ParamIncInt(kImpressionsKey, 1);
  Analytics::SendEvent("AdImpression", "ad_type", "rewarded", "day", stats.DaysFromStart(),
                       "counter", watched);
}

// The stored callback is not cleared here; the back end's _rewardedFinished flag is what limits it
// to one run per video.
void ADs::onRewardedClosed(const std::string& /*source*/, int value) {
  OutTo::Out(0, "onRewardedClosed");
  // A copy: the callback may start the next video, which replaces the stored one.
  const RewardCallback callback = _RewardedCompleted;
  if (callback) callback(value);
}

void ADs::onRewardedShown() { _AdShown.Invoke(true); }

void ADs::onRewardedHidden() { _AdHidden.Invoke(true); }

void ADs::onRevenuePaid(const std::string& adUnit, const std::string& networkName,
                        const std::string& country, double price, const std::string& currency) {
  if (price > 0.0) {
    ProductAnalyticsMan::SendEventPurchase(adUnit, networkName, country, price, currency);
  }
  // Without an attribution SDK this record is skipped, while the purchase event above is still
  // sent.
  if (AttributionSdk* attribution = Platform::Services().attribution) {
    attribution->LogAdRevenue(AttributionSdk::AdRevenue{
        .monetizationNetwork = networkName,
        .mediationNetwork = AttributionSdk::kRewardedVideoMediationCode,
        .revenue = price,
        .currency = currency,
        .extra = {{"country", country}},
    });
  }
}

void ADs::ResetForTests() {
  _initialized = false;
  _RewardedCompleted = nullptr;
  _AdShown.Clear();
  _AdHidden.Clear();
  ADs_Mediation::ResetForTests();
}

}  // namespace zv
