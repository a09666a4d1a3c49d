/*
 * Builds the object tree of a debug console and wires its parts together. BuildConsole makes a
 * root canvas, a toggle button, a row holding one channel button and a text panel, and only then
 * adds the OutTo, which receives pointers into that tree. The channel button's recipe is used
 * twice: for the row's first button and as the copy stored in the OutTo.
 */
#include "content/OutToTemplate.h"

#include <glm/glm.hpp>

#include "debug/OutTo.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace zv {
namespace {

/// As a root canvas: above every window and the consent dialog, it is a developer's tool.
constexpr int kSortingOrder = 32000;
constexpr glm::vec2 kTopLeft{0.0f, 1.0f};
constexpr glm::vec2 kButtonSize{110.0f, 80.0f};
constexpr glm::vec4 kButtonColor{0.2f, 0.2f, 0.25f, 0.85f};
constexpr glm::vec4 kPanelColor{0.0f, 0.0f, 0.0f, 0.7f};
constexpr glm::vec4 kInk{0.85f, 1.0f, 0.85f, 1.0f};

RectTransform& Element(Object& parent, const std::string& name) {
  return parent.scene().CreateObject(name, &parent).AddComponent<RectTransform>();
}

/// A small button with its label on a child named "Text".
void BuildButton(Object& button, const std::string& caption) {
  // Default placement; a caller that wants another calls Place again, as BuildConsole does for
  // "Show".
  button.AddComponent<RectTransform>().Place({0.0f, 0.5f}, {0.0f, 0.0f}, kButtonSize, {0.0f, 0.5f});
  auto& image = button.AddComponent<Image>();
  image.color = kButtonColor;
  image.cornerRadius = 12.0f;
  button.AddComponent<Button>();
  RectTransform& rect = Element(button, "Text");
  rect.Stretch();
  auto& label = rect.object().AddComponent<Text>();
  label.text = caption;
  label.fontSize = 40.0f;
  label.color = kInk;
}

Template ChannelButton() {
  return Template{"BtnChannel", [](Object& button) { BuildButton(button, "0"); }};
}

void BuildConsole(Object& root) {
  // Fills the screen as a root canvas, and its parent when built under the interface's root.
  root.AddComponent<RectTransform>().Stretch();
  root.AddComponent<Canvas>().sortingOrder = kSortingOrder;

  Object& show = root.scene().CreateObject("BtnShow", &root);
  BuildButton(show, "Show");
  // BuildButton has already added the RectTransform, so it is fetched and placed anew. The button
  // runs from x 20 to 180, leaving a gap of 20 before the row at 200.
  show.GetComponent<RectTransform>()->Place(kTopLeft, {20.0f, -70.0f}, {160.0f, 80.0f},
                                            {0.0f, 0.5f});

  RectTransform& row = Element(root, "Buttons");
  row.Place(kTopLeft, {200.0f, -70.0f}, {860.0f, 80.0f}, {0.0f, 0.5f});
  root.scene().Instantiate(ChannelButton(), &row.object());

  RectTransform& core = Element(root, "Core");
  // Hangs from its top edge: the buttons are centred at -70 and 80 high, so they end at -110 and
  // the panel starts 20 below them.
  core.Place({0.5f, 1.0f}, {0.0f, -130.0f}, {1040.0f, 720.0f}, {0.5f, 1.0f});
  auto& panel = core.object().AddComponent<Image>();
  panel.color = kPanelColor;
  panel.raycastTarget = false;  // touches reach the game through the text
  RectTransform& textRect = Element(core.object(), "Text");
  textRect.Stretch(16.0f);
  auto& text = textRect.object().AddComponent<Text>();
  text.fontSize = 28.0f;
  text.alignment = Text::Alignment::UpperLeft;
  text.color = kInk;
  core.object().SetActive(false);

  auto& console = root.AddComponent<OutTo>();
  console.m_buttons = &row.object();
  console.m_core = &core.object();
  console.m_text = &text;
  console.m_buttonRecipe = ChannelButton();
  // The click listener holds a Ref instead of the raw pointer and tests it for null, so a click
  // with no console left does nothing.
  const Ref<OutTo> self(&console);
  show.GetComponent<Button>()->onClick.AddListener([self] {
    if (OutTo* c = self.get()) c->onClickShow();
  });
}

}  // namespace

Template OutToTemplate() { return Template{"OutTo", BuildConsole}; }

}  // namespace zv
