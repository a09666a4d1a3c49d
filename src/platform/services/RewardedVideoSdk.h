#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Ref.h"

namespace zv {

class Object;
class Scene;
class Text;

/// Stand-in for the ad-mediation SDK's rewarded videos. After an initialisation with the SDK key
/// it loads one video per ad unit after a delay, shows a loaded video as a full-screen overlay in
/// the scene it is given, grants the reward when the video has played for its length of real
/// time (the game may be frozen meanwhile), and hides it when the player closes it; closing
/// earlier earns nothing. It can be told to fail every load, or never to answer at all.
///
/// Its events are raised from Tick (initialisation, loads, the display, the end of a video) and
/// from the calls that cause them (a refused show, a close). The application calls
/// Tick(realtimeSinceStartup) once a frame and hands it the scene with SetScene.
class RewardedVideoSdk {
 public:
  /// Failure injection: Normal; FailLoad: every load fails; None: the initialisation and the
  /// loads never answer.
  enum class Mode { Normal, FailLoad, None };

  // Error codes of failed loads and shows.
  static constexpr int kErrorNoFill = 204;
  static constexpr int kErrorInvalidAdUnit = 400;
  static constexpr int kErrorNotReady = 1001;
  static constexpr int kErrorAlreadyShowing = 1002;

  static constexpr double kDefaultInitDelay = 0.5;
  static constexpr double kDefaultLoadDelay = 1.0;
  /// Length of a video in real seconds, by default.
  static constexpr double kDefaultVideoSeconds = 5.0;
  /// Revenue of one impression in US dollars, by default.
  static constexpr double kDefaultRevenue = 0.012;
  static constexpr const char* kDefaultNetworkName = "HouseNetwork";
  static constexpr const char* kDefaultCountryCode = "US";

  /// Names of the overlay's root, its countdown label and its close button.
  static constexpr const char* kOverlayName = "RewardedVideoOverlay";
  static constexpr const char* kCountdownName = "Countdown";
  static constexpr const char* kCloseButtonName = "BtnClose";
  /// Sorting order of the overlay's canvas: above every window and dialog.
  static constexpr int kSortingOrder = 32000;

  /// What the SDK reports when its initialisation completes.
  struct Configuration {
    std::string text;
    std::string countryCode;
  };
  /// The ad an event is about.
  struct AdInfo {
    std::string adUnitIdentifier;
    std::string networkName;
    double revenue = 0.0;
  };
  struct Reward {
    std::string label;
    int amount = 0;
    /// "1 reward"
    std::string ToString() const;
  };
  struct ErrorInfo {
    int code = 0;
    std::string message;
  };

  /// Handlers of one SDK event, called in the order they subscribed. A handler removed while
  /// the event is being raised still receives that raise.
  template <typename... Args>
  class Event {
   public:
    using Handler = std::function<void(Args...)>;
    /// Returns the id that Unsubscribe takes.
    int Subscribe(Handler handler) {
      m_handlers.emplace_back(m_nextId, std::move(handler));
      return m_nextId++;
    }
    void Unsubscribe(int id) {
      std::erase_if(m_handlers, [id](const auto& entry) { return entry.first == id; });
    }
    std::size_t count() const { return m_handlers.size(); }
    void Invoke(Args... args) const {
      const auto handlers = m_handlers;
      for (const auto& [id, handler] : handlers) {
        if (handler) handler(args...);
      }
    }

   private:
    std::vector<std::pair<int, Handler>> m_handlers;
    int m_nextId = 1;
  };

  Event<const Configuration&> initialized;
  Event<const std::string&, const AdInfo&> loaded;
  Event<const std::string&, const ErrorInfo&> loadFailed;
  Event<const std::string&, const AdInfo&> displayed;
  Event<const std::string&, const ErrorInfo&, const AdInfo&> displayFailed;
  Event<const std::string&, const Reward&, const AdInfo&> rewardReceived;
  Event<const std::string&, const AdInfo&> hidden;
  Event<const std::string&, const AdInfo&> revenuePaid;

  RewardedVideoSdk() = default;
  /// Removes an overlay still on screen.
  ~RewardedVideoSdk();
  RewardedVideoSdk(const RewardedVideoSdk&) = delete;
  RewardedVideoSdk& operator=(const RewardedVideoSdk&) = delete;

  /// "normal", "fail-load" or "none" (the values of the command line's ads option).
  static std::optional<Mode> ParseMode(std::string_view name);
  void SetMode(Mode mode) { m_mode = mode; }
  Mode mode() const { return m_mode; }
  /// The scene overlays are built in; it must outlive its use here (null: videos play unseen).
  void SetScene(Scene* scene) { m_scene = scene; }

  /// Starts the initialisation with the SDK key (a secret: never logged or kept). An empty key
  /// is refused (logged) and the SDK never initialises. Later calls do nothing.
  void Initialize(const std::string& sdkKey);
  bool IsInitialized() const { return m_initialized; }
  /// Valid once initialised.
  const Configuration& configuration() const { return m_configuration; }

  void SetHasUserConsent(bool consent) { m_consent = consent; }
  bool hasUserConsent() const { return m_consent; }
  void SetIsAgeRestrictedUser(bool restricted) { m_ageRestricted = restricted; }
  bool isAgeRestrictedUser() const { return m_ageRestricted; }
  /// Opens the mediation debugger (here: a log line).
  void ShowMediationDebugger();
  int debuggerOpenCount() const { return m_debuggerOpens; }

  /// Starts loading a video for `adUnitId`; loaded or loadFailed follows after the load delay,
  /// once the SDK is initialised. Does nothing while that unit is loading, loaded or showing.
  void LoadRewardedAd(const std::string& adUnitId);
  /// A video of `adUnitId` is loaded and has not yet been displayed.
  bool IsRewardedAdReady(const std::string& adUnitId) const;
  /// Shows the loaded video of `adUnitId`: it is displayed on the next Tick. Without a loaded
  /// video, or while another video shows, displayFailed is raised at once.
  void ShowRewardedAd(const std::string& adUnitId);

  /// Advances the SDK to real time `realNow` (seconds since start); call once a frame.
  void Tick(double realNow);

  // Test hooks.
  /// Ends the video on screen with its reward and closes it. False when none shows.
  bool Finish();
  /// Closes the video on screen, with no reward unless it had already been granted. False when
  /// none shows.
  bool Close();
  /// Some ad unit has a video loaded.
  bool isReady() const;
  /// A video is on screen (or asked for and about to be displayed).
  bool isShowing() const { return m_show.has_value(); }
  /// Videos displayed so far.
  int impressions() const { return m_impressions; }
  /// Real seconds until the video on screen grants its reward (0 once granted or when none).
  double remainingSeconds() const;
  /// The overlay of the video on screen, or null.
  Object* overlay() const { return m_overlay.get(); }
  int loadRequestCount() const { return m_loadRequests; }

  void SetInitDelay(double seconds) { m_initDelay = seconds < 0.0 ? 0.0 : seconds; }
  void SetLoadDelay(double seconds) { m_loadDelay = seconds < 0.0 ? 0.0 : seconds; }
  void SetVideoSeconds(double seconds) { m_videoSeconds = seconds < 0.0 ? 0.0 : seconds; }
  /// Revenue of later impressions (0 is allowed: an impression that paid nothing).
  void SetRevenue(double revenue) { m_revenue = revenue < 0.0 ? 0.0 : revenue; }
  void SetCountryCode(std::string code) { m_countryCode = std::move(code); }

 private:
  enum class UnitState { Idle, Loading, Ready };
  struct Unit {
    UnitState state = UnitState::Idle;
    double due = 0.0;  ///< when a load answers
  };
  /// The video asked for or on screen.
  struct Show {
    std::string unit;
    AdInfo info;
    bool displayedYet = false;
    bool rewarded = false;
    double start = 0.0;  ///< real time of the display
  };

  AdInfo MakeInfo(const std::string& unit) const;
  void CompleteLoads();
  void Display();
  void GrantReward();
  void UpdateCountdown();
  void BuildOverlay();
  void RemoveOverlay();

  Mode m_mode = Mode::Normal;
  Scene* m_scene = nullptr;
  double m_now = 0.0;
  double m_initDelay = kDefaultInitDelay;
  double m_loadDelay = kDefaultLoadDelay;
  double m_videoSeconds = kDefaultVideoSeconds;
  double m_revenue = kDefaultRevenue;
  std::string m_countryCode = kDefaultCountryCode;

  std::optional<double> m_initDue;  ///< an initialisation is under way
  bool m_initialized = false;
  Configuration m_configuration;
  bool m_consent = false;
  bool m_ageRestricted = false;
  int m_debuggerOpens = 0;

  std::map<std::string, Unit> m_units;
  std::optional<Show> m_show;
  int m_impressions = 0;
  int m_loadRequests = 0;
  bool m_reportedEmptyUnit = false;

  Ref<Object> m_overlay;
  Ref<Text> m_countdown;
  /// Read by the close button's listener: the SDK may go before the scene does.
  std::shared_ptr<RewardedVideoSdk*> m_self = std::make_shared<RewardedVideoSdk*>(this);
};

}  // namespace zv
