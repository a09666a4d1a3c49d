#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

namespace zv {

class UIProc;

/// Receives the player's touches and starts every run.
class Game : public Component {
 public:
  static Game* Instance() { return _instance; }

  Ref<UIProc> m_ui;
  /// A finger is on the screen; the rider fires the jetpack while it is.
  bool m_isPressed = false;

  Game();
  ~Game() override;

  /// Listens to the rewarded videos, then starts the first run.
  void Start() override;
  void OnDestroy() override;

  /// Starts a new run: the run state returns to its start values.
  void Restart();
  /// The touch entry: true when a finger goes down, false when it lifts.
  void onClick(bool pressed);

  /// A video is on screen: sound effects and vibration are muted.
  void AdShown(bool rewarded);
  /// The video has closed: sound effects and vibration follow the stored settings again.
  void AdHidden(bool rewarded);

  /// Runs started so far (the automation reads it).
  int restarts() const { return m_restarts; }

 private:
  static Game* _instance;
  void Unsubscribe();

  int m_restarts = 0;
  int m_adShownSubscription = 0;
  int m_adHiddenSubscription = 0;
};

}  // namespace zv
