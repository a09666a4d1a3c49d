#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace zv {

class UIProc;

/// Boots the game, receives the player's touches, mutes sound and vibration while an
/// advertisement is on screen, starts every run and hands a finished run to the result screen.
class Game : public Component {
 public:
  static Game* Instance() { return _instance; }

  Ref<UIProc> m_ui;
  /// A finger is on the screen; the rider fires the jetpack while it is.
  bool m_isPressed = false;

  Game();
  ~Game() override;

  /// Listens to the rewarded videos, then starts the first run. The frame rate is the loop's:
  /// it runs at 60 frames a second.
  void Start() override;
  void OnDestroy() override;

  /// Starts a new run and reports its start to analytics.
  void Restart();
  /// The touch entry: true when a finger goes down (which also hides the main menu and answers
  /// an open tutorial hint), false when it lifts.
  void onClick(bool pressed);
  /// Turns the finished run into a result: score, record, run counter, result screen, analytics.
  void OnGameOver();
  /// The store's part of OnGameOver: score, record, run counter and the unpaid result, in one
  /// commit, with the run's analytics.
  void RecordResult();
  /// The screen's part of OnGameOver: the result kept by RecordResult on screen.
  void ShowResult();
  /// Shows the run-won window for the stored level.
  void OnFinish();

  /// A video is on screen: sound effects and vibration are muted.
  void AdShown(bool rewarded);
  /// The video has closed: sound effects and vibration follow the stored settings again.
  void AdHidden(bool rewarded);

  /// Runs started so far (the automation reads it).
  int restarts() const { return m_restarts; }

 private:
  static Game* _instance;
  void Unsubscribe();
  /// The window manager: the scene's, or the one the process knows.
  UIProc* Ui() const;

  int m_restarts = 0;
  int m_adShownSubscription = 0;
  int m_adHiddenSubscription = 0;
};

}  // namespace zv
