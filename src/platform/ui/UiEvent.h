#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace zv {

/// A list of listeners that a control calls in the order they were added (a button's click, a
/// toggle's change). Listeners added while it is being raised run from the next raise on.
template <typename... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  void AddListener(Listener listener) { m_listeners.push_back(std::move(listener)); }
  void RemoveAllListeners() { m_listeners.clear(); }
  std::size_t listenerCount() const { return m_listeners.size(); }

  void Invoke(Args... args) const {
    // A copy: a listener may rebind the event (windows rebuild their buttons).
    const std::vector<Listener> listeners = m_listeners;
    for (const Listener& l : listeners) l(args...);
  }

 private:
  std::vector<Listener> m_listeners;
};

}  // namespace zv
