#pragma once

#include "ui/Window.h"

namespace zv {

/// The level-complete screen.
class wndGameWin : public Window {
 public:
  using Window::Show;
  /// Shows the screen for a completed level.
  void Show(int level);
  int level() const { return m_level; }

 private:
  int m_level = 0;
};

}  // namespace zv
