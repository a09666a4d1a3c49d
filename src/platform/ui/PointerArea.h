#pragma once

#include "platform/ui/PointerTarget.h"
#include "platform/ui/UiEvent.h"

namespace zv {

/// A plain touch surface (the play area behind the interface): raises onDown and onUp for the
/// touches that reach it.
class PointerArea : public PointerTarget {
 public:
  UiEvent<> onDown;
  UiEvent<> onUp;

  void OnPointerDown() override { onDown.Invoke(); }
  void OnPointerUp() override { onUp.Invoke(); }
};

}  // namespace zv
