#pragma once

#include "ui/Window.h"

namespace zv {

/// The skins shop.
class WndShopMenu : public Window {
 public:
  /// Whether something in the shop can be bought now; nothing until the shop has its stock.
  static bool IsHaveUnlocked() { return false; }
  /// Whether the shop is open for business; the main menu offers its button only then.
  static bool IsOpen() { return false; }
};

}  // namespace zv
