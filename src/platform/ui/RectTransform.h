#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace zv {

/// An axis-aligned rectangle: its two corners, in some 2D space.
struct Rect {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
  glm::vec2 size() const { return max - min; }
  glm::vec2 center() const { return (min + max) * 0.5f; }
  bool Contains(glm::vec2 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
  }
};

/// The anchored rectangle of a user-interface element, laid out in its parent's rectangle.
/// Units are reference pixels of the canvas (1080 wide portrait at the reference size), y up.
/// The anchored position is the object's local position (x, y): the offset of the pivot from
/// the anchors' reference point, so effects that move, scale or rotate the transform move,
/// scale or rotate the element about its pivot.
class RectTransform : public Component {
 public:
  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  /// Size beyond the anchors' span (the whole size when both anchors are equal).
  glm::vec2 sizeDelta{100.0f, 100.0f};
  /// Children outside this rectangle are neither drawn nor hit (scroll view viewports).
  bool clipsChildren = false;

  glm::vec2 anchoredPosition() const;
  void SetAnchoredPosition(glm::vec2 p);

  /// Anchors and size in one call: a fixed-size element at a point of its parent.
  void Place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
             glm::vec2 pivotAt = {0.5f, 0.5f});
  /// Fills the parent, inset by `inset` on every side.
  void Stretch(float inset = 0.0f);

  /// The element's size in reference pixels.
  glm::vec2 size() const;
  /// The rectangle in the element's own space (origin at its pivot).
  Rect localRect() const;
  /// Element space to canvas space (position, z rotation and scale through every parent).
  glm::mat3 canvasMatrix() const;
  /// The pivot in canvas space; and moving it there.
  glm::vec2 canvasPosition() const;
  void SetCanvasPosition(glm::vec2 p);
  /// Whether a canvas-space point lies inside the (rotated, scaled) rectangle.
  bool ContainsCanvasPoint(glm::vec2 p) const;
  /// The parent element's transform, or null at the root of a canvas.
  RectTransform* parentRect() const;

 private:
  glm::vec2 PivotInParent() const;
  glm::mat3 LocalMatrix() const;
};

}  // namespace zv
