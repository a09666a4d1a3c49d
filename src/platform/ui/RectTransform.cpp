/*
 * Works out element sizes, rectangles and matrices from anchors, pivot and size delta, afresh on
 * each call. Sizes and matrices recurse through the parent rectangles until a root canvas, which
 * supplies its own size and placement, or an element without a parent rectangle. Canvas-space
 * moves and hit tests go back through the inverse matrix, so they need non-zero scales along that
 * chain.
 */
#include "platform/ui/RectTransform.h"

#include <cmath>

#include "platform/core/Object.h"
#include "platform/ui/Canvas.h"

namespace zv {

namespace {
glm::mat3 Translate(glm::vec2 t) {
  glm::mat3 m(1.0f);
  m[2] = glm::vec3(t, 1.0f);
  return m;
}
glm::mat3 RotateScale(float radians, glm::vec2 s) {
  const float c = std::cos(radians);
  const float n = std::sin(radians);
  glm::mat3 m(1.0f);
  m[0] = glm::vec3(c * s.x, n * s.x, 0.0f);
  m[1] = glm::vec3(-n * s.y, c * s.y, 0.0f);
  return m;
}
}  // namespace

glm::vec2 RectTransform::anchoredPosition() const {
  const glm::vec3 p = transform().localPosition();
  return {p.x, p.y};
}

// Keeps the local z, which is not part of the 2D layout.
void RectTransform::SetAnchoredPosition(glm::vec2 p) {
  const glm::vec3 old = transform().localPosition();
  transform().SetLocalPosition({p.x, p.y, old.z});
}

void RectTransform::Place(glm::vec2 anchor, glm::vec2 position, glm::vec2 sz, glm::vec2 pivotAt) {
  anchorMin = anchorMax = anchor;
  pivot = pivotAt;
  sizeDelta = sz;
  SetAnchoredPosition(position);
}

void RectTransform::Stretch(float inset) {
  anchorMin = {0.0f, 0.0f};
  anchorMax = {1.0f, 1.0f};
  pivot = {0.5f, 0.5f};
  // Both sides lose the inset: a parent 200 wide with an inset of 10 gives 200 - 20 = 180.
  sizeDelta = {-2.0f * inset, -2.0f * inset};
  SetAnchoredPosition({0.0f, 0.0f});
}

RectTransform* RectTransform::parentRect() const {
  Object* parent = object().parent();
  return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

glm::vec2 RectTransform::size() const {
  if (const Canvas* canvas = object().GetComponent<Canvas>(); canvas && canvas->isRoot()) {
    return canvas->canvasSize();
  }
  const RectTransform* parent = parentRect();
  const glm::vec2 parentSize = parent ? parent->size() : glm::vec2(0.0f);
  return (anchorMax - anchorMin) * parentSize + sizeDelta;
}

Rect RectTransform::localRect() const {
  const glm::vec2 s = size();
  // The pivot is the origin: a width of 100 with a pivot of 0.25 runs from -25 to 75.
  return Rect{-s * pivot, s * (glm::vec2(1.0f) - pivot)};
}

glm::vec2 RectTransform::PivotInParent() const {
  const RectTransform* parent = parentRect();
  if (!parent) return anchoredPosition();
  const Rect p = parent->localRect();
  const glm::vec2 ps = p.size();
  // The pivot picks a point within the anchors' span: in a parent from -100 to 100, anchors 0.5 to
  // 1 and pivot 0.5 give -100 + 200 * 0.75 = 50.
  const glm::vec2 reference = p.min + ps * (anchorMin + (anchorMax - anchorMin) * pivot);
  return reference + anchoredPosition();
}

glm::mat3 RectTransform::LocalMatrix() const {
  const glm::vec3 s = transform().localScale();
  const float z = glm::radians(transform().localEulerAngles().z);
  return Translate(PivotInParent()) * RotateScale(z, {s.x, s.y});
}

glm::mat3 RectTransform::canvasMatrix() const {
  if (const Canvas* canvas = object().GetComponent<Canvas>(); canvas && canvas->isRoot()) {
    // A root canvas spans the canvas space from its bottom-left corner.
    return Translate(canvas->canvasSize() * pivot);
  }
  const RectTransform* parent = parentRect();
  return parent ? parent->canvasMatrix() * LocalMatrix() : LocalMatrix();
}

glm::vec2 RectTransform::canvasPosition() const {
  return glm::vec2(canvasMatrix() * glm::vec3(0.0f, 0.0f, 1.0f));
}

void RectTransform::SetCanvasPosition(glm::vec2 p) {
  const RectTransform* parent = parentRect();
  const glm::vec2 inParent =
      parent ? glm::vec2(glm::inverse(parent->canvasMatrix()) * glm::vec3(p, 1.0f)) : p;
  // Shifting by the difference cancels the anchors' reference point: reference 50, anchored 10 and
  // target 75 give 10 + (75 - 60) = 25.
  SetAnchoredPosition(anchoredPosition() + (inParent - PivotInParent()));
}

bool RectTransform::ContainsCanvasPoint(glm::vec2 p) const {
  // Undoing rotation and scale lets a plain axis-aligned test do.
  const glm::vec2 local = glm::vec2(glm::inverse(canvasMatrix()) * glm::vec3(p, 1.0f));
  return localRect().Contains(local);
}

}  // namespace zv
