/*
 * Drives the rewarded-video SDK through its events. Init subscribes the handlers and starts the
 * SDK, whose completion event requests the first load. During a video, OnRewardReceived sets
 * _rewardedFinished and OnRewardedHidden turns that into the reward callback, raises the hidden
 * event and loads the next video. A failed load sets _rewardedFailed and schedules CheckFailed,
 * which tries again.
 */
#include "services/ADs_Mediation.h"

#include <vector>

#include "debug/OutTo.h"
#include "platform/core/Platform.h"
#include "services/ADs.h"
#include "services/AdsConfig.h"
#include "services/TimerCall.h"

namespace zv {
namespace {

/// The currency the SDK reports revenue in.
constexpr const char* kRevenueCurrency = "USD";

/// What Init subscribed, so that a reset can take it back from the same SDK.
struct Subscriptions {
  // Not owned; compared with the installed SDK before it is used again.
  RewardedVideoSdk* sdk = nullptr;
  int initialized = 0, loaded = 0, hidden = 0, loadFailed = 0, displayFailed = 0,
      rewardReceived = 0, displayed = 0, revenuePaid = 0;
};

Subscriptions& Subscribed() {
  // A function-local static is built on first use, so it does not depend on the initialisation
  // order of other files.
  static Subscriptions subscriptions;
  return subscriptions;
}

/// The player's last answer to the consent question; no answer is no consent.
bool& PlayerConsent() {
  static bool consent = false;
  return consent;
}

// Looked up on every call and null when no SDK is installed, so callers check it.
RewardedVideoSdk* Sdk() { return Platform::Services().ads; }

}  // namespace

bool ADs_Mediation::_initialized = false;
bool ADs_Mediation::_initializedCore = false;
ADType ADs_Mediation::_adTypes = ADType::None;
bool ADs_Mediation::_rewardedFinished = false;
bool ADs_Mediation::_rewardedFailed = false;
std::string ADs_Mediation::_rewardedAdUnitId;

void ADs_Mediation::Init(ADType adType, bool /*showBannerAuto*/) {
  if (_initialized) return;
  RewardedVideoSdk* sdk = Sdk();
  // Returns before _initialized is set, so a later Init can still succeed once an SDK is
  // installed.
  if (!sdk) return;
  _adTypes = adType;
  _initialized = true;
  // The unit id and _adTypes must be set before Initialize, because OnSdkInitialized reads both to
  // make the first load.
  _rewardedAdUnitId = AdsConfig::RewardedAdUnitId();

  Subscriptions& s = Subscribed();
  s.sdk = sdk;
  // Subscribed ahead of Initialize, so a completion raised from inside that call is not missed.
  s.initialized = sdk->initialized.Subscribe(OnSdkInitialized);
  sdk->Initialize(AdsConfig::SdkKey());

  s.loaded = sdk->loaded.Subscribe(OnRewardedLoaded);
  s.hidden = sdk->hidden.Subscribe(OnRewardedHidden);
  s.loadFailed = sdk->loadFailed.Subscribe(OnRewardedLoadFailed);
  s.displayFailed = sdk->displayFailed.Subscribe(OnRewardedDisplayFailed);
  s.rewardReceived = sdk->rewardReceived.Subscribe(OnRewardReceived);
  s.displayed = sdk->displayed.Subscribe(OnRewardedDisplayed);
  s.revenuePaid = sdk->revenuePaid.Subscribe(OnAdRevenuePaid);
}

void ADs_Mediation::LoadRewarded() {
  if (RewardedVideoSdk* sdk = Sdk()) sdk->LoadRewardedAd(_rewardedAdUnitId);
}

void ADs_Mediation::Cache(ADType adType) {
  if (adType == ADType::Rewarded) LoadRewarded();
}

void ADs_Mediation::UserConsent(bool consent) {
  // Remembered even without an SDK, so that OnSdkInitialized can pass the answer on later.
  PlayerConsent() = consent;
  if (RewardedVideoSdk* sdk = Sdk()) sdk->SetHasUserConsent(consent);
}

void ADs_Mediation::Command(const std::string& command) {
  RewardedVideoSdk* sdk = Sdk();
  if (!sdk) return;
  if (command == "show_debugger") {
    sdk->ShowMediationDebugger();
  } else if (command == "set_restricted_user_false") {
    sdk->SetIsAgeRestrictedUser(false);
  }
}

bool ADs_Mediation::HasRewardedVideo() {
  const RewardedVideoSdk* sdk = Sdk();
  return sdk && sdk->IsRewardedAdReady(_rewardedAdUnitId);
}

bool ADs_Mediation::ShowRewardedVideo() {
  // Cleared before showing, so a reward left over from an earlier video cannot pay out when this
  // one closes.
  _rewardedFinished = false;
  RewardedVideoSdk* sdk = Sdk();
  if (!sdk || !sdk->IsRewardedAdReady(_rewardedAdUnitId)) return false;
  sdk->ShowRewardedAd(_rewardedAdUnitId);
  return true;
}

void ADs_Mediation::CheckFailed() {
  OutTo::Out(0, "CHECK FAILED LOAD");
  // Two failures within the delay schedule two retries; the first clears the flag and loads, the
  // second finds it false and does nothing.
  if (_rewardedFailed) {
    // Cleared before loading: a failure reported from inside LoadRewarded sets it again, and
    // clearing afterwards would cancel that retry.
    _rewardedFailed = false;
    LoadRewarded();
  }
}

void ADs_Mediation::OnSdkInitialized(const RewardedVideoSdk::Configuration& configuration) {
  OutTo::Out(0, "INIT AD SDK COMPLETED >> " + configuration.text);
  _initializedCore = true;
  // The player's own answer, never a consent they did not give.
  if (RewardedVideoSdk* sdk = Sdk()) sdk->SetHasUserConsent(PlayerConsent());
  // The match is exact: ADType::All does not start a load.
  if (_adTypes == ADType::Rewarded) LoadRewarded();
}

void ADs_Mediation::OnRewardedLoaded(const std::string& adUnitId,
                                     const RewardedVideoSdk::AdInfo& /*info*/) {
  OutTo::Out(0, "REW Loaded " + adUnitId);
}

void ADs_Mediation::OnRewardedDisplayed(const std::string& adUnitId,
                                        const RewardedVideoSdk::AdInfo& /*info*/) {
  OutTo::Out(0, "REW SHOWN " + adUnitId);
  ADs::onRewardedShown();
}

void ADs_Mediation::OnRewardReceived(const std::string& adUnitId,
                                     const RewardedVideoSdk::Reward& reward,
                                     const RewardedVideoSdk::AdInfo& info) {
  OutTo::Out(0, "REW " + adUnitId + " > " + reward.ToString());
  // The reward is only noted here and paid in OnRewardedHidden, so the game's callback runs once
  // the video is gone.
  _rewardedFinished = true;
  ADs::onRewardedCompleted(info.networkName);
}

void ADs_Mediation::OnRewardedHidden(const std::string& adUnitId,
                                     const RewardedVideoSdk::AdInfo& info) {
  OutTo::Out(0, "REW Closed " + adUnitId);
  if (_rewardedFinished) {
    // Cleared first: the reward callback may start the next video.
    _rewardedFinished = false;
    ADs::onRewardedClosed(info.networkName, 0);
  }
  // Raised after the reward callback, so hidden handlers run with the reward already handled.
  ADs::onRewardedHidden();
  LoadRewarded();
}

void ADs_Mediation::OnRewardedLoadFailed(const std::string& adUnitId,
                                         const RewardedVideoSdk::ErrorInfo& error) {
  OutTo::Out(0, "REW FAILED ! " + adUnitId + " >err: " + std::to_string(error.code));
  _rewardedFailed = true;
  // Each further failure comes back here, so attempts go on at this interval with no limit on
  // their number.
  TimerCall::RunLater(CheckFailed, kRetryDelay);
}

void ADs_Mediation::OnRewardedDisplayFailed(const std::string& adUnitId,
                                            const RewardedVideoSdk::ErrorInfo& /*error*/,
                                            const RewardedVideoSdk::AdInfo& /*info*/) {
  OutTo::Out(0, "FAILED TO DISPLAY " + adUnitId);
  // Loads at once, without the retry delay; if that load fails, OnRewardedLoadFailed takes over.
  LoadRewarded();
}

void ADs_Mediation::OnAdRevenuePaid(const std::string& /*adUnitId*/,
                                    const RewardedVideoSdk::AdInfo& info) {
  const RewardedVideoSdk* sdk = Sdk();
  // The country comes from the SDK's configuration, not from the event, and is empty when no SDK
  // is installed.
  const std::string country = sdk ? sdk->configuration().countryCode : std::string();
  ADs::onRevenuePaid(info.adUnitIdentifier, info.networkName, country, info.revenue,
                     kRevenueCurrency);
}

void ADs_Mediation::ResetForTests() {
  Subscriptions& s = Subscribed();
  // The pointer is compared before it is followed, since an SDK that has been replaced may no
  // longer exist.
  if (s.sdk && Sdk() == s.sdk) {
    s.sdk->initialized.Unsubscribe(s.initialized);
    s.sdk->loaded.Unsubscribe(s.loaded);
    s.sdk->hidden.Unsubscribe(s.hidden);
    s.sdk->loadFailed.Unsubscribe(s.loadFailed);
    s.sdk->displayFailed.Unsubscribe(s.displayFailed);
    s.sdk->rewardReceived.Unsubscribe(s.rewardReceived);
    s.sdk->displayed.Unsubscribe(s.displayed);
    s.sdk->revenuePaid.Unsubscribe(s.revenuePaid);
  }
  s = Subscriptions{};
  PlayerConsent() = false;
  _initialized = false;
  _initializedCore = false;
  _adTypes = ADType::None;
  _rewardedFinished = false;
  // A retry still waiting in TimerCall then finds the flag false and loads nothing, unless a new
  // failure has set it.
  _rewardedFailed = false;
  _rewardedAdUnitId.clear();
}

}  // namespace zv
