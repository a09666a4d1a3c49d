/*
 * Turns pointer events into presses, releases and clicks on interface targets. A raycast picks a
 * graphic by canvas order and reverse draw order, then climbs to a target. HandlePointer stores
 * the pressed target by pointer id on the way down; the matching release takes it out again and
 * casts a second ray to decide on a click.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerTarget.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace zv {

EventSystem* EventSystem::current = nullptr;

namespace {

/// The topmost raycast-target graphic of `object`'s subtree under `p`, searching in reverse draw
/// order; clipping rectangles cut off their subtrees.
Graphic* HitInSubtree(const Object& object, glm::vec2 p) {
  if (!object.activeSelf()) return nullptr;
  const RectTransform* rect = object.GetComponent<RectTransform>();
  // Without clipsChildren the search goes on, so a child outside its parent's rectangle can still
  // be hit.
  if (rect && rect->clipsChildren && !rect->ContainsCanvasPoint(p)) return nullptr;
  const auto& children = object.children();
  // Children come before the object's own graphic because they are drawn over it, the last child
  // topmost.
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if (Graphic* hit = HitInSubtree(**it, p)) return hit;
  }
  Graphic* graphic = object.GetComponent<Graphic>();
  if (!graphic || !graphic->enabled() || !graphic->raycastTarget || !rect) return nullptr;
  if (!CanvasGroup::BlocksRaycastsAbove(object)) return nullptr;
  return rect->ContainsCanvasPoint(p) ? graphic : nullptr;
}

}  // namespace

EventSystem::~EventSystem() {
  // Another system may have taken over current since; that one stays installed.
  if (current == this) current = nullptr;
}

void EventSystem::Awake() { current = this; }

void EventSystem::OnDestroy() {
  if (current == this) current = nullptr;
}

void EventSystem::SetSelectedGameObject(Object* object) {
  m_selected = object ? Ref<Object>(object) : Ref<Object>();
}

Graphic* EventSystem::RaycastGraphic(glm::vec2 screen) const {
  std::vector<Canvas*> canvases;
  for (Canvas* c : scene().FindObjectsOfType<Canvas>()) {
    if (c->isRoot() && c->enabled()) canvases.push_back(c);
  }
  // Stable: among equal orders the later-built canvas stays behind in this list, so reverse
  // iteration meets it first.
  std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder < b->sortingOrder;
  });
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    const Canvas& canvas = **it;
    if (Graphic* hit = HitInSubtree(canvas.object(), canvas.ScreenToCanvas(screen))) return hit;
  }
  return nullptr;
}

PointerTarget* EventSystem::Raycast(glm::vec2 screen) const {
  Graphic* graphic = RaycastGraphic(screen);
  if (!graphic) return nullptr;
  for (Object* o = &graphic->object(); o; o = o->parent()) {
    if (auto* target = o->GetComponent<PointerTarget>(); target && target->enabled()) return target;
    // Tested after the target lookup, so a target on the root canvas itself still counts.
    if (o->GetComponent<Canvas>() && o->GetComponent<Canvas>()->isRoot()) break;
  }
  return nullptr;
}

void EventSystem::HandlePointer(const PointerEvent& event) {
  if (event.type == PointerEvent::Type::Down) {
    PointerTarget* target = Raycast(event.position);
    // A target that is not interactable still stops the touch here: nothing behind it is tried.
    if (!target || !target->IsInteractable()) return;
    m_pressed[event.pointerId] = Ref<PointerTarget>(target);
    if (dynamic_cast<Selectable*>(target)) SetSelectedGameObject(&target->object());
    target->OnPointerDown();
    return;
  }
  const auto found = m_pressed.find(event.pointerId);
  if (found == m_pressed.end()) return;
  PointerTarget* pressed = found->second.get();
  // The entry goes before the callbacks run, so an event handled inside them finds no press for
  // this pointer.
  m_pressed.erase(found);
  if (!pressed) return;
  pressed->OnPointerUp();
  // Interactability is read again because it may have changed since the press.
  if (Raycast(event.position) == pressed && pressed->IsInteractable()) pressed->OnPointerClick();
}

}  // namespace zv
