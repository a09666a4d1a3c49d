#pragma once

// The snapshot of a preference store's values: the one form both back ends give, which replays
// record and compare.

#include <map>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

namespace zv {

/// Every key with its kind and value, in key order: {"key": ["int"|"float"|"string", value]}.
inline nlohmann::json PrefSnapshot(
    const std::map<std::string, std::variant<int, float, std::string>>& values) {
  nlohmann::json out = nlohmann::json::object();
  for (const auto& [key, value] : values) {
    if (const int* i = std::get_if<int>(&value)) {
      out[key] = nlohmann::json::array({"int", *i});
    } else if (const float* f = std::get_if<float>(&value)) {
      // A float widens to a double exactly, and the JSON text of a double reads back exactly.
      out[key] = nlohmann::json::array({"float", static_cast<double>(*f)});
    } else {
      out[key] = nlohmann::json::array({"string", std::get<std::string>(value)});
    }
  }
  return out;
}

}  // namespace zv
