/*
 * Decides whether an opened SQLite file can serve as the preference store, using reads alone. The
 * whole file is checked first, then the schema is searched for an object named prefs, and last
 * that table's columns are compared with the expected ones. The first step that fails sets the
 * verdict and the failure text. IsDamage splits SQLite errors into damage and files that merely
 * cannot be used now.
 */
#include "platform/store/PrefsTable.h"

#include <sqlite3.h>

#include <algorithm>
#include <iterator>
#include <string_view>

#include "platform/store/SqliteStatement.h"

namespace zv {

using sqlite::ColumnText;
using sqlite::ErrorText;
using sqlite::IsDamage;

namespace {

using Verdict = PrefsTable::Verdict;

/// The file reads whole: SQLite's quick check finds nothing wrong in it.
Verdict Integrity(sqlite3* db, std::string& failure) {
  SqliteStatement check(db, "PRAGMA quick_check");
  int rc = check.PrepareResult();
  if (rc == SQLITE_OK) rc = sqlite3_step(check.Get());
  if (rc != SQLITE_ROW) {
    failure = "cannot read the file: " + ErrorText(db, rc);
    return IsDamage(rc) ? Verdict::kDamaged : Verdict::kUnusable;
  }
  if (const std::string verdict = ColumnText(check.Get(), 0); verdict != "ok") {
    // The verdict lists every problem, one a line, under a heading; the first one says enough.
    std::string_view problems = verdict;
    // The heading goes up to and including its newline. With no newline, npos + 1 wraps to 0, so
    // nothing is cut and the heading itself is reported.
    if (problems.starts_with("***"))
      problems.remove_prefix(std::min(problems.size(), problems.find('\n') + 1));
    const std::size_t end = problems.find('\n');
    failure = "integrity check failed: " + std::string(problems.substr(0, end));
    if (end != std::string_view::npos) failure += " (and more)";
    return Verdict::kDamaged;
  }
  return Verdict::kOk;
}

/// The prefs table has its three columns, in order, with their types and constraints.
Verdict Columns(sqlite3* db, std::string& failure) {
  struct Column {
    const char* name;
    const char* type;
    bool notNull;
    int primaryKey;
  };
  // A false notNull means the flag is not compared, not that it must be unset. The empty type
  // stands for a column declared without one, as value is in kCreate.
  static constexpr Column kColumns[] = {
      {"key", "TEXT", false, 1}, {"kind", "TEXT", true, 0}, {"value", "", false, 0}};
  SqliteStatement info(db, "PRAGMA table_info(prefs)");
  std::size_t index = 0;
  bool matches = info.PrepareResult() == SQLITE_OK;
  while (matches && sqlite3_step(info.Get()) == SQLITE_ROW) {
    // A fourth column ends the loop here, before kColumns is indexed past its end.
    if (index >= std::size(kColumns)) {
      matches = false;
      break;
    }
    const Column& want = kColumns[index++];
    // In table_info, result columns 1, 2, 3 and 5 are the name, type, not-null flag and position
    // in the primary key, which counts from 1 and is 0 outside the key. Names must match exactly,
    // types in any letter case.
    matches = ColumnText(info.Get(), 1) == want.name &&
              sqlite3_stricmp(ColumnText(info.Get(), 2).c_str(), want.type) == 0 &&
              (!want.notNull || sqlite3_column_int(info.Get(), 3) != 0) &&
              sqlite3_column_int(info.Get(), 5) == want.primaryKey;
  }
  // The count catches a table with too few columns, whose rows all matched: key and kind alone
  // leave index at 2.
  if (!matches || index != std::size(kColumns)) {
    failure =
        "the prefs table does not have the columns (key TEXT PRIMARY KEY, kind TEXT NOT NULL, "
        "value)";
    return Verdict::kDamaged;
  }
  return Verdict::kOk;
}

}  // namespace

PrefsTable::Verdict PrefsTable::Check(sqlite3* db, std::string& failure) {
  if (const Verdict integrity = Integrity(db, failure); integrity != Verdict::kOk) return integrity;

  // An empty database (a new or zero-length file) becomes a store in place.
  SqliteStatement objects(db, "SELECT type FROM sqlite_master WHERE name = 'prefs'");
  SqliteStatement count(db, "SELECT count(*) FROM sqlite_master");
  if (objects.PrepareResult() != SQLITE_OK || count.PrepareResult() != SQLITE_OK) {
    const int rc =
        objects.PrepareResult() != SQLITE_OK ? objects.PrepareResult() : count.PrepareResult();
    failure = "cannot read the schema: " + ErrorText(db, rc);
    return IsDamage(rc) ? Verdict::kDamaged : Verdict::kUnusable;
  }
  if (sqlite3_step(objects.Get()) != SQLITE_ROW) {
    // With no prefs object, only a schema with no entries passes. One that holds other tables
    // belongs to something else and must not gain a prefs table.
    if (sqlite3_step(count.Get()) == SQLITE_ROW && sqlite3_column_int(count.Get(), 0) == 0) {
      return Verdict::kOk;
    }
    failure = "the database has no prefs table";
    return Verdict::kDamaged;
  }
  // Views and indexes share sqlite_master with tables, so the name alone does not prove a table.
  if (ColumnText(objects.Get(), 0) != "table") {
    failure = "prefs is a " + ColumnText(objects.Get(), 0) + ", not a table";
    return Verdict::kDamaged;
  }

  return Columns(db, failure);
}

}  // namespace zv
