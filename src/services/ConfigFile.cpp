/*
 * Reads a JSON file in guarded steps: size, content, syntax, then top-level type. The first step
 * that fails logs one warning and returns nothing, so callers need only test the optional.
 */
#include "services/ConfigFile.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/core/Log.h"

namespace zv::ConfigFile {

std::string DefaultPath() { return std::string(ZORVANE_ASSETS_DIR) + "/config.json"; }

std::optional<nlohmann::json> ReadObject(const std::string& path, const char* fallback) {
  std::error_code ec;
  // The error_code overload reports a missing file through ec instead of throwing.
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) {
    Log::Warn("Config {}: cannot read it ({}); {}", path, ec.message(), fallback);
    return std::nullopt;
  }
  if (size > kMaxFileBytes) {
    Log::Warn("Config {}: {} bytes is too large; {}", path, size, fallback);
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file that failed to open has its fail bit set without end-of-file, so it is caught here.
  if (!in.good() && !in.eof()) {
    Log::Warn("Config {}: cannot read it; {}", path, fallback);
    return std::nullopt;
  }
  nlohmann::json root;
  try {
    root = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    Log::Warn("Config {}: malformed JSON at byte {}; {}", path, e.byte, fallback);
    return std::nullopt;
  } catch (const nlohmann::json::exception& e) {
    // A number beyond any double, and the like.
    Log::Warn("Config {}: {}; {}", path, e.what(), fallback);
    return std::nullopt;
  }
  // Valid JSON such as [] or 3 parses but has no sections to look up.
  if (!root.is_object()) {
    Log::Warn("Config {}: not a JSON object; {}", path, fallback);
    return std::nullopt;
  }
  return root;
}

}  // namespace zv::ConfigFile
