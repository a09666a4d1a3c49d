#pragma once

// The few SQLite calls the preference store's files share: a statement that finalises itself,
// and the helpers around stepping it and reading its columns.

#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace zv {

/// One prepared statement finalised when it goes out of scope, for queries run only at open.
class SqliteStatement {
 public:
  SqliteStatement(sqlite3* db, const char* sql);
  ~SqliteStatement();
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  sqlite3_stmt* Get() const { return m_stmt; }
  /// The result of preparing it: SQLITE_OK, or why it could not be prepared.
  int PrepareResult() const { return m_rc; }

 private:
  sqlite3_stmt* m_stmt = nullptr;
  /// Initialised by preparing the statement into m_stmt, which is declared (and nulled) first.
  int m_rc;
};

namespace sqlite {

/// The connection's message for `rc` (SQLite's text for the code without a connection), with
/// the code.
std::string ErrorText(sqlite3* db, int rc);
/// Whether `rc` says the file is damaged or is not a database at all.
bool IsDamage(int rc);
/// A text column of the current row; empty for NULL.
std::string ColumnText(sqlite3_stmt* stmt, int column);
/// A storage class as log lines name it: "an integer value", "a text value", ...
const char* StorageName(int type);
/// Steps a statement that yields no rows, then resets it and clears its bindings for its next
/// use. A row counts as SQLITE_DONE.
int StepOnce(sqlite3_stmt* stmt);

}  // namespace sqlite
}  // namespace zv
