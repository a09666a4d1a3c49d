#include "ui/WndOfflineMoney.h"

namespace zv {

void WndOfflineMoney::Show(int money) {
  m_money = money;
  Show(true);
}

}  // namespace zv
