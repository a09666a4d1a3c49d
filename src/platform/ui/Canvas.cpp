/*
 * Converts between screen pixels and reference pixels for interface layout. Sizes are worked out
 * from the current screen on each call, with nothing cached, so a changed screen takes effect at
 * once. Root canvases are found by walking up the parents.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/core/Device.h"
#include "platform/core/Object.h"
#include "platform/core/Platform.h"
#include "platform/ui/RectTransform.h"

namespace zv {

void Canvas::Awake() {
  if (!object().GetComponent<RectTransform>()) {
    auto& rect = object().AddComponent<RectTransform>();
    rect.pivot = {0.5f, 0.5f};
  }
}

bool Canvas::isRoot() const {
  for (Object* p = object().parent(); p; p = p->parent()) {
    if (p->GetComponent<Canvas>()) return false;
  }
  return true;
}

glm::vec2 Canvas::ScreenSize() {
  if (const Device* device = Platform::Services().device) {
    // At least 1 keeps the scale above zero, since canvasSize and ScreenToCanvas divide by it.
    return {static_cast<float>(std::max(1, device->screenWidth)),
            static_cast<float>(std::max(1, device->screenHeight))};
  }
  return {540.0f, 960.0f};
}

float Canvas::scaleFactor() const {
  const glm::vec2 screen = ScreenSize();
  // For a 1080x2400 screen the ratios are 1 and 1.25; the smaller gives a canvas of 1080x2400. At
  // 540x960 the scale is 0.5.
  return std::min(screen.x / kReferenceSize.x, screen.y / kReferenceSize.y);
}

glm::vec2 Canvas::canvasSize() const { return ScreenSize() / scaleFactor(); }

glm::vec2 Canvas::ScreenToCanvas(glm::vec2 screen) const {
  const glm::vec2 size = ScreenSize();
  // The y flip happens in screen pixels, before the division; CanvasToScreen scales first and then
  // flips.
  return glm::vec2(screen.x, size.y - screen.y) / scaleFactor();
}

glm::vec2 Canvas::CanvasToScreen(glm::vec2 canvas) const {
  const glm::vec2 size = ScreenSize();
  const glm::vec2 s = canvas * scaleFactor();
  return {s.x, size.y - s.y};
}

const Canvas* Canvas::RootOf(const Object& object) {
  const Canvas* root = nullptr;
  for (const Object* o = &object; o; o = o->parent()) {
    if (const Canvas* c = o->GetComponent<Canvas>(); c && c->isRoot()) root = c;
  }
  return root;
}

}  // namespace zv
