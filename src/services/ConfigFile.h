#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace zv {

/// The designers' configuration file, assets/config.json, read by the sections that need it.
namespace ConfigFile {

/// A file larger than this is refused rather than read into memory.
inline constexpr std::uintmax_t kMaxFileBytes = 1u << 20;

/// assets/config.json.
std::string DefaultPath();

/// The file's top-level JSON object, or nothing with one warning that ends with `fallback` (what
/// the caller does instead). A malformed file is reported by byte position only: the parser's
/// message quotes the text, and the file holds secret keys.
std::optional<nlohmann::json> ReadObject(const std::string& path, const char* fallback);

}  // namespace ConfigFile
}  // namespace zv
