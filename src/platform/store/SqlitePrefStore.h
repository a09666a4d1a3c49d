#pragma once

// The SQLite back end of PrefStore: one database file holding the table of PrefsTable.h.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/store/PrefStore.h"
#include "platform/store/PrefsTable.h"

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;

namespace zv {

/// The durable preference store: reads come from a cache loaded at open, writes are staged and
/// committed in one transaction by Save().
class SqlitePrefStore final : public PrefStore {
 public:
  /// The file name the application uses inside its data directory.
  static constexpr const char* kFileName = "prefs.sqlite3";

  /// Opens (or creates, with its directory) the store at `path`. The file is private to the
  /// user (0600; a directory created here 0700). A file that SQLite cannot read as a store is
  /// moved aside under a timestamped name and a fresh store is created in its place; so is a FIFO,
  /// a socket or a device there, which is never opened. A directory there is left alone. A row of
  /// the wrong kind or out of range costs that row only: it reads as absent (its default), is
  /// logged once and removed from the file. When the file cannot be opened for writing (a
  /// read-only directory, a full disk), its rows are read without writing, the file is left
  /// untouched, and every later Save() tries to open it again.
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

  /// Whether the store has a writable database file behind it (false: memory only until a
  /// later save manages to open it).
  bool IsOpen() const { return m_db != nullptr; }
  /// Whether the latest open or commit failed, so changes are held in memory only.
  bool SaveFailing() const override { return m_lastSaveFailed; }
  SaveProblem saveProblem() const override {
    return m_lastSaveFailed ? m_problem : SaveProblem::kNone;
  }
  std::string keptAsideAt() const override { return m_movedAside ? m_movedAside->string() : ""; }
  /// Keys whose rows were unreadable at open and were dropped.
  const std::vector<std::string>& DroppedRows() const { return m_droppedRows; }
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
  using OpenResult = PrefsTable::Verdict;

  /// Creates the file's directory and the file itself, private; false (logged) when the
  /// directory cannot be made.
  bool PrepareFile();
  /// The file is open for writing and its rows are read: saving works from here on.
  void MarkOpen();
  /// After an open that failed for now (not for damage): reads the rows without writing.
  void ReadWithoutWriting(const std::string& failure);
  /// After an open that found the file damaged: moves it aside and starts a fresh store.
  void ReplaceDamaged(const std::string& failure);
  OpenResult TryOpen(std::string& failure);
  OpenResult LoadRows(std::string& failure);
  bool PrepareStatements(std::string& failure);
  void Close();
  void Stage(const std::string& key, std::optional<Value> value);
  /// Commits every staged change in one transaction. On failure the changes stay staged (and
  /// readable) for the next commit; the first failure of a run of failures is logged. Without a
  /// database file it first tries to open it again.
  bool Commit() override;
  bool CommitStaged(std::string& failure);
  /// Reads the rows of a file that cannot be opened for writing, without changing it.
  bool LoadReadOnly(std::string& failure);
  /// Opens the file for writing after an open that failed; the rows on disk fill in every key
  /// that this session has not written.
  bool Reopen(std::string& failure);
  /// Removes the rows that LoadRows found unreadable.
  void DropBadRows();
  /// Notes the result code (and the system error behind it) of the step that failed.
  void Remember(int rc);
  /// Names the cause of the failure just noted, for the player.
  void Diagnose();

  std::filesystem::path m_path;
  sqlite3* m_db = nullptr;
  sqlite3_stmt* m_begin = nullptr;
  sqlite3_stmt* m_commit = nullptr;
  sqlite3_stmt* m_rollback = nullptr;
  sqlite3_stmt* m_upsert = nullptr;
  sqlite3_stmt* m_deleteOne = nullptr;
  sqlite3_stmt* m_deleteAll = nullptr;

  std::map<std::string, Value> m_cache;
  /// Rows that LoadRows skipped, as their key values (any SQLite type), to delete after open.
  std::vector<sqlite3_value*> m_badKeys;
  std::vector<std::string> m_droppedRows;
  /// The rows were read at start (writable or not): the cache reflects the file.
  bool m_rowsLoaded = false;
  /// Changes since the last successful save, applied after the clear when m_clearAll is set;
  /// an empty optional deletes the key.
  std::map<std::string, std::optional<Value>> m_staged;
  bool m_clearAll = false;
  bool m_lastSaveFailed = false;
  /// A failure of the current run of failures has been logged.
  bool m_failureLogged = false;
  /// The file is damaged, could not be moved aside and must never be written over.
  bool m_damagedInPlace = false;
  int m_failedRc = 0;
  int m_failedErrno = 0;
  SaveProblem m_problem = SaveProblem::kOther;
  std::optional<std::filesystem::path> m_movedAside;
};

}  // namespace zv
