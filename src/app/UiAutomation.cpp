#include "app/UiAutomation.h"

#include <algorithm>

#include "platform/core/Object.h"
#include "platform/core/Platform.h"
#include "platform/core/Scene.h"
#include "platform/services/ConsentFlow.h"
#include "platform/services/RewardedVideoSdk.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextRasterizer.h"
#include "platform/ui/Toggle.h"
#include "ui/UIProc.h"
#include "ui/Window.h"

namespace zv::UiAutomation {

namespace {

/// Reference units a text may reach past the screen's edge (effects that breathe by a few percent).
constexpr float kScreenSlack = 2.0f;

// A Selectable that is neither a button nor a toggle does not count, even when it is active and
// interactable.
bool IsClickable(const Selectable& control) {
  return (dynamic_cast<const Button*>(&control) || dynamic_cast<const Toggle*>(&control)) &&
         control.object().activeInHierarchy() && control.IsInteractable();
}

/// Whether an ancestor of `object` shows its children only inside its own rectangle.
bool InsideViewport(const Object& object) {
  // Starts at the parent, because clipsChildren on the object itself affects only what lies below
  // it.
  for (const Object* o = object.parent(); o; o = o->parent()) {
    if (const auto* rect = o->GetComponent<RectTransform>(); rect && rect->clipsChildren)
      return true;
  }
  return false;
}

/// Screen pixels a text keeps from the screen's edges and from the icons beside it.
constexpr float kMarginPixels = 4.0f;

struct Box {
  glm::vec2 lo{1e9f};
  glm::vec2 hi{-1e9f};
  void Add(glm::vec2 p) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  bool Overlaps(const Box& o, float inset) const {
    return lo.x + inset < o.hi.x && o.lo.x + inset < hi.x && lo.y + inset < o.hi.y &&
           o.lo.y + inset < hi.y;
  }
};

/// `local` of `rect` in its root canvas's space.
Box CanvasBox(const RectTransform& rect, const Rect& local) {
  const glm::mat3 m = rect.canvasMatrix();
  Box box;
  for (const glm::vec2 corner : {local.min, local.max, glm::vec2(local.min.x, local.max.y),
                                 glm::vec2(local.max.x, local.min.y)}) {
    box.Add(glm::vec2(m * glm::vec3(corner, 1.0f)));
  }
  return box;
}

/// The laid-out block of `label` in its rectangle, in canvas space.
Box BlockBox(const Text& label, const RectTransform& rect, const TextLayout& layout) {
  const Rect r = rect.localRect();
  const int align = static_cast<int>(label.alignment);
  const int column = align % 3;
  const int row = align / 3;
  const glm::vec2 size = layout.size;
  const float left = column == 0   ? r.min.x
                     : column == 1 ? r.center().x - size.x * 0.5f
                                   : r.max.x - size.x;
  const float top = row == 0 ? r.max.y : row == 1 ? r.center().y + size.y * 0.5f : r.min.y + size.y;
  return CanvasBox(rect, Rect{{left, top - size.y}, {left + size.x, top}});
}

/// Whether the laid-out block of `label` comes nearer the screen's edges than the margin.
bool PastTheScreen(const Text& label, const TextLayout& layout) {
  const auto* rect = label.object().GetComponent<RectTransform>();
  const Canvas* canvas = Canvas::RootOf(label.object());
  if (!rect || !canvas || InsideViewport(label.object())) return false;
  const Box block = BlockBox(label, *rect, layout);
  const glm::vec2 screen = canvas->canvasSize();
  const float inset = kMarginPixels / std::max(canvas->scaleFactor(), 1e-6f) - kScreenSlack;
  return block.lo.x < inset || block.lo.y < inset || block.hi.x > screen.x - inset ||
         block.hi.y > screen.y - inset;
}

/// Whether the laid-out block of `label` covers an icon or a badge beside it: a visible picture
/// among its siblings that takes no touches, is about as tall as wide (a bar under the text is
/// none) and is smaller than the label's box.
bool OverSiblingIcon(const Text& label, const TextLayout& layout) {
  const auto* rect = label.object().GetComponent<RectTransform>();
  const Object* parent = label.object().parent();
  const Canvas* canvas = Canvas::RootOf(label.object());
  if (!rect || !parent || !canvas) return false;
  const Box block = BlockBox(label, *rect, layout);
  const Box own = CanvasBox(*rect, rect->localRect());
  const float inset = 0.5f / std::max(canvas->scaleFactor(), 1e-6f);
  for (const Object* sibling : parent->children()) {
    if (sibling == &label.object() || !sibling->activeInHierarchy()) continue;
    const auto* image = sibling->GetComponent<Image>();
    const auto* box = sibling->GetComponent<RectTransform>();
    // A faint glow behind a text is no icon.
    if (!image || !box || !image->enabled() || image->raycastTarget || image->color.a < 0.5f) {
      continue;
    }
    const Box icon = CanvasBox(*box, box->localRect());
    const glm::vec2 size = icon.hi - icon.lo;
    const auto area = [](const Box& b) { return (b.hi.x - b.lo.x) * (b.hi.y - b.lo.y); };
    const bool square = size.x < 1.5f * size.y && size.y < 1.5f * size.x;
    if (square && area(icon) < area(own) && block.Overlaps(icon, inset)) return true;
  }
  return false;
}

nlohmann::json ObjectState(const Object* root, bool visible) {
  nlohmann::json texts = nlohmann::json::object();
  nlohmann::json buttons = nlohmann::json::array();
  nlohmann::json overflow = nlohmann::json::array();
  if (root) {
    TextRasterizer* fonts = Platform::Services().fonts;
    for (const Text* t : root->GetComponentsInChildren<Text>()) {
      texts[t->object().path()] = t->text;
      if (!fonts || !fonts->available() || !visible || !t->enabled() || t->text.empty() ||
          !t->object().GetComponent<RectTransform>()) {
        continue;
      }
      const TextLayout& layout = LayoutOf(*t, *fonts);
      if (!layout.fits || PastTheScreen(*t, layout) || OverSiblingIcon(*t, layout)) {
        overflow.push_back(t->object().path());
      }
    }
    for (const Selectable* s : root->GetComponentsInChildren<Selectable>()) {
      if (IsClickable(*s)) buttons.push_back(s->object().path());
    }
  }
  return {{"visible", visible}, {"texts", texts}, {"buttons", buttons}, {"overflow", overflow}};
}

}  // namespace

nlohmann::json WindowsState(const Scene& scene) {
  nlohmann::json out = nlohmann::json::object();
  const UIProc* ui = UIProc::Instance();
  if (ui) {
    for (const auto& [name, window] : ui->Windows()) {
      out[name] = ObjectState(&window->object(), window->IsVisible());
    }
  }
  // Screens that are not windows of the interface: the pause menu, and the consent dialog and
  // the video overlay of the services, which exist only while they are shown.
  const Object* pause = ui ? ui->m_pauseMenu.get() : nullptr;
  out["PauseMenu"] = ObjectState(pause, pause && pause->activeInHierarchy());
  for (const char* name :
       {ConsentFlow::kDialogName, ConsentFlow::kFormName, RewardedVideoSdk::kOverlayName}) {
    const Object* o = scene.Find(name);
    // An object already being destroyed can still be found in the scene, but counts as hidden.
    out[name] = ObjectState(o, o && o->activeInHierarchy() && !o->destroying());
  }
  return out;
}

bool SetWindowVisible(const std::string& className, bool visible, std::string& error) {
  UIProc* ui = UIProc::Instance();
  Window* window = ui ? ui->FindWindow(className) : nullptr;
  if (!window) {
    error = "no window of class '" + className + "'";
    return false;
  }
  if (visible) {
    window->Show(true);
  } else {
    window->Hide();
  }
  return true;
}

bool Click(Scene& scene, const std::string& path, std::string& error) {
  const std::size_t slash = path.find('/');
  // "UIProc/wndSettings/BtnOk" looks up "UIProc" in the scene and "wndSettings/BtnOk" below it.
  // Without a slash the whole path names the root, which is then the target.
  Object* root = scene.Find(path.substr(0, slash));
  Object* target = root;
  if (root && slash != std::string::npos) target = root->Find(path.substr(slash + 1));
  if (!target || !target->activeInHierarchy()) {
    error = "no visible object at '" + path + "'";
    return false;
  }
  auto* control = target->GetComponent<Selectable>();
  if (!control || !(dynamic_cast<Button*>(control) || dynamic_cast<Toggle*>(control))) {
    error = "'" + path + "' is not a button";
    return false;
  }
  // The kind and the active state are settled by now, so only IsInteractable can still fail, which
  // is what the message says.
  if (!IsClickable(*control)) {
    error = "the button at '" + path + "' is not interactable";
    return false;
  }
  // Calls the handler directly: no pointer position is involved and no hit test is made here.
  control->OnPointerClick();
  return true;
}

}  // namespace zv::UiAutomation
