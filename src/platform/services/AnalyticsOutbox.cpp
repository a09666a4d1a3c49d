/*
 * Keeps a queue of text lines in a SQLite file, numbered in order of arrival. Push appends and
 * trims the oldest beyond the limit; Front only reads, so a line comes back until Remove is called
 * with its number. The prepared statements are shared, so these methods and size() hold the mutex
 * while using them. If opening or preparing fails, m_db stays null and they do nothing.
 */
#include "platform/services/AnalyticsOutbox.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <random>

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/store/SqliteStatement.h"

namespace zv {
namespace {

constexpr int kBusyTimeoutMs = 2000;

// Four zero-padded 32-bit words give 32 hex digits; a word of 0x1f is written as 0000001f.
std::string RandomId() {
  std::random_device device;
  return fmt::format("{:08x}{:08x}{:08x}{:08x}", device(), device(), device(), device());
}

}  // namespace

// The limit is at least 1, so trimming never removes the event just pushed. The mode given to open
// counts only for a new file; fchmod also tightens an existing one.
AnalyticsOutbox::AnalyticsOutbox(const std::filesystem::path& path, std::int64_t maxQueued)
    : m_maxQueued(maxQueued < 1 ? 1 : maxQueued) {
  // What players do is theirs: the file is made private before SQLite opens it.
  if (const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600); fd >= 0) {
    ::fchmod(fd, 0600);
    ::close(fd);
  }
  // Without SQLITE_OPEN_CREATE, SQLite does not make a missing file itself with wider permissions.
  if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX,
                      nullptr) != SQLITE_OK) {
    Log::Error("Analytics outbox {}: {}; events are not sent", path.string(),
               sqlite::ErrorText(m_db, sqlite3_errcode(m_db)));
    // SQLite usually hands back a handle even when opening fails; it carries the error text and
    // still has to be closed.
    sqlite3_close(m_db);
    m_db = nullptr;
    return;
  }
  sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
  // AUTOINCREMENT: a number once given is never given again, even after its row is gone.
  const bool ready =
      Exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;") &&
      Exec(
          "CREATE TABLE IF NOT EXISTS outbox (seq INTEGER PRIMARY KEY AUTOINCREMENT,"
          " line TEXT NOT NULL);"
          "CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value TEXT NOT NULL);");
  const auto prepare = [this](const char* sql, sqlite3_stmt*& stmt) {
    return sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr) == SQLITE_OK;
  };
  // The tables must exist before these are prepared. The first failure skips the rest, whose
  // pointers stay null.
  if (!ready || !prepare("INSERT INTO outbox (line) VALUES (?1)", m_push) ||
      !prepare("SELECT seq, line FROM outbox ORDER BY seq LIMIT ?1", m_front) ||
      !prepare("DELETE FROM outbox WHERE seq = ?1", m_remove) ||
      !prepare("SELECT COUNT(*) FROM outbox", m_count) ||
      !prepare("DELETE FROM outbox WHERE seq IN (SELECT seq FROM outbox ORDER BY seq LIMIT ?1)",
               m_trim)) {
    Log::Error("Analytics outbox {}: {}; events are not sent", path.string(), sqlite3_errmsg(m_db));
    Close();
    return;
  }
  m_device = LoadOrMakeDevice();
}

AnalyticsOutbox::~AnalyticsOutbox() { Close(); }

// Statements go first, because sqlite3_close refuses a connection that still has some. Null
// pointers are harmless, so this also suits a half-built object and a second call.
void AnalyticsOutbox::Close() {
  for (sqlite3_stmt* stmt : {m_push, m_front, m_remove, m_count, m_trim}) sqlite3_finalize(stmt);
  sqlite3_close(m_db);
  m_db = nullptr;
  m_push = m_front = m_remove = m_count = m_trim = nullptr;
}

bool AnalyticsOutbox::Exec(const char* sql) {
  return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Returns the stored id, or makes and stores one when none can be read. If storing fails, the new
// id still serves this object.
std::string AnalyticsOutbox::LoadOrMakeDevice() {
  SqliteStatement read(m_db, "SELECT value FROM meta WHERE key = 'device'");
  if (read.PrepareResult() == SQLITE_OK && sqlite3_step(read.Get()) == SQLITE_ROW)
    return sqlite::ColumnText(read.Get(), 0);
  const std::string device = RandomId();
  SqliteStatement write(m_db, "INSERT OR IGNORE INTO meta (key, value) VALUES ('device', ?1)");
  sqlite3_bind_text(write.Get(), 1, device.c_str(), -1, SQLITE_TRANSIENT);
  sqlite::StepOnce(write.Get());
  return device;
}

void AnalyticsOutbox::Push(const std::string& line) {
  std::lock_guard lock(m_mutex);
  if (!ok()) return;
  sqlite3_bind_text(m_push, 1, line.data(), static_cast<int>(line.size()), SQLITE_TRANSIENT);
  if (const int rc = sqlite::StepOnce(m_push); rc != SQLITE_DONE) {
    Log::Error("Analytics outbox: an event could not be queued: {}", sqlite::ErrorText(m_db, rc));
    return;
  }
  sqlite3_step(m_count);
  const std::int64_t queued = sqlite3_column_int64(m_count, 0);
  // The reset ends the read, which would otherwise stay open on the database.
  sqlite3_reset(m_count);
  if (queued <= m_maxQueued) return;
  if (m_dropped == 0)
    Log::Warn("Analytics outbox: more than {} events wait; the oldest make way", m_maxQueued);
  // With a limit of 10000 and 10001 queued, one row goes; a file left with 10250 loses 250 at
  // once. The warning above appears only before the first drop of this object.
  sqlite3_bind_int64(m_trim, 1, queued - m_maxQueued);
  sqlite::StepOnce(m_trim);
  m_dropped += queued - m_maxQueued;
}

std::vector<AnalyticsOutbox::Entry> AnalyticsOutbox::Front(std::size_t count) {
  std::lock_guard lock(m_mutex);
  std::vector<Entry> entries;
  if (!ok()) return entries;
  sqlite3_bind_int64(m_front, 1, static_cast<sqlite3_int64>(count));
  while (sqlite3_step(m_front) == SQLITE_ROW)
    entries.push_back({sqlite3_column_int64(m_front, 0), sqlite::ColumnText(m_front, 1)});
  sqlite3_reset(m_front);
  sqlite3_clear_bindings(m_front);
  return entries;
}

void AnalyticsOutbox::Remove(const std::vector<std::int64_t>& seqs) {
  std::lock_guard lock(m_mutex);
  if (!ok() || seqs.empty()) return;
  // One transaction makes the batch a single commit. If the process dies before it, the whole
  // batch stays queued under the same numbers. Numbers no longer in the table delete nothing.
  Exec("BEGIN;");
  for (const std::int64_t seq : seqs) {
    sqlite3_bind_int64(m_remove, 1, seq);
    sqlite::StepOnce(m_remove);
  }
  Exec("COMMIT;");
}

// Also 0 when the database could not be opened.
std::int64_t AnalyticsOutbox::size() {
  std::lock_guard lock(m_mutex);
  if (!ok()) return 0;
  sqlite3_step(m_count);
  const std::int64_t queued = sqlite3_column_int64(m_count, 0);
  sqlite3_reset(m_count);
  return queued;
}

}  // namespace zv
