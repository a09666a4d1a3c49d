/*
 * Delivers queued pointer events one at a time and keeps the set of held keys.
 */
#include "platform/core/Input.h"

namespace zv {

void Input::Dispatch() {
  while (!m_pending.empty()) {
    const PointerEvent e = m_pending.front();
    // Removed before the handler runs, so events the handler pushes are delivered by this same
    // loop.
    m_pending.pop_front();
    m_position = e.position;
    if (e.type == PointerEvent::Type::Down) {
      ++m_downCount;
    } else if (m_downCount > 0) {
      // An Up without a matching Down leaves the count at zero.
      --m_downCount;
    }
    if (m_handler) m_handler(e);
  }
}

void Input::SetKey(const std::string& key, bool down) {
  if (down) {
    m_keys.insert(key);
  } else {
    m_keys.erase(key);
  }
}

}  // namespace zv
