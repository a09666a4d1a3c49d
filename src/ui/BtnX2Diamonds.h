#pragma once

#include <string>

#include "platform/core/Ref.h"
#include "ui/Window.h"

namespace zv {

class Text;

/// The main menu's diamonds booster: for a rewarded video, record diamonds are doubled for five
/// minutes. It is offered to players past the first days and levels who have hardly watched
/// videos, then stays away for a remotely set interval; while it runs it shows the time left.
/// Its whole state is two store timers, so a running booster survives a restart.
class BtnX2Diamonds : public Window {
 public:
  /// The booster's timer, and the pause before it is offered again.
  static constexpr const char* kTimer = "diamonds_x2";
  static constexpr const char* kNextTimer = "next_diamonds_x2";
  /// How long one booster runs, in seconds.
  static constexpr int kBoosterSeconds = 300;

  /// The time-left text.
  Ref<Text> m_txtTime;
  /// Seconds left at the last refresh.
  float m_x2Timer = 0.0f;

  /// Shows the button when it may be offered, or while a booster runs; hides it otherwise.
  void CheckButton();
  void onShowWnd() override;
  /// Refreshes the time left while visible.
  void Update() override;
  /// Offers the video unless a booster already runs.
  void OnClickX2Diamonds();

  /// "M:SS" of whole seconds: 247.5 s reads "4:07".
  static std::string TimeLeftText(float seconds);

 private:
  void Refresh();
};

}  // namespace zv
