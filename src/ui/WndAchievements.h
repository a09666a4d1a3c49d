#pragma once

#include "ui/Window.h"

namespace zv {

/// The achievements list.
class WndAchievements : public Window {
 public:
  /// Prepares the list once at boot.
  void Init() {}
};

}  // namespace zv
