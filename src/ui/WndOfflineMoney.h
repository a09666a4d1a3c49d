#pragma once

#include "ui/Window.h"

namespace zv {

/// The offline earnings screen.
class WndOfflineMoney : public Window {
 public:
  using Window::Show;
  /// Shows the coins earned while the game was closed.
  void Show(int money);
  int money() const { return m_money; }

 private:
  int m_money = 0;
};

}  // namespace zv
