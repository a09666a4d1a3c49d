#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "services/ADType.h"

namespace zv {

/// The advertisement facade that all game code calls: rewarded videos only. It keeps the reward
/// callback of the video in progress, raises the shown and hidden events, counts the videos
/// watched to the reward and reports impressions and their revenue to analytics.
class ADs {
 public:
  /// Takes 0 when the player has earned the reward.
  using RewardCallback = std::function<void(int)>;

  /// Handlers of the shown or hidden event (argument: whether the video is a rewarded one),
  /// called in the order they subscribed.
  class AdEvent {
   public:
    using Handler = std::function<void(bool rewarded)>;
    /// Returns the id that Unsubscribe takes.
    int Subscribe(Handler handler);
    void Unsubscribe(int id);
    void Clear() { m_handlers.clear(); }
    std::size_t count() const { return m_handlers.size(); }
    /// A handler removed while the event is raised still receives that raise.
    void Invoke(bool rewarded) const;

   private:
    std::vector<std::pair<int, Handler>> m_handlers;
    int m_nextId = 1;
  };

  /// Preference-store key of the number of videos watched to the reward.
  static constexpr const char* kImpressionsKey = "ad_impr_rewarded";

  static bool _initialized;
  /// The reward callback of the last rewarded video requested.
  static RewardCallback _RewardedCompleted;
  /// Raised with true when a video starts showing.
  static AdEvent _AdShown;
  /// Raised with true when a video has closed, rewarded or not.
  static AdEvent _AdHidden;

  ADs() = delete;

  /// Called once, after consent, with Rewarded; `showBannerAuto` has no effect (no banners).
  static void Init(ADType adType, bool showBannerAuto);
  /// The player's answer to the consent question, for the SDK.
  static void UserConsent(bool consent);
  /// "show_debugger", "set_restricted_user_false"; other commands do nothing.
  static void Command(const std::string& command);
  /// A rewarded video is ready to show.
  static bool HasRewardedVideo();
  /// False (and `callback` is never called) when no video is ready. Otherwise `callback`
  /// replaces any earlier one, the video is shown and the result is true; `callback(0)` runs
  /// once when the video closes after the reward was earned, and never when it closes earlier.
  static bool ShowRewardedVideo(RewardCallback callback);

  // Callbacks of the back end. `source` names the ad source and is not used.
  static void onRewardedCompleted(const std::string& source);
  static void onRewardedClosed(const std::string& source, int value);
  static void onRewardedShown();
  static void onRewardedHidden();
  /// An impression paid `price` in `currency`: a purchase for product analytics when above 0,
  /// and an ad-revenue record for attribution in every case.
  static void onRevenuePaid(const std::string& adUnit, const std::string& networkName,
                            const std::string& country, double price, const std::string& currency);

  /// Forgets the callback, the event handlers and the back end's state.
  static void ResetForTests();
};

}  // namespace zv
