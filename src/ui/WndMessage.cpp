/*
 * Shows a text in a window that the OK click hides again.
 */
#include "ui/WndMessage.h"

#include "platform/ui/Text.h"

namespace zv {

void WndMessage::Show(const std::string& message) {
  Show(true);
  if (Text* text = m_text.get()) text->text = message;
}

void WndMessage::onClickOK() { Hide(); }

}  // namespace zv
