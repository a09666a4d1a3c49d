#pragma once

#include "ui/Window.h"

namespace zv {

/// Asks before the game closes: the back key on the main menu of a desktop opens it.
class wndQuit : public Window {
 public:
  /// Closes the game through the device.
  void onClickQuit();
  void onClickCancel();
};

}  // namespace zv
