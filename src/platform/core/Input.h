#pragma once

#include <deque>
#include <functional>
#include <set>
#include <string>

#include <glm/glm.hpp>

namespace zv {

/// A pointer (mouse button or finger) going down or up, in screen pixels from the top left.
struct PointerEvent {
  enum class Type { Down, Up };
  Type type = Type::Down;
  glm::vec2 position{0.0f};
  int pointerId = 0;
};

/// Pending pointer input and key state. Events queue up between frames and are handed to the
/// pointer handler (the UI's hit testing, then the play area) at the start of the next frame.
class Input {
 public:
  using PointerHandler = std::function<void(const PointerEvent&)>;

  void Push(const PointerEvent& event) { m_pending.push_back(event); }
  /// Delivers every pending event to the handler, in order.
  void Dispatch();
  void SetPointerHandler(PointerHandler handler) { m_handler = std::move(handler); }

  /// Whether any pointer is held down (after the events dispatched so far).
  bool pointerDown() const { return m_downCount > 0; }
  glm::vec2 pointerPosition() const { return m_position; }

  /// Keys by SDL-independent name ("g", "escape"); set by the window layer.
  void SetKey(const std::string& key, bool down);
  bool GetKey(const std::string& key) const { return m_keys.count(key) != 0; }

 private:
  std::deque<PointerEvent> m_pending;
  PointerHandler m_handler;
  int m_downCount = 0;
  glm::vec2 m_position{0.0f};
  std::set<std::string> m_keys;
};

}  // namespace zv
