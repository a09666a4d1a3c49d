#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace zv {

class Object;
class Scene;

/// The translations of the interface's labels, read from assets/localization.json: one JSON
/// object mapping a label key to the label's "CODE:text" entries. A key is either the path of the
/// label's object from the scene root ("WndSettings/Panel/Title") or the label's authored English
/// text ("Settings"); a path key wins over a text key. Attaching hands each label its entries
/// through a SimpleLocalization on the label's object.
class LocalizationContent {
 public:
  static constexpr const char* kFileName = "localization.json";
  /// A file larger than this is refused rather than read into memory.
  static constexpr std::size_t kMaxFileBytes = 1u << 20;

  /// assets/localization.json.
  static std::string DefaultPath();
  /// Reads `path`. A missing or malformed file logs one line and gives no translations.
  static LocalizationContent Load(const std::string& path);
  /// Reads JSON text; `source` names it in the log line.
  static LocalizationContent Parse(const std::string& json, const std::string& source);

  bool empty() const { return m_labels.empty(); }
  std::size_t size() const { return m_labels.size(); }
  /// Every key with its entries.
  const std::map<std::string, std::vector<std::string>>& labels() const { return m_labels; }
  /// The entries of one key, or null.
  const std::vector<std::string>* Find(const std::string& key) const;
  /// The entries for the label on `label`: by its path, else by its authored text; or null.
  const std::vector<std::string>* EntriesFor(const Object& label) const;

  /// Gives every text label under `root` (itself included, inactive ones too) that has entries
  /// a SimpleLocalization holding them; a label that already has one keeps it. The labels are
  /// translated before their first frame. Returns how many were given one.
  int Attach(Object& root) const;
  /// The same for every label of the scene.
  int Attach(Scene& scene) const;

 private:
  bool AttachTo(Object& label) const;

  std::map<std::string, std::vector<std::string>> m_labels;
};

}  // namespace zv
