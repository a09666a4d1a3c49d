#include "ui/WndMainMenu.h"

namespace zv {

void WndMainMenu::UpdateData() { UpdateData(false); }

void WndMainMenu::UpdateData(bool isWndShow) {
  ++m_updates;
  m_lastUpdateWasShow = isWndShow;
}

void WndMainMenu::ShowUpgradeButtons(bool isShow) {
  ++m_upgradeButtonCalls;
  m_upgradeButtonsShown = isShow;
}

}  // namespace zv
