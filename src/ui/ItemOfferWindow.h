#pragma once

#include "ui/Window.h"

namespace zv {

/// A window that may follow a run's plain payout with an item to unlock. The result screen only
/// asks whether there is one to offer and then shows it, so it needs no offer of its own kind.
class ItemOfferWindow : public Window {
 public:
  /// Whether an item can be offered now (a locked item, the player's level, the spacing timer).
  virtual bool CanUnlock() = 0;
};

}  // namespace zv
