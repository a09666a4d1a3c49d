#pragma once

#include "platform/core/Ref.h"
#include "platform/ui/PointerTarget.h"

namespace zv {

class RectTransform;

/// A vertical scroll view: its content (taller than the view) slides up and down inside the
/// view, which clips it. Scrolled by ScrollBy (the window layer's wheel and drag) or by setting
/// the normalised position: 1 shows the top of the content, 0 its bottom.
class ScrollRect : public PointerTarget {
 public:
  Ref<RectTransform> content;

  void Awake() override;
  /// How far the content can move: its height beyond the view's, at least 0.
  float scrollRange() const;
  float verticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float position);
  /// Moves the content up by `delta` reference pixels, within the range.
  void ScrollBy(float delta);
};

}  // namespace zv
