/*
 * Keeps preferences in a map from key to an int, float or string, and tracks whether a write or
 * delete came after the last commit. Writes show up in reads at once; a commit only updates the
 * bookkeeping.
 */
#include "platform/store/MemoryPrefStore.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/store/PrefSnapshot.h"

namespace zv {
namespace {

template <typename T, typename Map>
T Read(const Map& values, const std::string& key, const T& def) {
  const auto it = values.find(key);
  if (it == values.end()) return def;
  // Null when the key holds another kind, so a mismatch gives the default just as an absent key
  // does.
  const T* value = std::get_if<T>(&it->second);
  return value != nullptr ? *value : def;
}

}  // namespace

int MemoryPrefStore::GetInt(const std::string& key, int def) const {
  return Read(m_values, key, def);
}

float MemoryPrefStore::GetFloat(const std::string& key, float def) const {
  // A whole number written where a float is kept reads as its value.
  if (const auto it = m_values.find(key); it != m_values.end()) {
    // The conversion goes one way: a stored int 3 reads as 3.0f, but GetInt on a stored float
    // gives its default.
    if (const int* whole = std::get_if<int>(&it->second)) return static_cast<float>(*whole);
  }
  return Read(m_values, key, def);
}

std::string MemoryPrefStore::GetString(const std::string& key, const std::string& def) const {
  return Read(m_values, key, def);
}

void MemoryPrefStore::SetInt(const std::string& key, int value) {
  // Replaces the kind along with the value, so a key that held a string reads as an int from here
  // on.
  m_values.insert_or_assign(key, value);
  m_unsaved = true;
}

void MemoryPrefStore::SetFloat(const std::string& key, float value) {
  if (std::isnan(value)) {
    Log::Warn("Preference store: refusing to store NaN under '{}'; the key keeps its value", key);
    // Leaves before the unsaved flag is set, since nothing changed.
    return;
  }
  m_values.insert_or_assign(key, value);
  m_unsaved = true;
}

void MemoryPrefStore::SetString(const std::string& key, const std::string& value) {
  m_values.insert_or_assign(key, value);
  m_unsaved = true;
}

bool MemoryPrefStore::HasKey(const std::string& key) const { return m_values.contains(key); }

void MemoryPrefStore::DeleteKey(const std::string& key) {
  m_values.erase(key);
  // Set even when the key was absent.
  m_unsaved = true;
}

void MemoryPrefStore::DeleteAll() {
  m_values.clear();
  m_unsaved = true;
}

nlohmann::json MemoryPrefStore::Snapshot() const { return PrefSnapshot(m_values); }

bool MemoryPrefStore::Commit() {
  ++m_saveCount;
  m_unsaved = false;
  return true;
}

}  // namespace zv
