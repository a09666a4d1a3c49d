/*
 * Holds values of any type in a map by name; Set overwrites, and the getters tell a missing name
 * from a stored one without adding an entry.
 */
#include "progress/TempValues.h"

#include <utility>

#include "platform/core/Log.h"

namespace zv {

void TempValues::Set(const std::string& name, std::any v) { m_values[name] = std::move(v); }

std::any TempValues::Get(const std::string& name) const {
  const auto it = m_values.find(name);
  return it == m_values.end() ? std::any{} : it->second;
}

int TempValues::GetInt(const std::string& name, int default_int) const {
  const auto it = m_values.find(name);
  if (it == m_values.end() || !it->second.has_value()) return default_int;
  // The pointer form yields null on a type mismatch instead of throwing. The type must be exactly
  // int: a stored long or float is not converted.
  if (const int* value = std::any_cast<int>(&it->second)) return *value;
  if (m_reported.insert(name).second) {
    Log::Warn("Stats: temporary value '{}' is not an int; using the default", name);
  }
  return default_int;
}

}  // namespace zv
