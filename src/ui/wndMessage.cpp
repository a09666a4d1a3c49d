/*
 * Shows a given text in a window that OK closes.
 */
#include "ui/wndMessage.h"

#include "platform/ui/Text.h"

namespace zv {

void wndMessage::Show(const std::string& message) {
  Show(true);
  if (Text* text = m_text.get()) text->text = message;
}

void wndMessage::onClickOK() { Hide(); }

}  // namespace zv
