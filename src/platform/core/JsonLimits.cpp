/*
 * Keeps deeply nested JSON away from the recursive parser. ParseBoundedJson measures the raw text
 * with JsonTextDepth and parses only what is within the limit; each failure gives a discarded
 * value and a reason. JsonDepth measures an already parsed value.
 */
#include "platform/core/JsonLimits.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace zv {

// Brackets are counted without matching their kinds: {"a":[1,"]"]} gives 2, the quoted bracket
// being skipped.
std::size_t JsonTextDepth(std::string_view text) {
  std::size_t depth = 0;
  std::size_t deepest = 0;
  bool inString = false;
  bool escaped = false;
  for (const char c : text) {
    if (inString) {
      // The character after a backslash is passed over, so an escaped quote does not end the
      // string.
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // The depth > 0 test below keeps a stray closing bracket from wrapping the unsigned counter.
      deepest = std::max(deepest, ++depth);
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return deepest;
}

std::size_t JsonDepth(const nlohmann::json& value) {
  std::size_t deepest = 0;
  // Each entry pairs a node with the number of containers around it. For [[1]] the depths are 0, 1
  // and 2; the scalar is skipped and the result is 2.
  std::vector<std::pair<const nlohmann::json*, std::size_t>> pending{{&value, 0}};
  while (!pending.empty()) {
    const auto [node, depth] = pending.back();
    pending.pop_back();
    if (!node->is_structured()) continue;
    deepest = std::max(deepest, depth + 1);
    for (const auto& child : *node) pending.emplace_back(&child, depth + 1);
  }
  return deepest;
}

// On success `error` is left as it was, so callers should test the returned value for being
// discarded.
nlohmann::json ParseBoundedJson(std::string_view text, std::string& error) {
  if (const std::size_t depth = JsonTextDepth(text); depth > kMaxJsonDepth) {
    error = "it nests " + std::to_string(depth) + " levels deep, more than " +
            std::to_string(kMaxJsonDepth);
    return nlohmann::json(nlohmann::json::value_t::discarded);
  }
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    error = "it is not valid JSON (at byte " + std::to_string(e.byte) + ")";
  } catch (const nlohmann::json::exception& e) {
    // A number beyond any double, and the like.
    error = std::string("it cannot be read: ") + e.what();
  }
  return nlohmann::json(nlohmann::json::value_t::discarded);
}

}  // namespace zv
