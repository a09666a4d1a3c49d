#pragma once

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

namespace zv {

/// Work that an SDK stand-in answers later: items with the time they fall due, taken out in the
/// order they were queued once that time has come.
template <typename T>
class DueQueue {
 public:
  void Push(T item, double due) { m_items.emplace_back(due, std::move(item)); }
  bool empty() const { return m_items.empty(); }
  std::size_t size() const { return m_items.size(); }

  /// Removes and returns every item due at `now`. They are moved out before the caller runs
  /// them, so an item's handler may queue more work.
  std::vector<T> TakeDue(double now) {
    const auto due = std::stable_partition(m_items.begin(), m_items.end(),
                                           [now](const auto& e) { return e.first > now; });
    std::vector<T> out;
    out.reserve(static_cast<std::size_t>(std::distance(due, m_items.end())));
    for (auto it = due; it != m_items.end(); ++it) out.push_back(std::move(it->second));
    m_items.erase(due, m_items.end());
    return out;
  }

 private:
  std::vector<std::pair<double, T>> m_items;
};

}  // namespace zv
