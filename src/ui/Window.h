#pragma once

#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace zv {

class Button;

/// Base of every screen: a panel shown by activating its object and hidden by deactivating it,
/// with a hook for each.
class Window : public Component {
 public:
  using Action = std::function<void()>;

  /// The button the back key presses while this window is on top (its close, back or cancel);
  /// none: the back key leaves the window open.
  Ref<Button> m_btnBack;

  /// Activates or deactivates the window's own object, then runs onShowWnd or onHideWnd. The
  /// previous state is not checked: showing a shown window runs its show hook again.
  void Show(bool visible);
  /// Show(false), then the hide action, if one was set by Hide(delay, action); it stays set.
  void Hide();
  /// Sets the hide action (empty clears it) and hides after `delay` seconds of game time.
  void Hide(float delay, Action onHideAction);
  /// The window object's own active flag.
  bool IsVisible() const;

  virtual void onShowWnd() {}
  virtual void onHideWnd() {}
  /// The player picked another language: texts the window sets itself are set again.
  virtual void OnLanguageChanged() {}

 private:
  void HideNow() { Hide(); }

  Action m_hideAction;
};

}  // namespace zv
