#include "platform/ui/ScrollRect.h"

#include <algorithm>

#include "platform/core/Object.h"
#include "platform/ui/RectTransform.h"

namespace zv {

void ScrollRect::Awake() {
  if (auto* view = object().GetComponent<RectTransform>()) view->clipsChildren = true;
}

float ScrollRect::scrollRange() const {
  const RectTransform* view = object().GetComponent<RectTransform>();
  const RectTransform* c = content.get();
  if (!view || !c) return 0.0f;
  return std::max(0.0f, c->size().y - view->size().y);
}

// The content hangs from the view's top edge (pivot and anchors at the top): an anchored y of 0
// shows its top, scrollRange() its bottom.
float ScrollRect::verticalNormalizedPosition() const {
  const RectTransform* c = content.get();
  const float range = scrollRange();
  if (!c || range <= 0.0f) return 1.0f;
  return 1.0f - std::clamp(c->anchoredPosition().y / range, 0.0f, 1.0f);
}

void ScrollRect::SetVerticalNormalizedPosition(float position) {
  RectTransform* c = content.get();
  if (!c) return;
  const float p = std::clamp(position, 0.0f, 1.0f);
  c->SetAnchoredPosition({c->anchoredPosition().x, (1.0f - p) * scrollRange()});
}

void ScrollRect::ScrollBy(float delta) {
  RectTransform* c = content.get();
  if (!c) return;
  const float y = std::clamp(c->anchoredPosition().y + delta, 0.0f, scrollRange());
  c->SetAnchoredPosition({c->anchoredPosition().x, y});
}

}  // namespace zv
