#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace zv {

/// The root of a user-interface tree. It scales a portrait layout of reference size 1080x1920
/// to the screen: the scale keeps the whole reference area visible, and the canvas grows along
/// the screen's longer side, so anchored elements follow the screen's edges.
class Canvas : public Component {
 public:
  enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

  static constexpr glm::vec2 kReferenceSize{1080.0f, 1920.0f};

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  /// Higher orders draw on top and are hit first.
  int sortingOrder = 0;

  void Awake() override;

  /// Whether this canvas is a root (no canvas above it). Nested canvases lay out as elements.
  bool isRoot() const;
  /// Screen pixels per reference pixel.
  float scaleFactor() const;
  /// The canvas size in reference pixels for the current screen.
  glm::vec2 canvasSize() const;
  /// A screen point (pixels, from the top left) in canvas space (reference pixels, y up).
  glm::vec2 ScreenToCanvas(glm::vec2 screen) const;
  glm::vec2 CanvasToScreen(glm::vec2 canvas) const;

  /// The root canvas above (or on) `object`, or null outside any canvas.
  static const Canvas* RootOf(const Object& object);

  /// The screen size the canvas fits (from the device; 540x960 when there is none).
  static glm::vec2 ScreenSize();
};

}  // namespace zv
