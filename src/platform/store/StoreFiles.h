#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "platform/store/PrefStore.h"

namespace zv {

/// The preference store's database file on disk and the files SQLite keeps beside it (the
/// write-ahead log, its index, a rollback journal): created and kept private to the user, and
/// moved aside together when the database is damaged.
class StoreFiles {
 public:
  /// Whether anything is at `path`, a dangling link included.
  static bool Exists(const std::filesystem::path& path);
  /// Whether something other than a regular file (a directory, a FIFO, a socket, a device) is at
  /// `path`, links followed. Nothing of that kind is ever opened: a FIFO would block the open.
  static bool NotAFile(const std::filesystem::path& path);
  /// NotAFile for the database or any of the files SQLite keeps beside it.
  static bool AnyNotAFile(const std::filesystem::path& db);
  /// Why nothing can be written at `db`, judged from the file system and from the error of the
  /// failed step (`sqliteCode`, `systemErrno`).
  static SaveProblem Diagnose(const std::filesystem::path& db, int sqliteCode, int systemErrno);
  /// Creates `dir` and its parents when nothing is there yet, the last one private (0700).
  static std::error_code CreatePrivateDirectory(const std::filesystem::path& dir);
  /// Creates an empty file private to the user (0600) when nothing is at `path`, so that the
  /// logs SQLite keeps beside it are created private too. A failure is left to the open.
  static void CreatePrivateFile(const std::filesystem::path& path);
  /// Makes the database and its write-ahead log files private (0600) where they exist.
  static void MakePrivate(const std::filesystem::path& db);
  /// Renames the database, then each file beside it, to `<db>.corrupt-<local time>` (with a
  /// number when that name is taken), the moved files private (0600). `movedTo` is set once the
  /// database itself has moved;
  /// false, with `failure` saying which rename failed, when any rename fails.
  static bool MoveAside(const std::filesystem::path& db,
                        std::optional<std::filesystem::path>& movedTo, std::string& failure);
};

}  // namespace zv
