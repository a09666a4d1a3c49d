#pragma once

#include <string>

#include "platform/core/Ref.h"
#include "ui/Window.h"

namespace zv {

class Text;

/// A one-line message box; "\n" in the message breaks the line.
class WndMessage : public Window {
 public:
  Ref<Text> m_text;

  using Window::Show;
  /// Shows the window with `message`.
  void Show(const std::string& message);
  void onClickOK();
};

}  // namespace zv
