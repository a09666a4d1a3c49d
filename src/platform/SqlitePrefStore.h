#pragma once

// The SQLite back end of PrefStore: one database file holding the table
//   prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK (kind IN ('int','float','string')), value)
// with int values stored as INTEGER, float as REAL and string as TEXT.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include "platform/PrefStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace zv {

/// The durable preference store: reads come from a cache loaded at open, writes are staged and
/// committed in one transaction by Save().
class SqlitePrefStore final : public PrefStore {
 public:
  /// The file name the application uses inside its data directory.
  static constexpr const char* kFileName = "prefs.sqlite3";

  /// Opens (or creates, with its directory) the store at `path`. A file that is not a valid
  /// store is moved aside under a timestamped name and a fresh store is created in its place.
  /// When no usable file can be had, the store still works from memory and Save() fails.
  explicit SqlitePrefStore(std::filesystem::path path);
  ~SqlitePrefStore() override;

  SqlitePrefStore(const SqlitePrefStore&) = delete;
  SqlitePrefStore& operator=(const SqlitePrefStore&) = delete;

  int GetInt(const std::string& key, int def = 0) const override;
  float GetFloat(const std::string& key, float def = 0.0f) const override;
  std::string GetString(const std::string& key, const std::string& def = {}) const override;

  void SetInt(const std::string& key, int value) override;
  /// A NaN cannot be stored; such a write is refused (logged) and the key keeps its value.
  void SetFloat(const std::string& key, float value) override;
  void SetString(const std::string& key, const std::string& value) override;

  bool HasKey(const std::string& key) const override;
  void DeleteKey(const std::string& key) override;
  void DeleteAll() override;

  /// Commits every staged change in one transaction. On failure the changes stay staged (and
  /// readable) for the next Save(); the first failure of a run of failures is logged. Without a
  /// database file it returns false at once.
  bool Save() override;

  /// Whether the store has a database file behind it (false: memory only, Save() fails).
  bool IsOpen() const { return m_db != nullptr; }
  /// Where the last open moved a damaged file, if it did.
  const std::optional<std::filesystem::path>& MovedAsidePath() const { return m_movedAside; }
  const std::filesystem::path& Path() const { return m_path; }

  /// Every key with its kind and value, staged changes included, in key order:
  /// {"key": ["int"|"float"|"string", value]}. Floats are written so that they read back exactly.
  nlohmann::json Snapshot() const;
  /// Replaces every key with those of a Snapshot() and saves. False (nothing changed) when the
  /// snapshot is not of that shape.
  bool Restore(const nlohmann::json& snapshot);

 private:
  using Value = std::variant<int, float, std::string>;
  enum class OpenResult { kOk, kDamaged, kUnusable };

  OpenResult TryOpen(std::string& failure);
  OpenResult Validate(std::string& failure);
  OpenResult LoadRows(std::string& failure);
  bool PrepareStatements(std::string& failure);
  bool MoveAside(std::string& failure);
  void Close();
  void Stage(const std::string& key, std::optional<Value> value);
  bool Commit(std::string& failure);

  std::filesystem::path m_path;
  sqlite3* m_db = nullptr;
  sqlite3_stmt* m_begin = nullptr;
  sqlite3_stmt* m_commit = nullptr;
  sqlite3_stmt* m_rollback = nullptr;
  sqlite3_stmt* m_upsert = nullptr;
  sqlite3_stmt* m_deleteOne = nullptr;
  sqlite3_stmt* m_deleteAll = nullptr;

  std::map<std::string, Value> m_cache;
  /// Changes since the last successful save, applied after the clear when m_clearAll is set;
  /// an empty optional deletes the key.
  std::map<std::string, std::optional<Value>> m_staged;
  bool m_clearAll = false;
  bool m_lastSaveFailed = false;
  std::optional<std::filesystem::path> m_movedAside;
};

}  // namespace zv
