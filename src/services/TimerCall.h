#pragma once

#include <functional>

#include "platform/core/Component.h"

namespace zv {

/// Runs actions after a delay of real time, so that a paused game (time scale 0) still gets them.
class TimerCall : public Component {
 public:
  /// The scene's TimerCall, or null when there is none.
  static TimerCall* _instance;

  /// Runs `method` after `waitSeconds` real seconds on the scene's TimerCall; does nothing when
  /// there is none. The call is dropped if the TimerCall goes before it is due.
  static void RunLater(std::function<void()> method, float waitSeconds);

  ~TimerCall() override;
  void Awake() override;
  void OnDestroy() override;

 private:
  Routine RunLaterRoutine(std::function<void()> method, float waitSeconds);
};

}  // namespace zv
