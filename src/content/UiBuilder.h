#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace zv {

class Canvas;
class Scene;
class Text;
class Toggle;

/// Small constructors for window layouts: every element is an object with a RectTransform,
/// placed by anchor, position and size in reference pixels (1080x1920 portrait, y up).
namespace ui {

/// Palette of the interface.
namespace colors {
inline constexpr glm::vec4 kPanel{0.13f, 0.16f, 0.27f, 1.0f};
inline constexpr glm::vec4 kDim{0.0f, 0.0f, 0.0f, 0.55f};
inline constexpr glm::vec4 kButton{0.98f, 0.72f, 0.12f, 1.0f};
inline constexpr glm::vec4 kButtonAlt{0.25f, 0.62f, 0.95f, 1.0f};
inline constexpr glm::vec4 kText{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 kTextDark{0.12f, 0.12f, 0.18f, 1.0f};
inline constexpr glm::vec4 kGood{0.35f, 0.85f, 0.35f, 1.0f};
inline constexpr glm::vec4 kWarn{1.0f, 0.3f, 0.25f, 1.0f};
/// The dark rim around bold labels, so they read over any picture.
inline constexpr glm::vec4 kOutline{0.0f, 0.0f, 0.0f, 0.55f};
}  // namespace colors

/// Anchor points of an element in its parent: (0, 0) is the bottom left, (1, 1) the top right.
namespace anchors {
inline constexpr glm::vec2 kCentre{0.5f, 0.5f};
inline constexpr glm::vec2 kTop{0.5f, 1.0f};
inline constexpr glm::vec2 kBottom{0.5f, 0.0f};
inline constexpr glm::vec2 kTopLeft{0.0f, 1.0f};
inline constexpr glm::vec2 kTopRight{1.0f, 1.0f};
}  // namespace anchors

/// A root canvas object at the scene root (or under `parent`).
Canvas& MakeCanvas(Scene& scene, const std::string& name, int sortingOrder,
                   Object* parent = nullptr);
/// An empty element.
RectTransform& Element(Object& parent, const std::string& name, glm::vec2 anchor,
                       glm::vec2 position, glm::vec2 size);
/// An element that fills its parent.
RectTransform& Filled(Object& parent, const std::string& name, float inset = 0.0f);
/// A coloured panel (a raycast target, so it takes the touches that fall on it).
Image& Panel(Object& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
             glm::vec2 size, glm::vec4 color, float cornerRadius = 24.0f);
/// A full-size panel dimming everything behind it.
Image& Backdrop(Object& parent, const std::string& name = "Backdrop");
/// A text label (not a raycast target).
Text& Label(Object& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
            glm::vec2 size, const std::string& text, float fontSize,
            glm::vec4 color = colors::kText);
/// A bold label with the dark rim.
Text& Bold(Object& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
           glm::vec2 size, const std::string& text, float fontSize,
           glm::vec4 color = colors::kText);
/// A coloured panel that is only drawn: touches pass through it.
Image& Decor(Object& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
             glm::vec2 size, glm::vec4 color, float cornerRadius = 0.0f);
/// A rounded button with a centred label named "Text".
Button& MakeButton(Object& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                   glm::vec2 size, const std::string& label, glm::vec4 color = colors::kButton,
                   float fontSize = 56.0f);
/// An on/off switch with a caption to its left and a check mark named "Checkmark".
Toggle& MakeToggle(Object& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                   const std::string& caption);

/// A window object named after its class, filling the interface, inactive until shown. A dimmed
/// window takes every touch behind it.
template <typename W>
W& MakeWindow(Object& root, const std::string& name, bool dimmed) {
  RectTransform& rect = Filled(root, name);
  Object& o = rect.object();
  if (dimmed) o.AddComponent<Image>().color = colors::kDim;
  return o.AddComponent<W>();
}

/// Binds a button to a member of a window or manager, checked at click time.
template <typename T>
void Bind(Button& button, T& owner, void (T::*method)()) {
  Ref<T> ref(&owner);
  button.onClick.AddListener([ref, method] {
    if (T* t = ref.get()) (t->*method)();
  });
}

}  // namespace ui
}  // namespace zv
