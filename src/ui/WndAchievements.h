#pragma once

#include "ui/Window.h"

namespace zv {

/// The achievements list.
class WndAchievements : public Window {
 public:
  /// Prepares the list once at boot.
  void Init() {}
  // Until the achievement ladders exist nothing is collectable, new or enabled.
  /// Whether some achievement's prize can be collected.
  static bool IsHaveUnlocked() { return false; }
  /// Whether achievements are switched on for this player.
  static bool IsAchivEnable() { return false; }
  /// Whether a step was reached that has not been announced yet.
  static bool IsHaveNewAchievement() { return false; }
};

}  // namespace zv
