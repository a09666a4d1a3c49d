#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"

namespace zv {

/// A set of one scene's components kept in creation order without scanning the scene: joining
/// queues a component and leaving only marks it, and Settle applies both. A pass over the list
/// may run hooks that make components join and leave; it meets every member created before the
/// pass began exactly once, in creation order, as a loop over all components would.
class ComponentList {
 public:
  /// The list's own slot in each component.
  explicit ComponentList(ListSlot Component::*slot) : m_slot(slot) {}
  ComponentList(const ComponentList&) = delete;
  ComponentList& operator=(const ComponentList&) = delete;

  void Insert(Component& component);
  void Erase(Component& component);
  bool Contains(const Component& component) const;

  /// Applies the joins and leaves since the last call; the entries are then exactly the members.
  void Settle();
  /// The members in creation order (settled first).
  const std::vector<Component*>& members() {
    Settle();
    return m_entries;
  }
  /// Raised by every Settle that changed the entries.
  std::uint64_t version() const { return m_version; }
  std::size_t size() {
    Settle();
    return m_entries.size();
  }

  /// Calls `visit` on each member created before `limit` (a creation number), in creation order,
  /// including members that join during the pass ahead of the cursor.
  template <typename Visit>
  void Pass(std::uint64_t limit, Visit visit);

 private:
  std::size_t FirstFrom(std::uint64_t sequence) const;
  static bool Earlier(const Component* a, const Component* b);

  ListSlot Component::*m_slot;
  std::vector<Component*> m_entries;  // creation order; may hold members that left
  std::vector<Component*> m_joined;   // joined since the last Settle, any order
  std::size_t m_left = 0;             // entries whose component left
  std::uint64_t m_version = 0;
};

template <typename Visit>
void ComponentList::Pass(std::uint64_t limit, Visit visit) {
  Settle();
  std::uint64_t version = m_version;
  std::uint64_t next = 0;
  std::size_t i = 0;
  for (;;) {
    // Components that joined meanwhile are met in their place; the cursor is found again by
    // creation number whenever the entries moved.
    if (!m_joined.empty()) Settle();
    if (m_version != version) {
      version = m_version;
      i = FirstFrom(next);
    }
    if (i >= m_entries.size()) return;
    Component* c = m_entries[i];
    const std::uint64_t sequence = c->m_sequence;
    if (sequence >= limit) return;
    next = sequence + 1;
    ++i;
    if ((c->*m_slot).member) visit(*c);
  }
}

}  // namespace zv
