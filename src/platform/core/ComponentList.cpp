#include "platform/core/ComponentList.h"

#include <algorithm>

namespace zv {

bool ComponentList::Earlier(const Component* a, const Component* b) {
  return a->m_sequence < b->m_sequence;
}

void ComponentList::Insert(Component& c) {
  ListSlot& slot = c.*m_slot;
  if (slot.member) return;
  slot.member = true;
  if (slot.present) {
    --m_left;  // it left and came back before the list settled: its entry stands again
    return;
  }
  slot.present = true;
  m_joined.push_back(&c);
}

void ComponentList::Erase(Component& c) {
  ListSlot& slot = c.*m_slot;
  if (!slot.member) return;
  slot.member = false;
  ++m_left;
}

bool ComponentList::Contains(const Component& c) const { return (c.*m_slot).member; }

void ComponentList::Settle() {
  if (m_joined.empty() && m_left == 0) return;
  const auto gone = [this](Component* c) {
    ListSlot& slot = c->*m_slot;
    if (slot.member) return false;
    slot.present = false;
    return true;
  };
  // A component that joined and left again is both in m_joined and counted in m_left.
  std::erase_if(m_joined, gone);
  std::erase_if(m_entries, gone);
  m_left = 0;
  std::sort(m_joined.begin(), m_joined.end(), Earlier);
  const auto middle = static_cast<std::ptrdiff_t>(m_entries.size());
  m_entries.insert(m_entries.end(), m_joined.begin(), m_joined.end());
  // Joiners are mostly the newest components: the merge is then only the append.
  if (middle > 0 && !m_joined.empty() &&
      Earlier(m_joined.front(), m_entries[static_cast<std::size_t>(middle - 1)])) {
    std::inplace_merge(m_entries.begin(), m_entries.begin() + middle, m_entries.end(), Earlier);
  }
  m_joined.clear();
  ++m_version;
}

std::size_t ComponentList::FirstFrom(std::uint64_t sequence) const {
  const auto at =
      std::lower_bound(m_entries.begin(), m_entries.end(), sequence,
                       [](const Component* c, std::uint64_t s) { return c->m_sequence < s; });
  return static_cast<std::size_t>(at - m_entries.begin());
}

}  // namespace zv
