#pragma once

#include <string>

namespace zv {

/// The key-value preference store: integer, float and string values by key.
/// Reads of an absent key, or of a key stored with another kind, give the default.
/// Writes are staged until Save(), which commits them durably before it returns.
class PrefStore {
 public:
  virtual ~PrefStore() = default;

  virtual int GetInt(const std::string& key, int def = 0) const = 0;
  virtual float GetFloat(const std::string& key, float def = 0.0f) const = 0;
  virtual std::string GetString(const std::string& key, const std::string& def = {}) const = 0;

  virtual void SetInt(const std::string& key, int value) = 0;
  virtual void SetFloat(const std::string& key, float value) = 0;
  virtual void SetString(const std::string& key, const std::string& value) = 0;

  virtual bool HasKey(const std::string& key) const = 0;
  virtual void DeleteKey(const std::string& key) = 0;
  virtual void DeleteAll() = 0;

  /// Commits every write since the last save. Returns false (and logs) when the commit failed.
  virtual bool Save() = 0;
};

}  // namespace zv
