#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/CollectorBatch.h"

struct sqlite3;
struct sqlite3_stmt;

namespace zv {

/// The collector's SQLite file: one row an event, (device, seq) unique, so that an event sent
/// again is acknowledged without a second row. Every value goes in through bound parameters.
class CollectorDatabase {
 public:
  /// Opens (creating) the file; `ok()` says whether it can be used, `error()` why not.
  explicit CollectorDatabase(const std::filesystem::path& path);
  ~CollectorDatabase();
  CollectorDatabase(const CollectorDatabase&) = delete;
  CollectorDatabase& operator=(const CollectorDatabase&) = delete;

  bool ok() const { return m_insert != nullptr; }
  const std::string& error() const { return m_error; }

  /// Stores the events in one transaction; true when all of them are stored (newly or from
  /// before). On failure nothing of the batch is stored.
  bool Store(const std::vector<CollectedEvent>& events, const std::string& receivedAt);

  static constexpr const char* kSchema =
      "CREATE TABLE IF NOT EXISTS events ("
      " id INTEGER PRIMARY KEY,"
      " device TEXT NOT NULL,"
      " session TEXT NOT NULL,"
      " seq INTEGER NOT NULL,"
      " source TEXT NOT NULL,"
      " name TEXT NOT NULL,"
      " params TEXT NOT NULL,"
      " time TEXT NOT NULL,"
      " received TEXT NOT NULL,"
      " UNIQUE (device, seq));"
      "CREATE INDEX IF NOT EXISTS events_name ON events (name);";

 private:
  bool Exec(const char* sql);

  sqlite3* m_db = nullptr;
  sqlite3_stmt* m_insert = nullptr;
  std::string m_error;
};

}  // namespace zv
