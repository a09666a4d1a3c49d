#pragma once

#include <string>

#include "platform/services/RewardedVideoSdk.h"
#include "services/ADType.h"

namespace zv {

/// The back end of the advertisement facade: drives the ad-mediation SDK (initialisation,
/// loading and reloading, showing) and turns its events into the facade's callbacks. From
/// Init on it keeps one rewarded video loaded: reloaded when it closes, after a display failure,
/// and every 2 s of real time while loads fail.
class ADs_Mediation {
 public:
  /// Real seconds from a failed load to the next attempt.
  static constexpr float kRetryDelay = 2.0f;

  static bool _initialized;
  /// The SDK reported that it is initialised.
  static bool _initializedCore;
  /// The kinds that are loaded.
  static ADType _adTypes;
  /// The current rewarded video has granted its reward.
  static bool _rewardedFinished;
  /// A load failed and a retry is pending.
  static bool _rewardedFailed;
  /// The rewarded videos' ad-unit identifier (configuration), set by Init.
  static std::string _rewardedAdUnitId;

  ADs_Mediation() = delete;

  /// Once: subscribes to the SDK, starts its initialisation with the SDK key and, once it is
  /// initialised, loads the kinds in `adType`. Later calls do nothing; so does a call while no
  /// SDK is installed.
  static void Init(ADType adType, bool showBannerAuto);
  /// Rewarded loads a rewarded video; other kinds do nothing.
  static void Cache(ADType adType);
  /// Passes the player's consent to the SDK; it is passed again when the SDK has initialised.
  static void UserConsent(bool consent);
  /// "show_debugger" opens the mediation debugger; "set_restricted_user_false" tells the SDK
  /// that the player is not age-restricted; other commands do nothing.
  static void Command(const std::string& command);
  static bool HasRewardedVideo();
  /// Clears the reward flag; shows the ready video and returns true, or returns false.
  static bool ShowRewardedVideo();
  /// The delayed retry of a failed load.
  static void CheckFailed();

  // Handlers of the SDK's events.
  static void OnSdkInitialized(const RewardedVideoSdk::Configuration& configuration);
  static void OnRewardedLoaded(const std::string& adUnitId, const RewardedVideoSdk::AdInfo& info);
  static void OnRewardedDisplayed(const std::string& adUnitId,
                                  const RewardedVideoSdk::AdInfo& info);
  static void OnRewardReceived(const std::string& adUnitId, const RewardedVideoSdk::Reward& reward,
                               const RewardedVideoSdk::AdInfo& info);
  static void OnRewardedHidden(const std::string& adUnitId, const RewardedVideoSdk::AdInfo& info);
  static void OnRewardedLoadFailed(const std::string& adUnitId,
                                   const RewardedVideoSdk::ErrorInfo& error);
  static void OnRewardedDisplayFailed(const std::string& adUnitId,
                                      const RewardedVideoSdk::ErrorInfo& error,
                                      const RewardedVideoSdk::AdInfo& info);
  static void OnAdRevenuePaid(const std::string& adUnitId, const RewardedVideoSdk::AdInfo& info);

  /// Unsubscribes from the SDK (if it is still the installed one) and clears every flag.
  static void ResetForTests();

 private:
  static void LoadRewarded();
};

}  // namespace zv
