#include "ui/WndMainMenu.h"

namespace zv {

void WndMainMenu::UpdateData() { ++m_updates; }

}  // namespace zv
