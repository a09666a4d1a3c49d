/*
 * Preferences live in an in-memory map that is filled from a SQLite table at open; getters read
 * that map and never touch the file. Setters pass through Stage, which changes m_cache at once and
 * notes the same change in m_staged, and Commit later writes the staged changes in one
 * transaction. A null m_db means there is no writable connection, and it makes Commit go through
 * Reopen first. When the open fails, the verdict decides the fallback: an unusable file is read
 * without writing, a damaged one is moved aside and replaced.
 */
#include "platform/store/SqlitePrefStore.h"

#include <sqlite3.h>

#include <climits>
#include <cmath>
#include <system_error>
#include <utility>

#include "platform/core/Log.h"
#include "platform/store/PrefSnapshot.h"
#include "platform/store/PrefsTable.h"
#include "platform/store/SqliteStatement.h"
#include "platform/store/StoreFiles.h"
#include "platform/store/WebStorage.h"

namespace zv {
namespace {

using sqlite::ColumnText;
using sqlite::ErrorText;
using sqlite::IsDamage;
using sqlite::StepOnce;
using sqlite::StorageName;

/// How long an open or a save waits for another connection's lock before it fails.
constexpr int kBusyTimeoutMs = 2000;
/// Keys quoted in log lines are cut to this many bytes.
constexpr std::size_t kLogKeyBytes = 64;

// The limit counts bytes: a key of 64 bytes is quoted whole, one of 65 becomes its first 64 bytes
// plus three dots. The cut can fall inside a multi-byte UTF-8 character, so the result is for log
// lines and not for lookups.
std::string LogKey(const std::string& key) {
  return key.size() <= kLogKeyBytes ? key : key.substr(0, kLogKeyBytes) + "...";
}

}  // namespace

SqlitePrefStore::SqlitePrefStore(std::filesystem::path path) : m_path(std::move(path)) {
  // Until a file is open for writing, every save has failed; the open logs why.
  m_lastSaveFailed = true;
  // Set in advance so that a first failing Commit does not log a second error for a cause the open
  // has already reported. MarkOpen and a successful Commit clear it.
  m_failureLogged = true;
  // Without its directory there is nothing to open: m_db stays null, the cache stays empty, and a
  // later Commit tries again through Reopen.
  if (!PrepareFile()) return;
  // A FIFO, a socket or a device holds no save and is never opened (a FIFO would block): it is
  // moved aside like a damaged file. A directory is left alone, and the game plays in memory.
  std::error_code ec;
  if (StoreFiles::NotAFile(m_path) && !std::filesystem::is_directory(m_path, ec)) {
    ReplaceDamaged("it is not a regular file");
    // Harmless when the fresh store did open, since saveProblem() hides m_problem while
    // m_lastSaveFailed is false.
    Diagnose();
    return;
  }
  std::string failure;
  const OpenResult result = TryOpen(failure);
  if (result == OpenResult::kOk) {
    MarkOpen();
    // Needs the statements TryOpen prepared, because the deletions run between m_begin and
    // m_commit.
    DropBadRows();
    return;
  }
  // A failed TryOpen can leave a connection open and part of the rows cached. Both must go before
  // the fallbacks, which open into the same m_db and fill the same cache.
  Close();
  m_cache.clear();
  // An unusable file may still hold good progress, for instance behind a lock, so it stays where
  // it is. Moving it aside here would cost the player that progress.
  if (result == OpenResult::kUnusable) {
    ReadWithoutWriting(failure);
  } else {
    ReplaceDamaged(failure);
  }
  Diagnose();
}

// Must run while the failed connection is still open, because the system error is read from it;
// after Close it would be noted as 0. The code is kept apart since later calls on the connection
// replace its last error.
void SqlitePrefStore::Remember(int rc) {
  m_failedRc = rc;
  m_failedErrno = m_db != nullptr ? sqlite3_system_errno(m_db) : 0;
}

// Combines the last noted codes with the state of the file system at this moment, so call it after
// Remember and after the file has been moved, if it is.
void SqlitePrefStore::Diagnose() {
  m_problem = StoreFiles::Diagnose(m_path, m_failedRc, m_failedErrno);
}

bool SqlitePrefStore::PrepareFile() {
  if (m_path.has_parent_path()) {
    const std::filesystem::path dir = m_path.parent_path();
    if (const std::error_code ec = StoreFiles::CreatePrivateDirectory(dir)) {
      Log::Error("Preference store: cannot create directory {}: {}; preferences will not be saved",
                 dir.string(), ec.message());
      return false;
    }
  }
  // Made before SQLite opens it, so the file is private from its first byte instead of having the
  // mode SQLite would give it. A failure here is not reported; it shows when TryOpen opens the
  // path.
  StoreFiles::CreatePrivateFile(m_path);
  return true;
}

// Called once TryOpen has succeeded. By then the log files may exist beside the database, so
// MakePrivate can cover them too.
void SqlitePrefStore::MarkOpen() {
  m_rowsLoaded = true;
  m_lastSaveFailed = false;
  m_failureLogged = false;
  StoreFiles::MakePrivate(m_path);
}

// m_lastSaveFailed stays true on both branches. When the rows cannot be read either, m_rowsLoaded
// stays false, and Reopen uses that to let saved progress win over this session's changes.
void SqlitePrefStore::ReadWithoutWriting(const std::string& failure) {
  std::string readFailure;
  if (LoadReadOnly(readFailure)) {
    m_rowsLoaded = true;
    Log::Error(
        "Preference store {}: {}; its progress is read but the file is left as it is, and "
        "saving is tried again at every save",
        m_path.string(), failure);
  } else {
    Log::Error(
        "Preference store {}: {} ({}); the file is left as it is and saving is tried again at "
        "every save",
        m_path.string(), failure, readFailure);
  }
}

void SqlitePrefStore::ReplaceDamaged(const std::string& failure) {
  std::string moveFailure;
  if (!StoreFiles::MoveAside(m_path, m_movedAside, moveFailure)) {
    Log::Error(
        "Preference store {} is damaged ({}) and could not be moved aside ({}); the file is "
        "left as it is and preferences will not be saved",
        m_path.string(), failure, moveFailure);
    // Nothing in it can be read: a later save must not write over it.
    m_damagedInPlace = true;
    return;
  }
  Log::Error("Preference store {} is damaged ({}); moved it aside to {} and started a fresh store",
             m_path.string(), failure, m_movedAside->string());

  std::string freshFailure;
  // The old path is free now, so TryOpen's create flag makes a new file there.
  if (TryOpen(freshFailure) != OpenResult::kOk) {
    Close();
    m_cache.clear();
    Log::Error(
        "Preference store {}: cannot create a fresh store: {}; saving is tried again at every "
        "save",
        m_path.string(), freshFailure);
    // m_damagedInPlace is still false, so later saves may go through Reopen and create the file
    // then.
    return;
  }
  MarkOpen();
}

SqlitePrefStore::~SqlitePrefStore() {
  if (!m_staged.empty() || m_clearAll) {
    Log::Warn("Preference store {}: closing with unsaved changes; they are dropped",
              m_path.string());
  }
  Close();
  // These are copies from sqlite3_value_dup, owned by this object and independent of the
  // connection, so they can be freed after Close.
  for (sqlite3_value* key : m_badKeys) sqlite3_value_free(key);
}

// Fills m_cache but leaves m_db null on success as well as on failure; that null is what sends the
// next Commit to Reopen. On failure the text comes from the last attempt made.
bool SqlitePrefStore::LoadReadOnly(std::string& failure) {
  if (!StoreFiles::Exists(m_path)) {
    failure = "there is no file to read";
    return false;
  }
  // A FIFO opened for reading would wait for a writer for ever.
  if (StoreFiles::AnyNotAFile(m_path)) {
    failure = "it or a file beside it is not a regular file";
    return false;
  }
  // Read-only first (it sees a write-ahead log left by a killed process); a directory that does
  // not even let SQLite share the log is read as an immutable file.
  const std::string uri = "file:" + m_path.string();
  for (const std::string& name : {uri + "?mode=ro", uri + "?immutable=1"}) {
    const int rc = sqlite3_open_v2(
        name.c_str(), &m_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK) {
      sqlite3_extended_result_codes(m_db, 1);
      if (PrefsTable::Check(m_db, failure) == OpenResult::kOk &&
          LoadRows(failure) == OpenResult::kOk) {
        Close();
        // Rows found bad are dropped at the first open for writing.
        return true;
      }
    } else {
      failure = "cannot open read-only: " + ErrorText(m_db, rc);
    }
    // A failed sqlite3_open_v2 usually still hands back a connection that has to be closed. Rows
    // and bad keys of this attempt go too, or the second attempt would add its own to them.
    Close();
    m_cache.clear();
    for (sqlite3_value* key : m_badKeys) sqlite3_value_free(key);
    m_badKeys.clear();
    m_droppedRows.clear();
  }
  return false;
}

// Rereads the file and lays this session's changes over it. If the start read coins 10 and level
// 3, the session set coins to 15 and the file now says level 4, the cache ends with coins 15 and
// level 4. m_staged survives for the commit that follows.
bool SqlitePrefStore::Reopen(std::string& failure) {
  if (m_damagedInPlace) {
    failure = "the file is damaged and could not be moved aside";
    return false;
  }
  // LoadRows fills m_cache in place, so the session's values are parked here and put back if the
  // open fails. The clear gives the moved-from map a defined, empty state.
  std::map<std::string, Value> session = std::move(m_cache);
  m_cache.clear();
  for (sqlite3_value* key : m_badKeys) sqlite3_value_free(key);
  m_badKeys.clear();
  m_droppedRows.clear();
  if (TryOpen(failure) != OpenResult::kOk) {
    Close();
    m_cache = std::move(session);
    return false;
  }
  // m_cache holds the file's rows at this point, not the session's. An empty file has no progress
  // to protect, so the staged changes are kept.
  if (!m_rowsLoaded && !m_cache.empty()) {
    // Nothing could be read at start, so this session's values were built on nothing: the
    // saved progress wins over them.
    Log::Error(
        "Preference store {}: the file can be read again; its saved progress replaces this "
        "session's unsaved changes",
        m_path.string());
    m_staged.clear();
    m_clearAll = false;
  }
  // The file holds what was read at start: this session's changes go over it.
  if (m_clearAll) m_cache.clear();
  // Runs after the clear, matching the order in which CommitStaged applies the two. The staged
  // entries are copied, not moved, because Commit still has to write them.
  for (const auto& [key, value] : m_staged) {
    if (value) {
      m_cache.insert_or_assign(key, *value);
    } else {
      m_cache.erase(key);
    }
  }
  m_rowsLoaded = true;
  StoreFiles::MakePrivate(m_path);
  DropBadRows();
  return true;
}

// Best effort: a failure is logged and the open still counts as good. The keys are freed either
// way, while m_droppedRows keeps their names.
void SqlitePrefStore::DropBadRows() {
  if (m_badKeys.empty() || m_db == nullptr) return;
  sqlite3_stmt* drop = nullptr;
  // IS instead of = lets a NULL key match its row; with = the comparison would yield NULL and
  // delete nothing.
  int rc = sqlite3_prepare_v2(m_db, "DELETE FROM prefs WHERE key IS ?1", -1, &drop, nullptr);
  if (rc == SQLITE_OK) rc = StepOnce(m_begin);
  // SQLITE_DONE is the result of a successful BEGIN. If preparing or beginning failed, rc holds
  // that error and the deletions are skipped.
  if (rc == SQLITE_OK || rc == SQLITE_DONE) {
    for (sqlite3_value* key : m_badKeys) {
      sqlite3_bind_value(drop, 1, key);
      rc = StepOnce(drop);
      if (rc != SQLITE_DONE) break;
    }
    if (rc == SQLITE_DONE) rc = StepOnce(m_commit);
    // Some errors make SQLite roll back by itself; autocommit is 0 only while the transaction is
    // still open and needs the ROLLBACK.
    if (rc != SQLITE_DONE && sqlite3_get_autocommit(m_db) == 0) StepOnce(m_rollback);
  }
  sqlite3_finalize(drop);
  if (rc != SQLITE_DONE) {
    Log::Warn(
        "Preference store {}: cannot remove the unreadable rows ({}); they are read as "
        "absent again next time",
        m_path.string(), ErrorText(m_db, rc));
  }
  for (sqlite3_value* key : m_badKeys) sqlite3_value_free(key);
  m_badKeys.clear();
}

// Checks and reads the file before changing its journal mode or creating the table, so a file that
// is no store is recognised before it is written to. On failure the connection may stay open with
// rows cached; the caller must Close and clear the cache.
SqlitePrefStore::OpenResult SqlitePrefStore::TryOpen(std::string& failure) {
  if (StoreFiles::AnyNotAFile(m_path)) {
    failure = "it or a file beside it (its log) is not a regular file";
    // Set by hand because no connection exists yet for Remember to ask.
    m_failedRc = SQLITE_CANTOPEN;
    m_failedErrno = 0;
    return OpenResult::kUnusable;
  }
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  const int rc = sqlite3_open_v2(m_path.c_str(), &m_db, flags, nullptr);
  if (rc != SQLITE_OK) {
    Remember(rc);
    failure = "cannot open: " + ErrorText(m_db, rc);
    return IsDamage(rc) ? OpenResult::kDamaged : OpenResult::kUnusable;
  }
  sqlite3_extended_result_codes(m_db, 1);
  sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
  // Until the file is known to be a store, closing must not fold a write-ahead log into it.
  sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  if (const OpenResult valid = PrefsTable::Check(m_db, failure); valid != OpenResult::kOk) {
    Remember(sqlite3_extended_errcode(m_db));
    return valid;
  }
  if (const OpenResult rows = LoadRows(failure); rows != OpenResult::kOk) {
    Remember(sqlite3_extended_errcode(m_db));
    return rows;
  }
  // The file has proved to be a store, so closing may fold its log into it again.
  sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

  {
    SqliteStatement wal(m_db, "PRAGMA journal_mode=WAL");
    int walRc = wal.PrepareResult();
    if (walRc == SQLITE_OK) walRc = sqlite3_step(wal.Get());
    if (walRc != SQLITE_ROW) {
      Remember(walRc);
      failure = "cannot select the write-ahead log: " + ErrorText(m_db, walRc);
      return IsDamage(walRc) ? OpenResult::kDamaged : OpenResult::kUnusable;
    }
    if (const std::string mode = ColumnText(wal.Get(), 0); mode != "wal") {
#ifdef __EMSCRIPTEN__
      // The page's file system cannot hold the log: expected there, not a fault.
      constexpr auto kLevel = spdlog::level::info;
#else
      constexpr auto kLevel = spdlog::level::warn;
#endif
      spdlog::log(
          kLevel,
          "Preference store {}: the write-ahead log is not available here (journal mode {})",
          m_path.string(), mode);
    }
  }
  // FULL makes SQLite sync the log at each commit, so a finished save survives a power cut. The
  // table comes after LoadRows, which therefore has to accept a file without one.
  for (const char* sql : {"PRAGMA synchronous=FULL", PrefsTable::kCreate}) {
    if (const int execRc = sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
        execRc != SQLITE_OK) {
      Remember(execRc);
      failure = std::string("cannot prepare the file (") + sql + "): " + ErrorText(m_db, execRc);
      return IsDamage(execRc) ? OpenResult::kDamaged : OpenResult::kUnusable;
    }
  }
  return PrepareStatements(failure) ? OpenResult::kOk : OpenResult::kUnusable;
}

// Adds rows to m_cache, m_badKeys and m_droppedRows without emptying them first. If reading stops
// halfway, the rows read so far remain and the caller discards them.
SqlitePrefStore::OpenResult SqlitePrefStore::LoadRows(std::string& failure) {
  // A newly created file has no prefs table yet and loads as an empty store.
  SqliteStatement objects(m_db, "SELECT 1 FROM sqlite_master WHERE name = 'prefs'");
  if (objects.PrepareResult() != SQLITE_OK || sqlite3_step(objects.Get()) != SQLITE_ROW)
    return OpenResult::kOk;

  SqliteStatement rows(m_db, "SELECT key, kind, value FROM prefs");
  int rc = rows.PrepareResult();
  while (rc == SQLITE_OK && (rc = sqlite3_step(rows.Get())) == SQLITE_ROW) {
    // Turns SQLITE_ROW back into SQLITE_OK so the loop condition steps again; the loop ends with
    // SQLITE_DONE or an error in rc.
    rc = SQLITE_OK;
    sqlite3_stmt* row = rows.Get();
    // Column types are taken before the values are fetched, because SQLite may convert a column on
    // access and its reported type is then unreliable.
    const bool textKey = sqlite3_column_type(row, 0) == SQLITE_TEXT;
    std::string key = textKey ? ColumnText(row, 0) : std::string();
    const std::string kind = ColumnText(row, 1);
    const int type = sqlite3_column_type(row, 2);
    // One bad row costs that row only: it reads as absent and is removed once the file is
    // open for writing.
    const auto drop = [&](const std::string& what) {
      const std::string name =
          textKey ? "'" + LogKey(key) + "'"
                  : "with " + std::string(StorageName(sqlite3_column_type(row, 0))) + " as its key";
      Log::Warn(
          "Preference store {}: row {} of kind '{}' holds {}; it reads as its default and is "
          "removed",
          m_path.string(), name, LogKey(kind), what);
      // The column's value is valid only until the next step, so a copy is kept. It has the key's
      // own type, which lets DropBadRows find keys that are not text.
      m_badKeys.push_back(sqlite3_value_dup(sqlite3_column_value(row, 0)));
      m_droppedRows.push_back(textKey ? key : name);
      m_cache.erase(key);
    };
    if (!textKey) {
      drop("a value under a key that is not text");
    } else if (kind == PrefsTable::kKindInt) {
      const sqlite3_int64 value = sqlite3_column_int64(row, 2);
      if (type != SQLITE_INTEGER) {
        drop(StorageName(type));
      } else if (value < INT_MIN || value > INT_MAX) {
        drop("an integer out of int range");
      } else {
        m_cache[std::move(key)] = static_cast<int>(value);
      }
    } else if (kind == PrefsTable::kKindFloat) {
      const double value = sqlite3_column_double(row, 2);
      if (type != SQLITE_FLOAT) {
        drop(StorageName(type));
      } else if (std::isfinite(value) && !std::isfinite(static_cast<float>(value))) {
        // A float would read it as infinity, above every value the game can reach.
        drop("a real value out of float range");
      } else {
        m_cache[std::move(key)] = static_cast<float>(value);
      }
    } else if (kind == PrefsTable::kKindString) {
      if (type != SQLITE_TEXT) {
        drop(StorageName(type));
      } else {
        m_cache[std::move(key)] = ColumnText(row, 2);
      }
    } else {
      drop("an unknown kind");
    }
  }
  if (rc != SQLITE_DONE) {
    failure = "cannot read the prefs table: " + ErrorText(m_db, rc);
    return IsDamage(rc) ? OpenResult::kDamaged : OpenResult::kUnusable;
  }
  return OpenResult::kOk;
}

// Fills the members in order and stops at the first failure; those already prepared are finalised
// by Close. BEGIN IMMEDIATE takes the write lock at once, so a competing writer shows up at the
// start of a save and not in its middle.
bool SqlitePrefStore::PrepareStatements(std::string& failure) {
  const std::pair<sqlite3_stmt**, const char*> statements[] = {
      {&m_begin, "BEGIN IMMEDIATE"},
      {&m_commit, "COMMIT"},
      {&m_rollback, "ROLLBACK"},
      {&m_upsert,
       "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
       "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value"},
      {&m_deleteOne, "DELETE FROM prefs WHERE key = ?1"},
      {&m_deleteAll, "DELETE FROM prefs"},
  };
  for (const auto& [stmt, sql] : statements) {
    if (const int rc = sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
        rc != SQLITE_OK) {
      failure = std::string("cannot prepare \"") + sql + "\": " + ErrorText(m_db, rc);
      return false;
    }
  }
  return true;
}

// Works on a half-opened store too, since finalising a null statement does nothing. Statements go
// first, because sqlite3_close_v2 keeps a connection alive while any remain. Cache and staged
// changes are untouched.
void SqlitePrefStore::Close() {
  for (sqlite3_stmt** stmt :
       {&m_begin, &m_commit, &m_rollback, &m_upsert, &m_deleteOne, &m_deleteAll}) {
    sqlite3_finalize(*stmt);
    *stmt = nullptr;
  }
  if (m_db != nullptr) {
    sqlite3_close_v2(m_db);
    m_db = nullptr;
  }
}

// No conversion takes place: a key holding the float 2.0 gives the default here, while GetFloat
// does accept an int.
int SqlitePrefStore::GetInt(const std::string& key, int def) const {
  const auto it = m_cache.find(key);
  if (it == m_cache.end()) return def;
  const int* value = std::get_if<int>(&it->second);
  return value != nullptr ? *value : def;
}

// Integers beyond 2^24 may be rounded on conversion: 16777217 reads as 16777216.
float SqlitePrefStore::GetFloat(const std::string& key, float def) const {
  const auto it = m_cache.find(key);
  if (it == m_cache.end()) return def;
  // A whole number written where a float is kept reads as its value.
  if (const int* whole = std::get_if<int>(&it->second)) return static_cast<float>(*whole);
  const float* value = std::get_if<float>(&it->second);
  return value != nullptr ? *value : def;
}

std::string SqlitePrefStore::GetString(const std::string& key, const std::string& def) const {
  const auto it = m_cache.find(key);
  if (it == m_cache.end()) return def;
  const std::string* value = std::get_if<std::string>(&it->second);
  return value != nullptr ? *value : def;
}

void SqlitePrefStore::SetInt(const std::string& key, int value) { Stage(key, Value(value)); }

void SqlitePrefStore::SetFloat(const std::string& key, float value) {
  // SQLite stores NaN as NULL, and LoadRows would then drop the row as one of the wrong type.
  if (std::isnan(value)) {
    Log::Warn("Preference store: refusing to store NaN under '{}'; the key keeps its value",
              LogKey(key));
    return;
  }
  Stage(key, Value(value));
}

void SqlitePrefStore::SetString(const std::string& key, const std::string& value) {
  Stage(key, Value(value));
}

bool SqlitePrefStore::HasKey(const std::string& key) const { return m_cache.contains(key); }

void SqlitePrefStore::DeleteKey(const std::string& key) { Stage(key, std::nullopt); }

// Earlier staged changes are pointless once the table is emptied, and changes staged afterwards
// must survive it. Setting a, clearing, then setting b commits one delete of the whole table and
// one write of b.
void SqlitePrefStore::DeleteAll() {
  m_cache.clear();
  m_staged.clear();
  m_clearAll = true;
}

nlohmann::json SqlitePrefStore::Snapshot() const { return PrefSnapshot(m_cache); }

// The whole snapshot is checked and converted into a separate map before DeleteAll, so one bad
// entry leaves the store as it was. True means the snapshot was accepted; whether it reached the
// file is told by SaveFailing().
bool SqlitePrefStore::Restore(const nlohmann::json& snapshot) {
  if (!snapshot.is_object()) return false;
  std::map<std::string, Value> rows;
  for (const auto& [key, entry] : snapshot.items()) {
    if (!entry.is_array() || entry.size() != 2 || !entry[0].is_string()) return false;
    const std::string kind = entry[0].get<std::string>();
    const nlohmann::json& v = entry[1];
    if (kind == "int" && v.is_number_integer() && v.get<std::int64_t>() >= INT_MIN &&
        v.get<std::int64_t>() <= INT_MAX) {
      rows.emplace(key, static_cast<int>(v.get<std::int64_t>()));
    } else if (kind == "float" && v.is_number() &&
               std::isfinite(static_cast<float>(v.get<double>()))) {
      rows.emplace(key, static_cast<float>(v.get<double>()));
    } else if (kind == "string" && v.is_string()) {
      rows.emplace(key, v.get<std::string>());
    } else {
      return false;
    }
  }
  DeleteAll();
  for (auto& [key, value] : rows) Stage(key, std::move(value));
  Save();
  return true;
}

// The last change to a key wins, so setting it twice costs one write. A deletion is staged as an
// empty optional instead of being forgotten, because the file may still hold the row. The cache is
// updated first since the value is then moved away.
void SqlitePrefStore::Stage(const std::string& key, std::optional<Value> value) {
  if (value) {
    m_cache.insert_or_assign(key, *value);
  } else {
    m_cache.erase(key);
  }
  m_staged.insert_or_assign(key, std::move(value));
}

bool SqlitePrefStore::Commit() {
  // With no open database even an empty commit goes on, so that a file which has become writable
  // is picked up and the failure state ends.
  if (m_staged.empty() && !m_clearAll && m_db != nullptr) return true;
  std::string failure;
  bool ok = m_db != nullptr || Reopen(failure);
  if (ok) ok = CommitStaged(failure);
  if (ok) {
    WebStorage::Persist();
    m_staged.clear();
    m_clearAll = false;
    if (m_lastSaveFailed) Log::Info("Preference store {}: saving works", m_path.string());
    m_lastSaveFailed = false;
    m_failureLogged = false;
    return true;
  }
  // Done on each failure, even when no log line follows, so the reason shown to the player stays
  // current.
  Diagnose();
  if (!m_failureLogged) {
    Log::Error(
        "Preference store {}: save failed: {}; changes are kept in memory and retried at the "
        "next save",
        m_path.string(), failure);
    m_failureLogged = true;
  }
  m_lastSaveFailed = true;
  return false;
}

// Leaves m_staged and m_clearAll alone; Commit clears them only after success. A failure at any
// step rolls back, so the file holds either the whole save or none of it.
bool SqlitePrefStore::CommitStaged(std::string& failure) {
  const auto fail = [&](const char* step, int rc) {
    // Code and message are taken before the rollback, which would replace the connection's error.
    Remember(rc);
    failure = std::string(step) + ": " + ErrorText(m_db, rc);
    if (sqlite3_get_autocommit(m_db) == 0) StepOnce(m_rollback);
    return false;
  };
  if (const int rc = StepOnce(m_begin); rc != SQLITE_DONE) return fail("begin", rc);
  if (m_clearAll) {
    if (const int rc = StepOnce(m_deleteAll); rc != SQLITE_DONE) return fail("delete all", rc);
  }
  for (const auto& [key, value] : m_staged) {
    sqlite3_stmt* stmt = value ? m_upsert : m_deleteOne;
    // SQLITE_STATIC means SQLite does not copy the text. The buffers belong to m_staged, which
    // must not change until StepOnce has cleared the bindings.
    int rc = sqlite3_bind_text64(stmt, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (value && rc == SQLITE_OK) {
      if (const int* i = std::get_if<int>(&*value)) {
        sqlite3_bind_text(stmt, 2, PrefsTable::kKindInt, -1, SQLITE_STATIC);
        rc = sqlite3_bind_int(stmt, 3, *i);
      } else if (const float* f = std::get_if<float>(&*value)) {
        sqlite3_bind_text(stmt, 2, PrefsTable::kKindFloat, -1, SQLITE_STATIC);
        // Every float fits a double exactly, so the cast back in LoadRows returns the same number.
        rc = sqlite3_bind_double(stmt, 3, static_cast<double>(*f));
      } else {
        const std::string& s = std::get<std::string>(*value);
        sqlite3_bind_text(stmt, 2, PrefsTable::kKindString, -1, SQLITE_STATIC);
        rc = sqlite3_bind_text64(stmt, 3, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
      }
    }
    if (rc != SQLITE_OK) {
      // StepOnce has not run, so the reused statement would otherwise keep pointers into m_staged.
      sqlite3_clear_bindings(stmt);
      return fail("bind", rc);
    }
    if (rc = StepOnce(stmt); rc != SQLITE_DONE) return fail(value ? "write" : "delete", rc);
  }
  if (const int rc = StepOnce(m_commit); rc != SQLITE_DONE) return fail("commit", rc);
  return true;
}

}  // namespace zv
