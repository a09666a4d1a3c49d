#pragma once

#include "platform/core/Component.h"

namespace zv {

/// A component that takes pointer presses: the event system hands a touch to the nearest
/// pointer target at or above the topmost hit graphic.
class PointerTarget : public Component {
 public:
  /// Whether it takes the touch now; one that does not still swallows it (a greyed-out button
  /// does not let the touch fall through to the play area).
  virtual bool IsInteractable() const;
  virtual void OnPointerDown() {}
  virtual void OnPointerUp() {}
  /// Down and up over the same target.
  virtual void OnPointerClick() {}
};

}  // namespace zv
