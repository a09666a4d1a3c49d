/*
 * File-system helpers for a SQLite database and the side files that belong to it, which are
 * checked, made private and moved together. None of them opens the database; they work on paths,
 * and Diagnose turns the codes of a failed step plus the current permissions into a cause. Link
 * handling differs on purpose of the check: Exists looks at the path itself, NotAFile at what it
 * leads to.
 */
#include "platform/store/StoreFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace zv {

namespace {

/// The files SQLite keeps beside a database: the write-ahead log, its index, a rollback journal.
constexpr const char* kSideFiles[] = {"-wal", "-shm", "-journal"};

// Local time as digits with one dash, without colons or spaces, so it fits in a file name.
// localtime_r writes to the local struct instead of a buffer shared between threads.
std::string Timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32] = {};
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// Appends to the full name and keeps the extension: prefs.sqlite3 becomes prefs.sqlite3-wal, the
// name SQLite itself uses.
std::filesystem::path WithSuffix(const std::filesystem::path& path, const char* suffix) {
  return std::filesystem::path(path.string() + suffix);
}

/// Makes a regular file at `path` private (0600); anything else is left as it is.
void KeepPrivate(const std::filesystem::path& path) {
  std::error_code ec;
  if (std::filesystem::symlink_status(path, ec).type() == std::filesystem::file_type::regular)
    std::filesystem::permissions(
        path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, ec);
}

}  // namespace

// stat follows links, so a link to a regular file passes. A missing path or a dangling link makes
// stat fail and gives false, which lets a new store be created; a directory gives true.
bool StoreFiles::NotAFile(const std::filesystem::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
}

bool StoreFiles::AnyNotAFile(const std::filesystem::path& db) {
  if (NotAFile(db)) return true;
  for (const char* side : kSideFiles) {
    if (NotAFile(WithSuffix(db, side))) return true;
  }
  return false;
}

// The first matching cause wins, so a full disk is reported even if the directory is also
// read-only.
SaveProblem StoreFiles::Diagnose(const std::filesystem::path& db, int sqliteCode, int systemErrno) {
  // SQLite's primary result codes for a full disk and a read-only database.
  constexpr int kSqliteReadOnly = 8;
  constexpr int kSqliteFull = 13;
  if (AnyNotAFile(db)) return SaveProblem::kNotAFile;
  // The low byte of an extended result code is its primary code: 264 & 0xff is 8.
  if ((sqliteCode & 0xff) == kSqliteFull || systemErrno == ENOSPC || systemErrno == EDQUOT ||
      systemErrno == EFBIG)
    return SaveProblem::kDiskFull;
  const std::filesystem::path dir = db.has_parent_path() ? db.parent_path() : ".";
  // Existence is tested first because access also fails for a missing file, which is not a locked
  // one. The directory counts as well, since SQLite creates its side files there.
  const bool fileLocked = Exists(db) && ::access(db.c_str(), W_OK) != 0;
  if (fileLocked || ::access(dir.c_str(), W_OK) != 0 || (sqliteCode & 0xff) == kSqliteReadOnly ||
      systemErrno == EROFS || systemErrno == EACCES || systemErrno == EPERM)
    return SaveProblem::kReadOnly;
  return SaveProblem::kOther;
}

// Does not follow links, so a dangling link exists. An error other than "not found" also counts as
// existing, which keeps callers from treating an unreadable path as free.
bool StoreFiles::Exists(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found;
}

std::error_code StoreFiles::CreatePrivateDirectory(const std::filesystem::path& dir) {
  std::error_code ec;
  // A directory that is already there keeps its permissions.
  if (!Exists(dir)) {
    std::filesystem::create_directories(dir, ec);
    if (!ec) std::filesystem::permissions(dir, std::filesystem::perms::owner_all, ec);
  }
  return ec;
}

void StoreFiles::CreatePrivateFile(const std::filesystem::path& path) {
  if (Exists(path)) return;
  // O_EXCL refuses a path that has appeared since the check, links included, and the mode applies
  // from creation. The descriptor is not needed, as SQLite opens the file itself.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd >= 0) ::close(fd);
}

void StoreFiles::MakePrivate(const std::filesystem::path& db) {
  std::error_code ec;
  constexpr auto kPrivate =
      std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;
  for (const std::string& file : {db.string(), db.string() + "-wal", db.string() + "-shm"}) {
    if (Exists(file)) std::filesystem::permissions(file, kPrivate, ec);
  }
}

bool StoreFiles::MoveAside(const std::filesystem::path& db,
                           std::optional<std::filesystem::path>& movedTo, std::string& failure) {
  const std::string base = db.string() + ".corrupt-" + Timestamp();
  std::filesystem::path aside = base;
  // A rename replaces an existing target silently, so the side names must be free too, or an older
  // copy's log could be lost.
  const auto taken = [](const std::filesystem::path& candidate) {
    if (Exists(candidate)) return true;
    for (const char* side : kSideFiles) {
      if (Exists(WithSuffix(candidate, side))) return true;
    }
    return false;
  };
  // Tries the plain name, then endings -2, -3 and so on, for copies made within the same second.
  for (int n = 2; taken(aside); ++n) aside = base + "-" + std::to_string(n);
  std::error_code ec;
  std::filesystem::rename(db, aside, ec);
  if (ec) {
    failure = "rename to " + aside.string() + ": " + ec.message();
    return false;
  }
  // Set as soon as the database has moved, so it is filled even if moving a side file then fails.
  movedTo = aside;
  // The copy holds the player's whole progress: private, whatever the umask said.
  KeepPrivate(aside);
  // A log left beside a fresh file would be replayed into it or deleted, so it goes too.
  for (const char* side : kSideFiles) {
    const std::filesystem::path from = WithSuffix(db, side);
    if (!Exists(from)) continue;
    // The suffix follows the new name, so SQLite still finds the log that belongs to the copy.
    std::filesystem::rename(from, WithSuffix(aside, side), ec);
    if (ec) {
      failure = "rename of " + from.string() + ": " + ec.message();
      return false;
    }
    KeepPrivate(WithSuffix(aside, side));
  }
  return true;
}

}  // namespace zv
