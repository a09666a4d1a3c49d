/*
 * Keeps the collected events in SQLite through one connection and one prepared insert. The
 * constructor opens the file, sets the journal mode, applies the schema and prepares the insert
 * last, so a statement that exists means each earlier step worked. Store runs that statement once
 * per event inside a transaction. Both methods leave the reason for a failure in m_error.
 */
#include "tools/CollectorDatabase.h"

#include <sqlite3.h>

#include "platform/store/SqliteStatement.h"
#include "platform/store/StoreFiles.h"

namespace zv {
namespace {

// How long SQLite keeps trying for a lock another connection holds before it reports the database
// as busy.
constexpr int kBusyTimeoutMs = 5000;

int BindText(sqlite3_stmt* stmt, int index, const std::string& text) {
  // SQLITE_TRANSIENT has SQLite copy the text, so the binding does not depend on how long the
  // caller's string lives.
  return sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()),
                           SQLITE_TRANSIENT);
}

}  // namespace

CollectorDatabase::CollectorDatabase(const std::filesystem::path& path) {
  // The events name players' devices: a new database is the team's alone, and so are the logs
  // SQLite keeps beside it, which take its mode. One that exists keeps the mode it was given.
  StoreFiles::CreatePrivateFile(path);
  const int rc =
      sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    m_error = sqlite::ErrorText(m_db, rc);
    return;
  }
  sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
  if (!Exec("PRAGMA journal_mode=WAL;") || !Exec(kSchema)) return;
  const int prep = sqlite3_prepare_v2(
      m_db,
      "INSERT INTO events (device, session, seq, source, name, params, time, received)"
      " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8) ON CONFLICT (device, seq) DO NOTHING",
      -1, &m_insert, nullptr);
  if (prep != SQLITE_OK) {
    m_error = sqlite::ErrorText(m_db, prep);
    m_insert = nullptr;
  }
}

CollectorDatabase::~CollectorDatabase() {
  // The statement goes first: sqlite3_close refuses to close a connection that still has one. Both
  // calls accept null, as after a failed open.
  sqlite3_finalize(m_insert);
  sqlite3_close(m_db);
}

bool CollectorDatabase::Exec(const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(m_db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  m_error = message != nullptr ? message : "unknown error";
  sqlite3_free(message);
  return false;
}

bool CollectorDatabase::Store(const std::vector<CollectedEvent>& events,
                              const std::string& receivedAt) {
  // IMMEDIATE takes the write lock at the start, so a wait for another writer happens here and not
  // halfway through the inserts.
  if (!ok() || !Exec("BEGIN IMMEDIATE;")) return false;
  for (const CollectedEvent& e : events) {
    BindText(m_insert, 1, e.device);
    BindText(m_insert, 2, e.session);
    sqlite3_bind_int64(m_insert, 3, e.seq);
    BindText(m_insert, 4, e.source);
    BindText(m_insert, 5, e.name);
    BindText(m_insert, 6, e.params);
    BindText(m_insert, 7, e.time);
    BindText(m_insert, 8, receivedAt);
    const int rc = sqlite::StepOnce(m_insert);
    if (rc != SQLITE_DONE) {
      // The text is read before the rollback, which would replace the connection's last error.
      m_error = sqlite::ErrorText(m_db, rc);
      Exec("ROLLBACK;");
      return false;
    }
  }
  if (Exec("COMMIT;")) return true;
  // A failed COMMIT can leave the transaction open, and the next BEGIN would then fail.
  Exec("ROLLBACK;");
  return false;
}

}  // namespace zv
