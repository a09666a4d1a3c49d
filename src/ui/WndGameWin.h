#pragma once

#include "platform/core/Ref.h"
#include "ui/Window.h"

namespace zv {

class Object;
class Text;

/// The level-complete screen, with a one-time button to the game's social page.
class WndGameWin : public Window {
 public:
  /// Store key written once the social-page button has been pressed.
  static constexpr const char* kPressedKey = "instagram_pressed";
  /// The social-page button shows from this store level on.
  static constexpr int kSocialFromLevel = 5;

  // Scene references, set by the layout.
  Ref<Text> m_txtLevel;
  Ref<Object> m_btnInstagram;

  using Window::Show;
  /// Shows the screen for a completed `level`; the social-page button shows only until it has
  /// been pressed once, and only from store level 5 on.
  void Show(int level);
  /// Opens the social page (remote "url_instargam"), remembers the press and hides the button.
  /// An address that is not http or https is refused and nothing else happens.
  void onClickInstagram();

  int level() const { return m_level; }

 private:
  int m_level = 0;
};

}  // namespace zv
