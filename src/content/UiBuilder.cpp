/*
 * Turns short calls into interface objects: a builder creates a child, gives it a RectTransform,
 * then adds the components that draw it or take input. Element (placed by anchor and size) and
 * Filled (stretched to the parent) are the bases; Panel and Label extend Element, and the richer
 * widgets extend those two. The returned component is the caller's way to set further fields or to
 * reach the object and hang children on it. Objects are neither hidden nor registered here, so
 * callers do both.
 */
#include "content/UiBuilder.h"

#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace zv::ui {

Canvas& MakeCanvas(Scene& scene, const std::string& name, int sortingOrder, Object* parent) {
  Object& root = scene.CreateObject(name, parent);
  root.AddComponent<RectTransform>();
  auto& canvas = root.AddComponent<Canvas>();
  canvas.sortingOrder = sortingOrder;
  return canvas;
}

RectTransform& Element(Object& parent, const std::string& name, glm::vec2 anchor,
                       glm::vec2 position, glm::vec2 size) {
  Object& o = parent.scene().CreateObject(name, &parent);
  auto& rect = o.AddComponent<RectTransform>();
  rect.Place(anchor, position, size);
  return rect;
}

// With an inset of 0, the default, the element covers its whole parent, which is what windows and
// backdrops rely on.
RectTransform& Filled(Object& parent, const std::string& name, float inset) {
  Object& o = parent.scene().CreateObject(name, &parent);
  auto& rect = o.AddComponent<RectTransform>();
  rect.Stretch(inset);
  return rect;
}

Image& Panel(Object& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
             glm::vec2 size, glm::vec4 color, float cornerRadius) {
  RectTransform& rect = Element(parent, name, anchor, position, size);
  auto& image = rect.object().AddComponent<Image>();
  image.color = color;
  image.cornerRadius = cornerRadius;
  return image;
}

Image& Backdrop(Object& parent, const std::string& name) {
  RectTransform& rect = Filled(parent, name);
  auto& image = rect.object().AddComponent<Image>();
  image.color = colors::kDim;
  return image;
}

Text& Label(Object& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
            glm::vec2 size, const std::string& text, float fontSize, glm::vec4 color) {
  RectTransform& rect = Element(parent, name, anchor, position, size);
  auto& label = rect.object().AddComponent<Text>();
  label.text = text;
  label.fontSize = fontSize;
  label.color = color;
  return label;
}

Text& Bold(Object& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
           glm::vec2 size, const std::string& text, float fontSize, glm::vec4 color) {
  Text& t = Label(parent, name, anchor, position, size, text, fontSize, color);
  t.bold = true;
  t.outline = colors::kOutline;
  return t;
}

Image& Decor(Object& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
             glm::vec2 size, glm::vec4 color, float cornerRadius) {
  Image& image = Panel(parent, name, anchor, position, size, color, cornerRadius);
  // Must follow Panel, which leaves the image able to catch touches.
  image.raycastTarget = false;
  return image;
}

Button& MakeButton(Object& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                   glm::vec2 size, const std::string& label, glm::vec4 color, float fontSize) {
  // The corner radius follows the height, so a button 130 high gets corners of 39.
  Image& image = Panel(parent, name, anchor, position, size, color, size.y * 0.3f);
  Object& o = image.object();
  // The label is a child as large as the button. Its name is part of the contract: BuildSettings
  // finds it again by "Text".
  Text& text = Label(o, "Text", {0.5f, 0.5f}, {0.0f, 0.0f}, size, label, fontSize, colors::kText);
  text.bold = true;
  text.outline = {0.0f, 0.0f, 0.0f, 0.6f};
  // The Button shares the object with the panel's image, which is what catches the touch.
  return o.AddComponent<Button>();
}

Toggle& MakeToggle(Object& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                   const std::string& caption) {
  RectTransform& row = Element(parent, name, anchor, position, {760.0f, 140.0f});
  Object& o = row.object();
  auto& hit = o.AddComponent<Image>();
  hit.color = {1.0f, 1.0f, 1.0f, 0.0f};  // the whole row takes the tap
  // The offset of 230 is half the caption's width of 460, so the text begins at the row's left
  // edge.
  Label(o, "Caption", {0.0f, 0.5f}, {230.0f, 0.0f}, {460.0f, 120.0f}, caption, 60.0f).alignment =
      Text::Alignment::MiddleLeft;
  Image& box = Panel(o, "Box", {1.0f, 0.5f}, {-90.0f, 0.0f}, {120.0f, 120.0f}, {1, 1, 1, 1}, 28.0f);
  // Box and mark let touches through, so a tap on them still lands on the row, where the Toggle
  // sits.
  box.raycastTarget = false;
  Image& mark = Panel(box.object(), "Checkmark", {0.5f, 0.5f}, {0.0f, 0.0f}, {80.0f, 80.0f},
                      colors::kGood, 18.0f);
  mark.raycastTarget = false;
  auto& toggle = o.AddComponent<Toggle>();
  // The mark has to exist before this call, which hands its object to the toggle.
  toggle.SetCheckmark(&mark.object());
  return toggle;
}

}  // namespace zv::ui
