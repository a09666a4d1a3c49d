#pragma once

#include "ui/Window.h"

namespace zv {

/// The main menu over the waiting rider: balances, record and the upgrades.
class WndMainMenu : public Window {
 public:
  /// Refreshes the balances, prices and levels shown.
  void UpdateData();
  /// The same refresh; `isWndShow` tells whether the window has just been shown.
  void UpdateData(bool isWndShow);
  /// Shows or hides the springboard, rocket and offline-earnings upgrade buttons.
  void ShowUpgradeButtons(bool isShow);

  int updates() const { return m_updates; }
  /// The argument of the last UpdateData(bool).
  bool lastUpdateWasShow() const { return m_lastUpdateWasShow; }
  /// How often ShowUpgradeButtons was called, and with what the last time.
  int upgradeButtonCalls() const { return m_upgradeButtonCalls; }
  bool upgradeButtonsShown() const { return m_upgradeButtonsShown; }

 private:
  int m_updates = 0;
  bool m_lastUpdateWasShow = false;
  int m_upgradeButtonCalls = 0;
  bool m_upgradeButtonsShown = false;
};

}  // namespace zv
