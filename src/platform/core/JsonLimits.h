#pragma once

#include <cstddef>
#include <string_view>

#include <nlohmann/json.hpp>

namespace zv {

/// Bounds on JSON that comes from outside (settings files, driver lines): deeper nesting than
/// this is refused before it is parsed, since parsing, comparing and printing it recurse.
inline constexpr std::size_t kMaxJsonDepth = 64;

/// The deepest nesting of arrays and objects in JSON text, strings skipped; malformed text is
/// measured as far as it goes.
std::size_t JsonTextDepth(std::string_view text);

/// The deepest nesting of arrays and objects in a parsed value (0 for a scalar), without
/// recursion.
std::size_t JsonDepth(const nlohmann::json& value);

/// Parses `text` when it nests no deeper than kMaxJsonDepth; otherwise, or when it is not JSON,
/// returns a discarded value and says why in `error`.
nlohmann::json ParseBoundedJson(std::string_view text, std::string& error);

}  // namespace zv
