/*
 * Plays rewarded videos on a clock that moves only when Tick is called. Initialisation and loads
 * just store a due time, and an accepted show just fills m_show; Tick then carries them out in a
 * fixed order: initialisation, loads, display, reward, countdown text. An ad unit goes from Idle
 * through Loading to Ready and back to Idle on display or a failed load, while m_show holds the
 * single current video from request to close. Event handlers may call back into the SDK, so state
 * is changed before an event is raised and m_show is tested again afterwards.
 */
#include "platform/services/RewardedVideoSdk.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Localizer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace zv {
namespace {

constexpr glm::vec4 kBackdrop{0.02f, 0.02f, 0.05f, 0.96f};
constexpr glm::vec4 kCloseColor{0.25f, 0.25f, 0.3f, 0.9f};
constexpr glm::vec4 kWhite{1.0f};

Text& Label(Object& parent, const std::string& name, const std::string& text, glm::vec2 position,
            glm::vec2 size, float fontSize) {
  Object& o = parent.scene().CreateObject(name, &parent);
  o.AddComponent<RectTransform>().Place({0.5f, 0.5f}, position, size);
  auto& label = o.AddComponent<Text>();
  label.text = text;
  label.fontSize = fontSize;
  label.color = kWhite;
  return label;
}

}  // namespace

std::string RewardedVideoSdk::Reward::ToString() const {
  return std::to_string(amount) + " " + label;
}

// The close button's listener reaches the SDK through m_self, so that pointer is cleared before
// the overlay goes. No hidden event is raised for a video still showing.
RewardedVideoSdk::~RewardedVideoSdk() {
  *m_self = nullptr;
  RemoveOverlay();
}

// Matching is exact and case-sensitive: "none" gives Mode::None, while "None" gives no value.
std::optional<RewardedVideoSdk::Mode> RewardedVideoSdk::ParseMode(std::string_view name) {
  if (name == "normal") return Mode::Normal;
  if (name == "fail-load") return Mode::FailLoad;
  if (name == "none") return Mode::None;
  return std::nullopt;
}

void RewardedVideoSdk::Initialize(const std::string& sdkKey) {
  // A refused empty key sets neither flag, so a later call with a key can still start the
  // initialisation.
  if (m_initialized || m_initDue) return;
  if (sdkKey.empty()) {
    Log::Error("Rewarded video: no SDK key; the SDK is not initialised and no video will load");
    return;
  }
  Log::Info("Rewarded video: initialising");
  // The delay counts from the last Tick, not from the moment of the call; before the first Tick
  // that is time 0.
  m_initDue = m_now + m_initDelay;
}

void RewardedVideoSdk::ShowMediationDebugger() {
  ++m_debuggerOpens;
  Log::Info("Rewarded video: mediation debugger opened (units: {}, impressions: {})",
            m_units.size(), m_impressions);
}

RewardedVideoSdk::AdInfo RewardedVideoSdk::MakeInfo(const std::string& unit) const {
  return AdInfo{unit, kDefaultNetworkName, m_revenue};
}

void RewardedVideoSdk::LoadRewardedAd(const std::string& adUnitId) {
  Unit& unit = m_units[adUnitId];
  // Display has already set a showing unit back to Idle, so its state alone would let a new load
  // start during the video.
  const bool showing = m_show && m_show->unit == adUnitId;
  if (unit.state != UnitState::Idle || showing) return;
  ++m_loadRequests;
  unit.state = UnitState::Loading;
  // A load may be asked for before initialisation; its delay runs meanwhile, and it is answered
  // once the SDK is initialised.
  unit.due = m_now + m_loadDelay;
}

bool RewardedVideoSdk::IsRewardedAdReady(const std::string& adUnitId) const {
  const auto it = m_units.find(adUnitId);
  return m_initialized && it != m_units.end() && it->second.state == UnitState::Ready;
}

bool RewardedVideoSdk::isReady() const {
  return m_initialized && std::any_of(m_units.begin(), m_units.end(), [](const auto& entry) {
           return entry.second.state == UnitState::Ready;
         });
}

void RewardedVideoSdk::ShowRewardedAd(const std::string& adUnitId) {
  if (m_show) {
    displayFailed.Invoke(adUnitId, ErrorInfo{kErrorAlreadyShowing, "a video is already showing"},
                         MakeInfo(adUnitId));
    return;
  }
  if (!IsRewardedAdReady(adUnitId)) {
    displayFailed.Invoke(adUnitId, ErrorInfo{kErrorNotReady, "no video is loaded"},
                         MakeInfo(adUnitId));
    return;
  }
  // The ad info is fixed here, so a revenue change before the display does not affect this video.
  // The unit stays Ready until then.
  m_show = Show{adUnitId, MakeInfo(adUnitId)};
}

void RewardedVideoSdk::Tick(double realNow) {
  // Time never runs backwards: Tick(8) after Tick(10) leaves the clock at 10.
  m_now = std::max(m_now, realNow);
  // In mode None the due time stays set, so a later switch to another mode completes the
  // initialisation on the next Tick.
  if (m_initDue && *m_initDue <= m_now && m_mode != Mode::None) {
    m_initDue.reset();
    m_initialized = true;
    m_configuration =
        Configuration{"country " + m_countryCode + ", rewarded videos", m_countryCode};
    initialized.Invoke(m_configuration);
  }
  CompleteLoads();
  if (m_show && !m_show->displayedYet) Display();
  // Tested anew because a displayed handler may have closed the video. One displayed at 12.0 with
  // a length of 5 is rewarded on the first Tick at 17.0 or later.
  if (m_show && m_show->displayedYet && !m_show->rewarded &&
      m_now >= m_show->start + m_videoSeconds) {
    GrantReward();
  }
  UpdateCountdown();
}

void RewardedVideoSdk::CompleteLoads() {
  if (!m_initialized || m_mode == Mode::None) return;
  // Collecting the ids first means that a failed unit reloaded by its handler waits for the next
  // Tick, even with a zero delay.
  std::vector<std::string> due;
  for (const auto& [id, unit] : m_units) {
    if (unit.state == UnitState::Loading && unit.due <= m_now) due.push_back(id);
  }
  // Handlers may start other loads: each unit is looked up again.
  for (const std::string& id : due) {
    Unit& unit = m_units[id];
    if (unit.state != UnitState::Loading) continue;
    if (id.empty()) {
      unit.state = UnitState::Idle;
      if (!m_reportedEmptyUnit) {
        m_reportedEmptyUnit = true;
        Log::Warn("Rewarded video: a load without an ad-unit identifier fails");
      }
      loadFailed.Invoke(id, ErrorInfo{kErrorInvalidAdUnit, "no ad-unit identifier"});
    } else if (m_mode == Mode::FailLoad) {
      // Idle before the event, since LoadRewardedAd ignores a unit in another state and a handler
      // could not retry at once.
      unit.state = UnitState::Idle;
      loadFailed.Invoke(id, ErrorInfo{kErrorNoFill, "no fill"});
    } else {
      unit.state = UnitState::Ready;
      loaded.Invoke(id, MakeInfo(id));
    }
  }
}

void RewardedVideoSdk::Display() {
  Show& show = *m_show;
  // Set before any handler runs, so that a Close from one does not display the video a second
  // time.
  show.displayedYet = true;
  show.start = m_now;
  m_units[show.unit].state = UnitState::Idle;
  ++m_impressions;
  BuildOverlay();
  // Copies: a handler may close the video.
  const std::string unit = show.unit;
  const AdInfo info = show.info;
  displayed.Invoke(unit, info);
  // Raised even when a displayed handler has closed the video, in which case hidden comes before
  // it.
  revenuePaid.Invoke(unit, info);
}

void RewardedVideoSdk::GrantReward() {
  // Marked first, so a handler that calls Finish cannot earn a second reward. Callers make sure
  // that m_show is set.
  m_show->rewarded = true;
  const std::string unit = m_show->unit;
  const AdInfo info = m_show->info;
  rewardReceived.Invoke(unit, Reward{"reward", 1}, info);
}

double RewardedVideoSdk::remainingSeconds() const {
  if (!m_show || m_show->rewarded) return 0.0;
  if (!m_show->displayedYet) return m_videoSeconds;
  return std::max(0.0, m_show->start + m_videoSeconds - m_now);
}

void RewardedVideoSdk::UpdateCountdown() {
  Text* label = m_countdown.get();
  if (!label || !m_show) return;
  // Seconds are rounded up: with 2.8 left the label reads 3, and with 0.4 left it still reads 1.
  label->text =
      m_show->rewarded
          ? Localizer::Tr("Reward earned")
          : Localizer::TrFormat("Reward in {0}",
                                {std::to_string(static_cast<int>(std::ceil(remainingSeconds())))});
}

bool RewardedVideoSdk::Finish() {
  if (!m_show) return false;
  if (!m_show->displayedYet) Display();
  // A display handler may already have closed the video; Close then finds nothing to do, and the
  // result is still true.
  if (m_show && !m_show->rewarded) GrantReward();
  Close();
  return true;
}

bool RewardedVideoSdk::Close() {
  if (!m_show) return false;
  // A video asked for but not yet displayed is displayed first, so every hide follows a display.
  if (!m_show->displayedYet) Display();
  // A handler closed the video during Display and that inner call raised hidden, so it must not be
  // raised again.
  if (!m_show) return true;
  const Show closed = *m_show;
  // Cleared before hidden is raised, so its handler can load or show the next video straight away.
  m_show.reset();
  RemoveOverlay();
  hidden.Invoke(closed.unit, closed.info);
  return true;
}

void RewardedVideoSdk::BuildOverlay() {
  if (!m_scene) return;
  std::weak_ptr<RewardedVideoSdk*> self = m_self;
  Text* countdown = nullptr;
  // The recipe writes to the local countdown by reference, so it has to run before Instantiate
  // returns.
  const Template recipe{
      kOverlayName, [self, &countdown](Object& root) {
        root.AddComponent<RectTransform>();
        root.AddComponent<Canvas>().sortingOrder = kSortingOrder;

        // The backdrop covers the screen and takes every touch the close button does not.
        Object& backdrop = root.scene().CreateObject("Backdrop", &root);
        backdrop.AddComponent<RectTransform>().Stretch();
        auto& image = backdrop.AddComponent<Image>();
        image.color = kBackdrop;
        image.raycastTarget = true;

        Label(root, "Title", Localizer::Tr("Rewarded video"), {0.0f, 200.0f}, {900.0f, 120.0f},
              72.0f)
            .bold = true;
        countdown = &Label(root, kCountdownName, "", {0.0f, 0.0f}, {900.0f, 140.0f}, 96.0f);

        Object& close = root.scene().CreateObject(kCloseButtonName, &root);
        close.AddComponent<RectTransform>().Place({1.0f, 1.0f}, {-100.0f, -100.0f},
                                                  {140.0f, 140.0f});
        auto& back = close.AddComponent<Image>();
        back.color = kCloseColor;
        back.cornerRadius = 70.0f;
        Label(close, "Text", "✕", {0.0f, 0.0f}, {140.0f, 140.0f}, 72.0f).bold = true;
        // The listener only compares this address with m_overlay and never follows it.
        Object* overlayObject = &root;
        close.AddComponent<Button>().onClick.AddListener([self, overlayObject] {
          const std::shared_ptr<RewardedVideoSdk*> owner = self.lock();
          // A press on an overlay already closed (it goes at the frame's end) closes nothing.
          if (!owner || !*owner || (*owner)->m_overlay.get() != overlayObject) return;
          (*owner)->Close();
        });
      }};
  m_overlay = &m_scene->Instantiate(recipe);
  m_countdown = countdown;
}

void RewardedVideoSdk::RemoveOverlay() {
  m_countdown.reset();
  if (Object* open = m_overlay.get()) {
    m_overlay.reset();
    // The overlay's own scene is used because SetScene may have changed m_scene since it was
    // built.
    open->scene().Destroy(*open);
  }
}

}  // namespace zv
