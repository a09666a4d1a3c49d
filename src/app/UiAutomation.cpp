#include "app/UiAutomation.h"

#include "platform/Button.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/Selectable.h"
#include "platform/Text.h"
#include "platform/Toggle.h"
#include "ui/UIProc.h"
#include "ui/Window.h"

namespace zv::UiAutomation {

namespace {

bool IsClickable(const Selectable& control) {
  return (dynamic_cast<const Button*>(&control) || dynamic_cast<const Toggle*>(&control)) &&
         control.object().activeInHierarchy() && control.IsInteractable();
}

nlohmann::json WindowState(const Window& window) {
  const Object& root = window.object();
  nlohmann::json texts = nlohmann::json::object();
  for (const Text* t : root.GetComponentsInChildren<Text>()) texts[t->object().path()] = t->text;
  nlohmann::json buttons = nlohmann::json::array();
  for (const Selectable* s : root.GetComponentsInChildren<Selectable>()) {
    if (IsClickable(*s)) buttons.push_back(s->object().path());
  }
  return {{"visible", window.IsVisible()}, {"texts", texts}, {"buttons", buttons}};
}

}  // namespace

nlohmann::json WindowsState() {
  nlohmann::json out = nlohmann::json::object();
  if (const UIProc* ui = UIProc::Instance()) {
    for (const auto& [name, window] : ui->Windows()) out[name] = WindowState(*window);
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
  if (!IsClickable(*control)) {
    error = "the button at '" + path + "' is not interactable";
    return false;
  }
  control->OnPointerClick();
  return true;
}

}  // namespace zv::UiAutomation
