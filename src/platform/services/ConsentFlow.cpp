/*
 * Settles the player's privacy answer and passes it to the SDKs. An automatic mode decides first;
 * Start then tries the stored answer, and only after that is a dialog opened. Button presses and
 * automatic modes both end in Answer, which updates the state, stores the answer, informs the
 * SDKs, closes the dialog and finally runs the callbacks waiting in m_pending. Listeners reach the
 * flow through the shared m_self pointer, since the dialog belongs to the scene and may outlast
 * it.
 */
#include "platform/services/ConsentFlow.h"

#include <utility>

#include <glm/glm.hpp>

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Platform.h"
#include "platform/core/Scene.h"
#include "platform/services/AttributionSdk.h"
#include "platform/services/DeviceAnalyticsSdk.h"
#include "platform/services/ProductAnalyticsSdk.h"
#include "platform/services/RewardedVideoSdk.h"
#include "platform/store/PrefStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Localizer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace zv {
namespace {

constexpr const char* kFirstQuestion =
    "We and our partners would like to use data from this device to show you personalised "
    "ads and to measure how the game is played.\nDo you agree?";
constexpr const char* kFormQuestion =
    "Privacy settings\nMay we use data from this device for personalised ads and analytics? "
    "You can change your answer in the settings at any time.";

constexpr glm::vec4 kShade{0.0f, 0.0f, 0.0f, 0.7f};
constexpr glm::vec4 kPanel{0.96f, 0.96f, 0.98f, 1.0f};
constexpr glm::vec4 kInk{0.1f, 0.1f, 0.15f, 1.0f};
constexpr glm::vec4 kAccept{0.2f, 0.62f, 0.3f, 1.0f};
constexpr glm::vec4 kDecline{0.55f, 0.57f, 0.62f, 1.0f};
constexpr glm::vec4 kWhite{1.0f};

RectTransform& Element(Object& parent, const std::string& name, glm::vec2 position,
                       glm::vec2 size) {
  Object& o = parent.scene().CreateObject(name, &parent);
  auto& rect = o.AddComponent<RectTransform>();
  rect.Place({0.5f, 0.5f}, position, size);
  return rect;
}

Text& Label(Object& parent, const std::string& text, glm::vec2 position, glm::vec2 size,
            float fontSize, glm::vec4 color) {
  auto& label = Element(parent, "Text", position, size).object().AddComponent<Text>();
  label.text = text;
  label.fontSize = fontSize;
  label.color = color;
  return label;
}

void DialogButton(Object& root, const std::string& name, const std::string& caption,
                  glm::vec2 position, glm::vec4 color) {
  // The two buttons sit at x = -210 and 210, so a width of 360 leaves a gap of 420 - 360 = 60
  // between them.
  constexpr glm::vec2 kSize{360.0f, 150.0f};
  Object& o = Element(root, name, position, kSize).object();
  auto& image = o.AddComponent<Image>();
  image.color = color;
  image.cornerRadius = 45.0f;
  Label(o, caption, {0.0f, 0.0f}, kSize, 60.0f, kWhite).bold = true;
  o.AddComponent<Button>();
}

/// The dialog: a shade over the whole screen, a panel with the question, and the two buttons as
/// children of the root, drawn over the lower part of the panel.
void BuildDialog(Object& root, const std::string& question) {
  root.AddComponent<RectTransform>();
  root.AddComponent<Canvas>().sortingOrder = ConsentFlow::kSortingOrder;

  // The shade takes every touch that the panel and the buttons do not.
  Object& shade = root.scene().CreateObject("Shade", &root);
  shade.AddComponent<RectTransform>().Stretch();
  shade.AddComponent<Image>().color = kShade;

  Object& panel = Element(root, "Panel", {0.0f, 0.0f}, {920.0f, 880.0f}).object();
  auto& back = panel.AddComponent<Image>();
  back.color = kPanel;
  back.cornerRadius = 40.0f;
  Label(panel, Localizer::Tr(question), {0.0f, 130.0f}, {820.0f, 520.0f}, 50.0f, kInk);

  // OpenDialog looks both buttons up by these names to attach their listeners, so the names and
  // the Button component have to stay in step with it.
  DialogButton(root, ConsentFlow::kAcceptName, Localizer::Tr("Accept"), {-210.0f, -300.0f},
               kAccept);
  DialogButton(root, ConsentFlow::kDeclineName, Localizer::Tr("Decline"), {210.0f, -300.0f},
               kDecline);
}

}  // namespace

ConsentFlow::~ConsentFlow() {
  *m_self = nullptr;
  // The dialog must go too: with the flow gone, its buttons would do nothing while its shade still
  // covered the screen.
  if (Object* open = m_dialog.get()) open->scene().Destroy(*open);
}

// Matching is exact and case-sensitive; other text gives no mode, which leaves the fallback to the
// caller.
std::optional<ConsentFlow::Mode> ConsentFlow::ParseMode(std::string_view name) {
  if (name == "ask") return Mode::Ask;
  if (name == "accept") return Mode::AutoAccept;
  if (name == "decline") return Mode::AutoDecline;
  return std::nullopt;
}

std::optional<bool> ConsentFlow::AutomaticAnswer() const {
  switch (m_mode) {
    case Mode::AutoAccept:
      return true;
    case Mode::AutoDecline:
      return false;
    case Mode::Ask:
      break;
  }
  return std::nullopt;
}

std::optional<bool> ConsentFlow::StoredAnswer() const {
  const PrefStore* prefs = Platform::Services().prefs;
  // No answer is kept apart from a stored refusal: a missing store or key gives nullopt, while a
  // stored 0 gives false.
  if (!prefs || !prefs->HasKey(kAnswerKey)) return std::nullopt;
  return prefs->GetInt(kAnswerKey, 0) != 0;
}

bool ConsentFlow::hasAnswer() const { return m_answered || StoredAnswer().has_value(); }

bool ConsentFlow::IsConsentFormRequired() const { return hasAnswer(); }

void ConsentFlow::Start(std::function<void()> onComplete) {
  // An automatic mode wins over a remembered answer and overwrites it: with 0 stored, AutoAccept
  // writes 1.
  if (const std::optional<bool> automatic = AutomaticAnswer()) {
    Answer(*automatic);
    if (onComplete) onComplete();
    return;
  }
  if (const std::optional<bool> stored = StoredAnswer()) {
    m_consent = *stored;
    m_answered = true;
    // The SDKs still have to be told on each launch, but the answer came from the store, so
    // Remember is not needed.
    Inform(m_consent);
    if (onComplete) onComplete();
    return;
  }
  if (!OpenDialog(kDialogName, kFirstQuestion)) {
    Log::Error(
        "Consent: there is no scene to show the consent dialog in; continuing without consent, "
        "and the question will be asked again on the next launch");
    // m_answered stays unset and neither Remember nor Inform runs, so this fallback is not taken
    // for a refusal by the player.
    m_consent = false;
    if (onComplete) onComplete();
    return;
  }
  // OpenDialog also succeeds when a dialog is already open, so a second Start joins it and one
  // answer completes both.
  m_pending.push_back(Pending{std::move(onComplete), {}});
}

// The stored answer is not consulted, since the point is to ask again. Nothing is added to
// m_pending, so a press only updates the answer.
void ConsentFlow::ShowConsentScreen() {
  if (const std::optional<bool> automatic = AutomaticAnswer()) {
    Answer(*automatic);
    return;
  }
  if (m_dialog) return;
  if (!OpenDialog(kDialogName, kFirstQuestion)) {
    Log::Warn(
        "Consent: there is no scene to show the consent screen in; the answer stays as it was");
  }
}

void ConsentFlow::ShowConsentForm(std::function<void(bool)> onDone) {
  // This test comes before the automatic mode, so an offline form reports false and changes
  // nothing even under AutoAccept.
  if (!m_online) {
    Log::Info("Consent: the consent form cannot be loaded without a network connection");
    if (onDone) onDone(false);
    return;
  }
  if (const std::optional<bool> automatic = AutomaticAnswer()) {
    Answer(*automatic);
    if (onDone) onDone(true);
    return;
  }
  // An open dialog is reused, whichever question it shows, and the callback waits for its answer.
  if (!m_dialog && !OpenDialog(kFormName, kFormQuestion)) {
    Log::Warn("Consent: there is no scene to show the consent form in; the answer stays as it was");
    if (onDone) onDone(false);
    return;
  }
  m_pending.push_back(Pending{{}, std::move(onDone)});
}

bool ConsentFlow::OpenDialog(const std::string& name, const std::string& question) {
  if (m_dialog) return true;
  if (!m_scene) return false;
  Object& dialog = m_scene->Instantiate(
      Template{name, [question](Object& root) { BuildDialog(root, question); }});
  m_dialog = &dialog;
  // The listeners hold a weak pointer rather than this, so they neither keep the flow's handle
  // alive nor call into a destroyed flow.
  const std::weak_ptr<ConsentFlow*> self = m_self;
  for (const bool consent : {true, false}) {
    Object* button = dialog.Find(consent ? kAcceptName : kDeclineName);
    // The captured dialog serves only for an address comparison. Answer resets m_dialog, so a
    // second press on the same dialog no longer matches and is ignored.
    button->GetComponent<Button>()->onClick.AddListener([self, &dialog, consent] {
      const std::shared_ptr<ConsentFlow*> owner = self.lock();
      // A press on a dialog already answered (it goes at the frame's end) counts no more.
      if (!owner || !*owner || (*owner)->m_dialog.get() != &dialog) return;
      (*owner)->Answer(consent);
    });
  }
  return true;
}

// State, store and SDKs are updated before any callback runs, so a callback already sees the new
// hasConsent() and hasAnswer().
void ConsentFlow::Answer(bool consent) {
  m_consent = consent;
  m_answered = true;
  Remember(consent);
  Inform(consent);
  if (Object* open = m_dialog.get()) {
    // The reference is cleared before the callbacks run; otherwise OpenDialog would take the
    // closing dialog for an open one and a new question would never appear.
    m_dialog.reset();
    open->scene().Destroy(*open);
  }
  // Callbacks may ask again (a new dialog collects its own callbacks).
  std::vector<Pending> answered = std::move(m_pending);
  m_pending.clear();
  // Looping over the moved-out list keeps the iteration valid when a callback adds to m_pending.
  // Start fills only complete and ShowConsentForm only form, and either may be empty. The form
  // callback gets true for a refusal as well: it reports that an answer was given, not which one.
  for (Pending& p : answered) {
    if (p.complete) p.complete();
    if (p.form) p.form(true);
  }
}

// Any of these services may be absent, so each is checked separately and a missing one does not
// stop the others from hearing the answer.
void ConsentFlow::Inform(bool consent) {
  // Each SDK hears every answer at once, as from the publisher's consent flow itself: the
  // settings' consent form takes effect without waiting for the next launch.
  const PlatformServices& services = Platform::Services();
  if (services.ads) services.ads->SetHasUserConsent(consent);
  if (services.attribution) services.attribution->SetConsent(consent);
  if (services.productAnalytics) services.productAnalytics->SetConsent(consent);
  if (services.deviceAnalytics) services.deviceAnalytics->SetConsent(consent);
}

void ConsentFlow::Remember(bool consent) {
  PrefStore* prefs = Platform::Services().prefs;
  // Without a store, m_answered alone keeps hasAnswer() true until the flow is gone.
  if (!prefs) {
    Log::Warn("Consent: no preference store; the answer holds for this launch only");
    return;
  }
  prefs->SetInt(kAnswerKey, consent ? 1 : 0);
  prefs->Save();
}

}  // namespace zv
