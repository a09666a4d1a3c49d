/*
 * Owns a prepared statement together with its prepare result, and gives raw-handle helpers for
 * stepping it, reading text and wording errors.
 */
#include "platform/store/SqliteStatement.h"

#include <sqlite3.h>

namespace zv {

SqliteStatement::SqliteStatement(sqlite3* db, const char* sql)
    : m_rc(sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr)) {}

// Finalising a null handle, which a failed prepare leaves, does nothing.
SqliteStatement::~SqliteStatement() { sqlite3_finalize(m_stmt); }

namespace sqlite {

std::string ErrorText(sqlite3* db, int rc) {
  std::string text = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  return text + " (code " + std::to_string(rc) + ")";
}

bool IsDamage(int rc) {
  // Extended codes keep the primary code in the low byte: SQLITE_CORRUPT_VTAB, 267, masks to 11,
  // SQLITE_CORRUPT.
  const int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
  const auto* text = sqlite3_column_text(stmt, column);
  // The byte count follows the text call, because that call may convert the value to UTF-8 and
  // change its length.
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

int StepOnce(sqlite3_stmt* stmt) {
  int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  // A reset alone keeps the bound values.
  sqlite3_clear_bindings(stmt);
  return rc == SQLITE_ROW ? SQLITE_DONE : rc;
}

}  // namespace sqlite
}  // namespace zv
