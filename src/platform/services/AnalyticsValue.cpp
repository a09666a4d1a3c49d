/*
 * Reads an analytics value by its stored type and renders it as text or JSON. The switches depend
 * on type(), which casts the variant's index, so the Type enumerators and the variant's
 * alternatives must stay in the same order.
 */
#include "platform/services/AnalyticsValue.h"

#include <fmt/format.h>

namespace zv {

const char* AnalyticsValue::typeName() const {
  switch (type()) {
    case Type::Int:
      return "int";
    case Type::Double:
      return "double";
    case Type::String:
      return "string";
  }
  return "string";
}

std::int64_t AnalyticsValue::asInt() const {
  const auto* v = std::get_if<std::int64_t>(&m_value);
  return v ? *v : 0;
}

double AnalyticsValue::asDouble() const {
  const auto* v = std::get_if<double>(&m_value);
  return v ? *v : 0.0;
}

const std::string& AnalyticsValue::asString() const {
  // Being static, the empty string outlives the call, so the returned reference stays valid on a
  // type mismatch.
  static const std::string kEmpty;
  const auto* v = std::get_if<std::string>(&m_value);
  return v ? *v : kEmpty;
}

std::string AnalyticsValue::ToString() const {
  switch (type()) {
    case Type::Int:
      return std::to_string(asInt());
    case Type::Double:
      return fmt::format("{}", asDouble());
    case Type::String:
      return asString();
  }
  return {};
}

nlohmann::json AnalyticsValue::ToJson(const std::string& name) const {
  nlohmann::json value;
  switch (type()) {
    case Type::Int:
      value = asInt();
      break;
    case Type::Double:
      // JSON has no NaN or infinity: such a value is written as null rather than breaking the line.
      value = asDouble();
      break;
    case Type::String:
      value = asString();
      break;
  }
  // Each inner pair starts with a string, so the JSON library builds an object from this list
  // rather than an array.
  return {{"name", name}, {"type", typeName()}, {"value", value}};
}

nlohmann::json AnalyticsParamsToJson(const AnalyticsParams& params) {
  // Starting from an explicit array makes an empty list come out as [] instead of null.
  nlohmann::json out = nlohmann::json::array();
  for (const auto& [name, value] : params) out.push_back(value.ToJson(name));
  return out;
}

std::string AnalyticsParamsToString(const AnalyticsParams& params) {
  std::string out = "[";
  for (std::size_t i = 0; i < params.size(); ++i) {
    if (i > 0) out += ", ";
    out += params[i].first + ": " + params[i].second.ToString();
  }
  return out + "]";
}

}  // namespace zv
