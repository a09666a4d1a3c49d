/*
 * Loads a designers' JSON file and lays its values over defaults the caller already holds.
 * ReadDesignerFile yields the root object or nothing; a TuningSection then points at one object
 * inside that root, and its Read overloads check type and range before they write. The section
 * keeps a pointer, not a copy, so the root must outlive it and stay unmodified.
 */
#include "content/DesignerFile.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

#include "platform/core/Log.h"

namespace zv {
namespace {

/// A designers' file larger than this is refused rather than read into memory.
constexpr std::uintmax_t kMaxFileBytes = 1u << 20;

// Compares as double before any narrowing, so an integer too big for int is judged at its full
// size. The caller must have checked that v is a number, since get<double> throws on a string.
bool InRange(const nlohmann::json& v, double lowest, double highest) {
  const double d = v.get<double>();
  return d >= lowest && d <= highest;
}

}  // namespace

std::optional<nlohmann::json> ReadDesignerFile(const std::string& path, const char* what) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) {
    Log::Warn("{} {}: cannot read it ({}); using the built-in values", what, path, ec.message());
    return std::nullopt;
  }
  if (size > kMaxFileBytes) {
    Log::Warn("{} {}: {} bytes is too large; using the built-in values", what, path, size);
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // With exceptions turned off, malformed or empty text gives a discarded value, which the next
  // test catches.
  nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    Log::Warn("{} {}: not a JSON object; using the built-in values", what, path);
    return std::nullopt;
  }
  return root;
}

TuningSection::TuningSection(const nlohmann::json& root, std::string path, const char* what,
                             const char* name)
    : m_path(std::move(path)), m_what(what), m_name(name) {
  const auto it = root.find(name);
  // m_section stays null here, which makes each later Read a no-op.
  if (it == root.end()) return;
  if (!it->is_object()) {
    Log::Warn("{} {}: \"{}\" is not an object; using its built-in values", what, m_path, name);
    return;
  }
  m_section = &*it;
}

const nlohmann::json* TuningSection::Find(const char* key) const {
  if (!m_section) return nullptr;
  const auto it = m_section->find(key);
  return it == m_section->end() ? nullptr : &*it;
}

void TuningSection::Refuse(const char* key, const char* fault) const {
  Log::Warn("{} {}: \"{}.{}\" {}; using its built-in value", m_what, m_path, m_name, key, fault);
}

void TuningSection::Read(const char* key, float& value, double lowest, double highest) const {
  const nlohmann::json* v = Find(key);
  if (!v) return;
  if (!v->is_number()) return Refuse(key, "is not a number");
  if (!InRange(*v, lowest, highest)) return Refuse(key, "is out of range");
  value = v->get<float>();
}

void TuningSection::Read(const char* key, int& value, double lowest, double highest) const {
  const nlohmann::json* v = Find(key);
  if (!v) return;
  if (!v->is_number()) return Refuse(key, "is not a number");
  // 3 passes, but 3.0 is parsed as floating point and is refused although its value is whole.
  if (!v->is_number_integer()) return Refuse(key, "is not a whole number");
  if (!InRange(*v, lowest, highest)) return Refuse(key, "is out of range");
  value = v->get<int>();
}

void TuningSection::Read(const char* key, glm::vec3& value, double lowest, double highest) const {
  const nlohmann::json* v = Find(key);
  if (!v) return;
  if (!v->is_array() || v->size() != 3) return Refuse(key, "is not three numbers");
  for (const nlohmann::json& axis : *v) {
    if (!axis.is_number()) return Refuse(key, "is not three numbers");
    if (!InRange(axis, lowest, highest)) return Refuse(key, "is out of range");
  }
  // Assigned only after all three axes pass: [1, 2, "x"] changes none of them.
  value = {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>()};
}

}  // namespace zv
