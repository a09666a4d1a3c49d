#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Ref.h"

namespace zv {

class Object;
class Scene;

/// Stand-in for the publisher's privacy-consent flow: asks once, on the first launch, whether
/// the player agrees to personalised ads and analytics, remembers the answer in the preference
/// store, and can ask again from the settings window. Its dialog is a canvas of its own at the
/// root of the scene it is given, drawn over everything else.
class ConsentFlow {
 public:
  /// How questions are answered: by the player in a dialog, or at once by the command line.
  enum class Mode { Ask, AutoAccept, AutoDecline };

  /// Preference-store key of the remembered answer (int: 1 agreed, 0 declined).
  static constexpr const char* kAnswerKey = "consent_answer";
  /// Names of the dialog's root object and of its two buttons, children of the root
  /// ("ConsentDialog/BtnAccept").
  static constexpr const char* kDialogName = "ConsentDialog";
  static constexpr const char* kFormName = "ConsentForm";
  static constexpr const char* kAcceptName = "BtnAccept";
  static constexpr const char* kDeclineName = "BtnDecline";
  /// Sorting order of the dialog's canvas: above every window of the game.
  static constexpr int kSortingOrder = 30000;

  ConsentFlow() = default;
  ~ConsentFlow();
  ConsentFlow(const ConsentFlow&) = delete;
  ConsentFlow& operator=(const ConsentFlow&) = delete;

  /// "ask", "accept" or "decline" (the values of the command line's consent option).
  static std::optional<Mode> ParseMode(std::string_view name);

  void SetMode(Mode mode) { m_mode = mode; }
  Mode mode() const { return m_mode; }
  /// The scene the dialogs are built in; it must outlive its use here (null: no dialogs).
  void SetScene(Scene* scene) { m_scene = scene; }
  /// Off: the consent form cannot be loaded, as without a network connection.
  void SetOnline(bool online) { m_online = online; }
  bool online() const { return m_online; }

  /// Runs the first-launch flow; `onComplete` runs exactly once, when the question is answered.
  /// It runs before Start returns when no dialog is needed: a remembered answer, or an automatic
  /// mode (whose answer is remembered like the player's). With no scene to ask in it also runs
  /// at once, without consent and without remembering anything, so the game never waits forever.
  void Start(std::function<void()> onComplete);
  /// Whether the player has agreed; false until an answer exists.
  bool hasConsent() const { return m_consent; }
  /// Whether the question has been answered, in this launch or a remembered one.
  bool hasAnswer() const;
  /// Whether the settings window offers the consent form: once the question has been answered.
  bool IsConsentFormRequired() const;
  /// Asks the question again; the new answer replaces the remembered one. Completion callbacks
  /// of Start do not run again. Does nothing while a dialog is open.
  void ShowConsentScreen();
  /// Opens the consent form (the same question, in its own dialog); `onDone(true)` once it has
  /// been answered, `onDone(false)` at once when it cannot be shown (offline, or no scene).
  void ShowConsentForm(std::function<void(bool)> onDone);

  /// The open dialog's root object, or null.
  Object* dialog() const { return m_dialog.get(); }

 private:
  struct Pending {
    std::function<void()> complete;
    std::function<void(bool)> form;
  };

  /// Opens a dialog unless one is open; false when there is no scene to open it in.
  bool OpenDialog(const std::string& name, const std::string& question);
  void Answer(bool consent);
  void Remember(bool consent);
  /// Passes the answer to the ad and analytics SDKs.
  void Inform(bool consent);
  std::optional<bool> StoredAnswer() const;
  std::optional<bool> AutomaticAnswer() const;

  Mode m_mode = Mode::Ask;
  Scene* m_scene = nullptr;
  bool m_online = true;
  bool m_consent = false;
  bool m_answered = false;  ///< an answer was given in this launch
  Ref<Object> m_dialog;
  std::vector<Pending> m_pending;  ///< callbacks waiting for the open dialog's answer
  /// Read by the dialog's button listeners: the flow may go before the scene does.
  std::shared_ptr<ConsentFlow*> m_self = std::make_shared<ConsentFlow*>(this);
};

}  // namespace zv
