#pragma once

#include <string>

struct sqlite3;

namespace zv {

/// The preference store's one table,
///   prefs(key TEXT PRIMARY KEY,
///         kind TEXT NOT NULL CHECK (kind IN ('int','float','string')), value)
/// with int values stored as INTEGER, float as REAL and string as TEXT: the statement that
/// creates it, the names of its kinds, and the check that an opened file holds it.
class PrefsTable {
 public:
  static constexpr const char* kCreate =
      "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, "
      "kind TEXT NOT NULL CHECK (kind IN ('int','float','string')), value)";
  static constexpr const char* kKindInt = "int";
  static constexpr const char* kKindFloat = "float";
  static constexpr const char* kKindString = "string";

  /// What an opened file is good for: a store; nothing, because it is damaged or is some other
  /// database (move it aside); or nothing for now, because it could not be read (leave it be).
  enum class Verdict { kOk, kDamaged, kUnusable };

  /// Checks the file's integrity and that it holds the prefs table with exactly its columns, or
  /// nothing at all (a new file, which becomes a store in place). Otherwise `failure` says what
  /// is wrong.
  static Verdict Check(sqlite3* db, std::string& failure);
};

}  // namespace zv
