#pragma once

#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace zv {

/// A push button: a click (down and up over it) raises onClick while it is interactable.
class Button : public Selectable {
 public:
  UiEvent<> onClick;

  void OnPointerClick() override;
  /// Clicks it as a finger would; false (nothing raised) when it is not visible and interactable.
  bool Press();
};

}  // namespace zv
