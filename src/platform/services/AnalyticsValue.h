#pragma once

#include <cstdint>
#include <iterator>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace zv {

/// One parameter value of an analytics event: an integer, a floating-point number or a text,
/// keeping which of the three it is, so the SDKs record the type the game gave.
class AnalyticsValue {
 public:
  enum class Type { Int, Double, String };

  AnalyticsValue() : m_value(std::int64_t{0}) {}
  /// Any integer type except bool (a flag is sent as 0 or 1 by the caller, never by accident).
  template <typename T>
  requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) AnalyticsValue(T value)
      : m_value(static_cast<std::int64_t>(value)) {}
  AnalyticsValue(double value) : m_value(value) {}
  AnalyticsValue(std::string value) : m_value(std::move(value)) {}
  AnalyticsValue(const char* value) : m_value(std::string(value ? value : "")) {}
  AnalyticsValue(bool) = delete;

  Type type() const { return static_cast<Type>(m_value.index()); }
  /// "int", "double" or "string", as written to the event files.
  const char* typeName() const;

  /// The value of its own type; the others read as 0 or empty.
  std::int64_t asInt() const;
  double asDouble() const;
  const std::string& asString() const;

  /// The value's text form: integers in decimal, doubles in their shortest exact form
  /// ("0.5", "1e-05"), texts as they are.
  std::string ToString() const;
  /// {"name": name, "type": typeName, "value": value}
  nlohmann::json ToJson(const std::string& name) const;

  friend bool operator==(const AnalyticsValue&, const AnalyticsValue&) = default;

 private:
  std::variant<std::int64_t, double, std::string> m_value;
};

/// The parameters of one event, by name, in the order the caller gave them.
using AnalyticsParams = std::vector<std::pair<std::string, AnalyticsValue>>;

/// Builds a parameter list from alternating names and values: ("level", 3, "type", "bike").
template <typename Name, typename Value, typename... Rest>
requires(sizeof...(Rest) % 2 == 0) AnalyticsParams
    MakeAnalyticsParams(Name&& name, Value&& value, Rest&&... rest) {
  AnalyticsParams params;
  params.reserve(1 + sizeof...(Rest) / 2);
  params.emplace_back(std::string(std::forward<Name>(name)),
                      AnalyticsValue(std::forward<Value>(value)));
  if constexpr (sizeof...(Rest) > 0) {
    AnalyticsParams more = MakeAnalyticsParams(std::forward<Rest>(rest)...);
    params.insert(params.end(), std::make_move_iterator(more.begin()),
                  std::make_move_iterator(more.end()));
  }
  return params;
}

/// The parameter list as written to the event files: [{"name", "type", "value"}...].
nlohmann::json AnalyticsParamsToJson(const AnalyticsParams& params);
/// The parameter list's text: "[name: value, name: value]".
std::string AnalyticsParamsToString(const AnalyticsParams& params);

}  // namespace zv
