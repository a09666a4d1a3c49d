#pragma once

#include <optional>
#include <string>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

namespace zv {

/// The JSON object of a designers' file, or empty after logging one line that names `what` and
/// says that its built-in values are used. A file over 1 MB is refused unread.
std::optional<nlohmann::json> ReadDesignerFile(const std::string& path, const char* what);

/// One object of a designers' file, read value by value over the built-in values: a key that is
/// absent keeps its value; a faulty one logs one line naming the file, the section and the key,
/// and keeps it too. A section that is absent reads as empty; one that is not an object logs one
/// line and reads as empty.
class TuningSection {
 public:
  /// `what` names the file in log lines ("Level"); `name` is the section's key in `root`.
  TuningSection(const nlohmann::json& root, std::string path, const char* what, const char* name);

  /// A number within [lowest, highest].
  void Read(const char* key, float& value, double lowest, double highest) const;
  /// A whole number within [lowest, highest].
  void Read(const char* key, int& value, double lowest, double highest) const;
  /// Three numbers, each within [lowest, highest].
  void Read(const char* key, glm::vec3& value, double lowest, double highest) const;

 private:
  /// The value under `key`, or null when the section has none.
  const nlohmann::json* Find(const char* key) const;
  void Refuse(const char* key, const char* fault) const;

  const nlohmann::json* m_section = nullptr;
  std::string m_path;
  const char* m_what;
  const char* m_name;
};

/// Reads every row of a declaration list (see progress/Tunable.h) from `section` into the
/// struct `target`: `ZV_READ_TUNABLES(ZV_LEVEL_TUNING, section, tuning);`.
#define ZV_READ_TUNABLE_ROW(type, name, value, lowest, highest) \
  zvTuningSection.Read(#name, zvTuningTarget.name, lowest, highest);
#define ZV_READ_TUNABLES(LIST, section, target)             \
  do {                                                      \
    const ::zv::TuningSection& zvTuningSection = (section); \
    auto& zvTuningTarget = (target);                        \
    LIST(ZV_READ_TUNABLE_ROW)                               \
  } while (false)

}  // namespace zv
