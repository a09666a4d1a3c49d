#pragma once

#include "ui/Window.h"

namespace zv {

/// The main menu over the waiting rider: balances, record and the upgrades.
class WndMainMenu : public Window {
 public:
  /// Refreshes the balances, prices and levels shown.
  void UpdateData();
  int updates() const { return m_updates; }

 private:
  int m_updates = 0;
};

}  // namespace zv
