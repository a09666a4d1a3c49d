/*
 * Stores the level before opening, so level() is already current while the window shows.
 */
#include "ui/wndGameWin.h"

namespace zv {

void wndGameWin::Show(int level) {
  m_level = level;
  Show(true);
}

}  // namespace zv
