#pragma once

#include <map>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Input.h"
#include "platform/core/Ref.h"

namespace zv {

class Canvas;
class Graphic;
class Object;
class PointerTarget;

/// Routes pointer input into the user interface. A touch goes to the topmost raycast-target
/// graphic under it (canvases by sorting order, then later-built canvases on top; within a canvas
/// later siblings draw over earlier ones) and from there to the nearest pointer target at or
/// above that graphic. A graphic with no target above it swallows the touch. The play area's
/// control is a full-screen target at the back, so it gets only what nothing else takes.
class EventSystem : public Component {
 public:
  /// The scene's event system, or null.
  static EventSystem* current;

  ~EventSystem() override;
  void Awake() override;
  void OnDestroy() override;

  /// The element last pressed (or set), or null; windows clear it so no button stays highlighted.
  Object* currentSelectedGameObject() const { return m_selected.get(); }
  void SetSelectedGameObject(Object* object);

  /// Down: presses the target under the pointer. Up: releases the pressed target, and clicks it
  /// when the pointer is still over it.
  void HandlePointer(const PointerEvent& event);

  /// The topmost graphic under a screen point (pixels from the top left), or null.
  Graphic* RaycastGraphic(glm::vec2 screen) const;
  /// The target that a touch at this point reaches, or null when nothing takes it.
  PointerTarget* Raycast(glm::vec2 screen) const;

 private:
  std::map<int, Ref<PointerTarget>> m_pressed;  // by pointer id
  Ref<Object> m_selected;
};

}  // namespace zv
