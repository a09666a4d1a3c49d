#pragma once

#include "ui/Window.h"

namespace zv {

/// The special skins pack.
class WndShopNewSkins : public Window {
 public:
  /// Whether the pack is on sale; the main menu offers its button only then.
  static bool IsOpen() { return false; }
};

}  // namespace zv
