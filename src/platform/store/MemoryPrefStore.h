#pragma once

// The in-memory back end of PrefStore, for tests and tools: nothing reaches a disk.

#include <map>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include "platform/store/PrefStore.h"

namespace zv {

/// A preference store held in memory with the same kind-checked reads as the durable one.
class MemoryPrefStore final : public PrefStore {
 public:
  int GetInt(const std::string& key, int def = 0) const override;
  float GetFloat(const std::string& key, float def = 0.0f) const override;
  std::string GetString(const std::string& key, const std::string& def = {}) const override;

  void SetInt(const std::string& key, int value) override;
  /// A NaN is refused (logged) and the key keeps its value, as in the durable store.
  void SetFloat(const std::string& key, float value) override;
  void SetString(const std::string& key, const std::string& value) override;

  bool HasKey(const std::string& key) const override;
  void DeleteKey(const std::string& key) override;
  void DeleteAll() override;

  /// Every key with its kind and value in key order, in the shape of SqlitePrefStore::Snapshot:
  /// {"key": ["int"|"float"|"string", value]}.
  nlohmann::json Snapshot() const;

  /// How many commits happened (a batch commits once).
  int SaveCount() const { return m_saveCount; }
  /// Whether a write or delete happened since the last Save().
  bool HasUnsavedChanges() const { return m_unsaved; }

 protected:
  /// Always succeeds; counts the commit and marks every write so far as saved.
  bool Commit() override;

 private:
  std::map<std::string, std::variant<int, float, std::string>> m_values;
  int m_saveCount = 0;
  bool m_unsaved = false;
};

}  // namespace zv
