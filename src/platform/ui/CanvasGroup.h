#pragma once

#include "platform/core/Component.h"

namespace zv {

/// Opacity and interaction switches for a whole subtree of the interface.
class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;

  /// The product of the alphas of every group on `object` and above it.
  static float AlphaAbove(const Object& object);
  /// False when a group on `object` or above it is not interactable (or blocks no raycasts).
  static bool InteractableAbove(const Object& object);
  static bool BlocksRaycastsAbove(const Object& object);
};

}  // namespace zv
