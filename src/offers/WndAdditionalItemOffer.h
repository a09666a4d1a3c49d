#pragma once

#include "ui/Window.h"

namespace zv {

/// The offer of an additional item after some runs.
class WndAdditionalItemOffer : public Window {
 public:
  /// Whether a locked item can be offered now; never until the offer has its items.
  bool CanUnlock() const { return false; }
};

}  // namespace zv
