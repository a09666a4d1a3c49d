#include "platform/store/SqlitePrefStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <ctime>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/core/Log.h"
#include "platform/store/PrefSnapshot.h"
#include "platform/store/WebStorage.h"

namespace zv {
namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, "
    "kind TEXT NOT NULL CHECK (kind IN ('int','float','string')), value)";
constexpr const char* kKindInt = "int";
constexpr const char* kKindFloat = "float";
constexpr const char* kKindString = "string";
/// How long an open or a save waits for another connection's lock before it fails.
constexpr int kBusyTimeoutMs = 2000;
/// Keys quoted in log lines are cut to this many bytes.
constexpr std::size_t kLogKeyBytes = 64;
/// The files SQLite keeps beside a database: the write-ahead log, its index, a rollback journal.
constexpr const char* kSideFiles[] = {"-wal", "-shm", "-journal"};

std::string ErrorText(sqlite3* db, int rc) {
  std::string text = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  return text + " (code " + std::to_string(rc) + ")";
}

bool IsDamage(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
  const auto* text = sqlite3_column_text(stmt, column);
  const int bytes = sqlite3_column_bytes(stmt, column);
  if (text == nullptr) return {};
  return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(bytes));
}

const char* StorageName(int type) {
  switch (type) {
    case SQLITE_INTEGER:
      return "an integer value";
    case SQLITE_FLOAT:
      return "a real value";
    case SQLITE_TEXT:
      return "a text value";
    case SQLITE_BLOB:
      return "a blob value";
    default:
      return "a null value";
  }
}

std::string LogKey(const std::string& key) {
  return key.size() <= kLogKeyBytes ? key : key.substr(0, kLogKeyBytes) + "...";
}

/// Steps a statement that yields no rows, then resets it for its next use.
int StepOnce(sqlite3_stmt* stmt) {
  int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  return rc == SQLITE_ROW ? SQLITE_DONE : rc;
}

/// One prepared statement finalised when it goes out of scope, for queries run only at open.
class ScopedStatement {
 public:
  ScopedStatement(sqlite3* db, const char* sql) {
    m_rc = sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr);
  }
  ~ScopedStatement() { sqlite3_finalize(m_stmt); }
  ScopedStatement(const ScopedStatement&) = delete;
  ScopedStatement& operator=(const ScopedStatement&) = delete;
  sqlite3_stmt* Get() const { return m_stmt; }
  int PrepareResult() const { return m_rc; }

 private:
  sqlite3_stmt* m_stmt = nullptr;
  int m_rc = SQLITE_OK;
};

std::string Timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32] = {};
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

bool Exists(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found;
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, const char* suffix) {
  return std::filesystem::path(path.string() + suffix);
}

}  // namespace

SqlitePrefStore::SqlitePrefStore(std::filesystem::path path) : m_path(std::move(path)) {
  // Until a file is open for writing, every save has failed; the open logs why.
  m_lastSaveFailed = true;
  m_failureLogged = true;
  if (m_path.has_parent_path()) {
    std::error_code ec;
    const std::filesystem::path dir = m_path.parent_path();
    if (!Exists(dir)) {
      std::filesystem::create_directories(dir, ec);
      if (!ec) std::filesystem::permissions(dir, std::filesystem::perms::owner_all, ec);
    }
    if (ec) {
      Log::Error("Preference store: cannot create directory {}: {}; preferences will not be saved",
                 dir.string(), ec.message());
      return;
    }
  }

  if (!Exists(m_path)) {
    // Created private, so the logs SQLite keeps beside it are private too.
    const int fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) ::close(fd);
  }

  std::string failure;
  OpenResult result = TryOpen(failure);
  if (result == OpenResult::kOk) {
    m_rowsLoaded = true;
    m_lastSaveFailed = false;
    m_failureLogged = false;
    MakePrivate();
    DropBadRows();
    return;
  }
  Close();
  m_cache.clear();

  if (result == OpenResult::kUnusable) {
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
    return;
  }

  std::string moveFailure;
  if (!MoveAside(moveFailure)) {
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
  if (TryOpen(freshFailure) != OpenResult::kOk) {
    Close();
    m_cache.clear();
    Log::Error(
        "Preference store {}: cannot create a fresh store: {}; saving is tried again at every "
        "save",
        m_path.string(), freshFailure);
    return;
  }
  m_rowsLoaded = true;
  m_lastSaveFailed = false;
  m_failureLogged = false;
  MakePrivate();
}

SqlitePrefStore::~SqlitePrefStore() {
  if (!m_staged.empty() || m_clearAll) {
    Log::Warn("Preference store {}: closing with unsaved changes; they are dropped",
              m_path.string());
  }
  Close();
  for (sqlite3_value* key : m_badKeys) sqlite3_value_free(key);
}

void SqlitePrefStore::MakePrivate() const {
  std::error_code ec;
  constexpr auto kPrivate = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;
  for (const std::string& file : {m_path.string(), m_path.string() + "-wal", m_path.string() + "-shm"}) {
    if (Exists(file)) std::filesystem::permissions(file, kPrivate, ec);
  }
}

bool SqlitePrefStore::LoadReadOnly(std::string& failure) {
  if (!Exists(m_path)) {
    failure = "there is no file to read";
    return false;
  }
  // Read-only first (it sees a write-ahead log left by a killed process); a directory that does
  // not even let SQLite share the log is read as an immutable file.
  const std::string uri = "file:" + m_path.string();
  for (const std::string& name : {uri + "?mode=ro", uri + "?immutable=1"}) {
    const int rc = sqlite3_open_v2(name.c_str(), &m_db,
                                   SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                                   nullptr);
    if (rc == SQLITE_OK) {
      sqlite3_extended_result_codes(m_db, 1);
      if (Validate(failure) == OpenResult::kOk && LoadRows(failure) == OpenResult::kOk) {
        Close();
        // Rows found bad are dropped at the first open for writing.
        return true;
      }
    } else {
      failure = "cannot open read-only: " + ErrorText(m_db, rc);
    }
    Close();
    m_cache.clear();
    for (sqlite3_value* key : m_badKeys) sqlite3_value_free(key);
    m_badKeys.clear();
    m_droppedRows.clear();
  }
  return false;
}

bool SqlitePrefStore::Reopen(std::string& failure) {
  if (m_damagedInPlace) {
    failure = "the file is damaged and could not be moved aside";
    return false;
  }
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
  for (const auto& [key, value] : m_staged) {
    if (value) {
      m_cache.insert_or_assign(key, *value);
    } else {
      m_cache.erase(key);
    }
  }
  m_rowsLoaded = true;
  MakePrivate();
  DropBadRows();
  return true;
}

void SqlitePrefStore::DropBadRows() {
  if (m_badKeys.empty() || m_db == nullptr) return;
  sqlite3_stmt* drop = nullptr;
  int rc = sqlite3_prepare_v2(m_db, "DELETE FROM prefs WHERE key IS ?1", -1, &drop, nullptr);
  if (rc == SQLITE_OK) rc = StepOnce(m_begin);
  if (rc == SQLITE_OK || rc == SQLITE_DONE) {
    for (sqlite3_value* key : m_badKeys) {
      sqlite3_bind_value(drop, 1, key);
      rc = StepOnce(drop);
      if (rc != SQLITE_DONE) break;
    }
    if (rc == SQLITE_DONE) rc = StepOnce(m_commit);
    if (rc != SQLITE_DONE && sqlite3_get_autocommit(m_db) == 0) StepOnce(m_rollback);
  }
  sqlite3_finalize(drop);
  if (rc != SQLITE_DONE) {
    Log::Warn("Preference store {}: cannot remove the unreadable rows ({}); they are read as "
              "absent again next time",
              m_path.string(), ErrorText(m_db, rc));
  }
  for (sqlite3_value* key : m_badKeys) sqlite3_value_free(key);
  m_badKeys.clear();
}

SqlitePrefStore::OpenResult SqlitePrefStore::TryOpen(std::string& failure) {
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  const int rc = sqlite3_open_v2(m_path.c_str(), &m_db, flags, nullptr);
  if (rc != SQLITE_OK) {
    failure = "cannot open: " + ErrorText(m_db, rc);
    return IsDamage(rc) ? OpenResult::kDamaged : OpenResult::kUnusable;
  }
  sqlite3_extended_result_codes(m_db, 1);
  sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
  // Until the file is known to be a store, closing must not fold a write-ahead log into it.
  sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  if (const OpenResult valid = Validate(failure); valid != OpenResult::kOk) return valid;
  if (const OpenResult rows = LoadRows(failure); rows != OpenResult::kOk) return rows;
  sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

  {
    ScopedStatement wal(m_db, "PRAGMA journal_mode=WAL");
    int walRc = wal.PrepareResult();
    if (walRc == SQLITE_OK) walRc = sqlite3_step(wal.Get());
    if (walRc != SQLITE_ROW) {
      failure = "cannot select the write-ahead log: " + ErrorText(m_db, walRc);
      return IsDamage(walRc) ? OpenResult::kDamaged : OpenResult::kUnusable;
    }
    if (const std::string mode = ColumnText(wal.Get(), 0); mode != "wal") {
      Log::Warn("Preference store {}: the write-ahead log is not available here (journal mode {})",
                m_path.string(), mode);
    }
  }
  for (const char* sql : {"PRAGMA synchronous=FULL", kCreateTable}) {
    if (const int execRc = sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
        execRc != SQLITE_OK) {
      failure = std::string("cannot prepare the file (") + sql + "): " + ErrorText(m_db, execRc);
      return IsDamage(execRc) ? OpenResult::kDamaged : OpenResult::kUnusable;
    }
  }
  return PrepareStatements(failure) ? OpenResult::kOk : OpenResult::kUnusable;
}

SqlitePrefStore::OpenResult SqlitePrefStore::Validate(std::string& failure) {
  {
    ScopedStatement check(m_db, "PRAGMA quick_check");
    int rc = check.PrepareResult();
    if (rc == SQLITE_OK) rc = sqlite3_step(check.Get());
    if (rc != SQLITE_ROW) {
      failure = "cannot read the file: " + ErrorText(m_db, rc);
      return IsDamage(rc) ? OpenResult::kDamaged : OpenResult::kUnusable;
    }
    if (const std::string verdict = ColumnText(check.Get(), 0); verdict != "ok") {
      // The verdict lists every problem, one a line, under a heading; the first one says enough.
      std::string_view problems = verdict;
      if (problems.starts_with("***"))
        problems.remove_prefix(std::min(problems.size(), problems.find('\n') + 1));
      const std::size_t end = problems.find('\n');
      failure = "integrity check failed: " + std::string(problems.substr(0, end));
      if (end != std::string_view::npos) failure += " (and more)";
      return OpenResult::kDamaged;
    }
  }

  // An empty database (a new or zero-length file) becomes a store in place.
  ScopedStatement objects(m_db, "SELECT type FROM sqlite_master WHERE name = 'prefs'");
  ScopedStatement count(m_db, "SELECT count(*) FROM sqlite_master");
  if (objects.PrepareResult() != SQLITE_OK || count.PrepareResult() != SQLITE_OK) {
    const int rc =
        objects.PrepareResult() != SQLITE_OK ? objects.PrepareResult() : count.PrepareResult();
    failure = "cannot read the schema: " + ErrorText(m_db, rc);
    return IsDamage(rc) ? OpenResult::kDamaged : OpenResult::kUnusable;
  }
  if (sqlite3_step(objects.Get()) != SQLITE_ROW) {
    if (sqlite3_step(count.Get()) == SQLITE_ROW && sqlite3_column_int(count.Get(), 0) == 0) {
      return OpenResult::kOk;
    }
    failure = "the database has no prefs table";
    return OpenResult::kDamaged;
  }
  if (ColumnText(objects.Get(), 0) != "table") {
    failure = "prefs is a " + ColumnText(objects.Get(), 0) + ", not a table";
    return OpenResult::kDamaged;
  }

  struct Column {
    const char* name;
    const char* type;
    bool notNull;
    int primaryKey;
  };
  static constexpr Column kColumns[] = {
      {"key", "TEXT", false, 1}, {"kind", "TEXT", true, 0}, {"value", "", false, 0}};
  ScopedStatement info(m_db, "PRAGMA table_info(prefs)");
  std::size_t index = 0;
  bool matches = info.PrepareResult() == SQLITE_OK;
  while (matches && sqlite3_step(info.Get()) == SQLITE_ROW) {
    if (index >= std::size(kColumns)) {
      matches = false;
      break;
    }
    const Column& want = kColumns[index++];
    matches = ColumnText(info.Get(), 1) == want.name &&
              sqlite3_stricmp(ColumnText(info.Get(), 2).c_str(), want.type) == 0 &&
              (!want.notNull || sqlite3_column_int(info.Get(), 3) != 0) &&
              sqlite3_column_int(info.Get(), 5) == want.primaryKey;
  }
  if (!matches || index != std::size(kColumns)) {
    failure =
        "the prefs table does not have the columns (key TEXT PRIMARY KEY, kind TEXT NOT NULL, "
        "value)";
    return OpenResult::kDamaged;
  }
  return OpenResult::kOk;
}

SqlitePrefStore::OpenResult SqlitePrefStore::LoadRows(std::string& failure) {
  ScopedStatement objects(m_db, "SELECT 1 FROM sqlite_master WHERE name = 'prefs'");
  if (objects.PrepareResult() != SQLITE_OK || sqlite3_step(objects.Get()) != SQLITE_ROW)
    return OpenResult::kOk;

  ScopedStatement rows(m_db, "SELECT key, kind, value FROM prefs");
  int rc = rows.PrepareResult();
  while (rc == SQLITE_OK && (rc = sqlite3_step(rows.Get())) == SQLITE_ROW) {
    rc = SQLITE_OK;
    sqlite3_stmt* row = rows.Get();
    const bool textKey = sqlite3_column_type(row, 0) == SQLITE_TEXT;
    std::string key = textKey ? ColumnText(row, 0) : std::string();
    const std::string kind = ColumnText(row, 1);
    const int type = sqlite3_column_type(row, 2);
    // One bad row costs that row only: it reads as absent and is removed once the file is
    // open for writing.
    const auto drop = [&](const std::string& what) {
      const std::string name = textKey ? "'" + LogKey(key) + "'" : "with " + std::string(StorageName(sqlite3_column_type(row, 0))) + " as its key";
      Log::Warn("Preference store {}: row {} of kind '{}' holds {}; it reads as its default and is removed",
                m_path.string(), name, LogKey(kind), what);
      m_badKeys.push_back(sqlite3_value_dup(sqlite3_column_value(row, 0)));
      m_droppedRows.push_back(textKey ? key : name);
      m_cache.erase(key);
    };
    if (!textKey) {
      drop("a value under a key that is not text");
    } else if (kind == kKindInt) {
      const sqlite3_int64 value = sqlite3_column_int64(row, 2);
      if (type != SQLITE_INTEGER) {
        drop(StorageName(type));
      } else if (value < INT_MIN || value > INT_MAX) {
        drop("an integer out of int range");
      } else {
        m_cache[std::move(key)] = static_cast<int>(value);
      }
    } else if (kind == kKindFloat) {
      if (type != SQLITE_FLOAT) {
        drop(StorageName(type));
      } else {
        m_cache[std::move(key)] = static_cast<float>(sqlite3_column_double(row, 2));
      }
    } else if (kind == kKindString) {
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

bool SqlitePrefStore::MoveAside(std::string& failure) {
  const std::string base = m_path.string() + ".corrupt-" + Timestamp();
  std::filesystem::path aside = base;
  const auto taken = [](const std::filesystem::path& candidate) {
    if (Exists(candidate)) return true;
    for (const char* side : kSideFiles) {
      if (Exists(WithSuffix(candidate, side))) return true;
    }
    return false;
  };
  for (int n = 2; taken(aside); ++n) aside = base + "-" + std::to_string(n);
  std::error_code ec;
  std::filesystem::rename(m_path, aside, ec);
  if (ec) {
    failure = "rename to " + aside.string() + ": " + ec.message();
    return false;
  }
  m_movedAside = aside;
  // A log left beside a fresh file would be replayed into it or deleted, so it goes too.
  for (const char* side : kSideFiles) {
    const std::filesystem::path from = WithSuffix(m_path, side);
    if (!Exists(from)) continue;
    std::filesystem::rename(from, WithSuffix(aside, side), ec);
    if (ec) {
      failure = "rename of " + from.string() + ": " + ec.message();
      return false;
    }
  }
  return true;
}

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

int SqlitePrefStore::GetInt(const std::string& key, int def) const {
  const auto it = m_cache.find(key);
  if (it == m_cache.end()) return def;
  const int* value = std::get_if<int>(&it->second);
  return value != nullptr ? *value : def;
}

float SqlitePrefStore::GetFloat(const std::string& key, float def) const {
  const auto it = m_cache.find(key);
  if (it == m_cache.end()) return def;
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

void SqlitePrefStore::DeleteAll() {
  m_cache.clear();
  m_staged.clear();
  m_clearAll = true;
}

nlohmann::json SqlitePrefStore::Snapshot() const { return PrefSnapshot(m_cache); }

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
    } else if (kind == "float" && v.is_number()) {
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

void SqlitePrefStore::Stage(const std::string& key, std::optional<Value> value) {
  if (value) {
    m_cache.insert_or_assign(key, *value);
  } else {
    m_cache.erase(key);
  }
  m_staged.insert_or_assign(key, std::move(value));
}

bool SqlitePrefStore::Commit() {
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

bool SqlitePrefStore::CommitStaged(std::string& failure) {
  const auto fail = [&](const char* step, int rc) {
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
    int rc = sqlite3_bind_text64(stmt, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (value && rc == SQLITE_OK) {
      if (const int* i = std::get_if<int>(&*value)) {
        sqlite3_bind_text(stmt, 2, kKindInt, -1, SQLITE_STATIC);
        rc = sqlite3_bind_int(stmt, 3, *i);
      } else if (const float* f = std::get_if<float>(&*value)) {
        sqlite3_bind_text(stmt, 2, kKindFloat, -1, SQLITE_STATIC);
        rc = sqlite3_bind_double(stmt, 3, static_cast<double>(*f));
      } else {
        const std::string& s = std::get<std::string>(*value);
        sqlite3_bind_text(stmt, 2, kKindString, -1, SQLITE_STATIC);
        rc = sqlite3_bind_text64(stmt, 3, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
      }
    }
    if (rc != SQLITE_OK) {
      sqlite3_clear_bindings(stmt);
      return fail("bind", rc);
    }
    if (rc = StepOnce(stmt); rc != SQLITE_DONE) return fail(value ? "write" : "delete", rc);
  }
  if (const int rc = StepOnce(m_commit); rc != SQLITE_DONE) return fail("commit", rc);
  return true;
}

}  // namespace zv
