#include "ui/Window.h"

#include <utility>

#include "platform/core/Object.h"

namespace zv {

void Window::Show(bool visible) {
  object().SetActive(visible);
  if (visible) {
    onShowWnd();
  } else {
    onHideWnd();
  }
}

void Window::Hide() {
  Show(false);
  if (m_hideAction) {
    // A copy: the action may set a new one.
    const Action action = m_hideAction;
    action();
  }
}

void Window::Hide(float delay, Action onHideAction) {
  m_hideAction = std::move(onHideAction);
  Invoke(&Window::HideNow, delay);
}

bool Window::IsVisible() const { return object().activeSelf(); }

}  // namespace zv
