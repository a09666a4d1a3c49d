#pragma once

#include <any>
#include <map>
#include <set>
#include <string>

namespace zv {

/// Named values that live for the process only, of any type.
class TempValues {
 public:
  void Set(const std::string& name, std::any v);
  /// The stored value, or an empty std::any.
  std::any Get(const std::string& name) const;
  /// The stored int, or `default_int` when there is none or it is not an int (logged once a
  /// name).
  int GetInt(const std::string& name, int default_int) const;

 private:
  std::map<std::string, std::any> m_values;
  mutable std::set<std::string> m_reported;
};

}  // namespace zv
