#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace zv {

/// The events waiting to go to the team's collector, in a SQLite file of the data folder
/// (private), so they outlive kills and offline time. Each event gets a number that is never
/// used again on this device; with the device's own id (made once, kept in the file) it names the
/// event to the collector. Safe to use from the game's thread and one sender thread.
class AnalyticsOutbox {
 public:
  static constexpr const char* kFileName = "analytics-outbox.sqlite3";
  /// When this many wait, the oldest make way for new ones.
  static constexpr std::int64_t kDefaultMaxQueued = 10000;

  struct Entry {
    std::int64_t seq = 0;
    std::string line;  ///< the event's JSON object, without "device" and "seq"
  };

  explicit AnalyticsOutbox(const std::filesystem::path& path,
                           std::int64_t maxQueued = kDefaultMaxQueued);
  ~AnalyticsOutbox();
  AnalyticsOutbox(const AnalyticsOutbox&) = delete;
  AnalyticsOutbox& operator=(const AnalyticsOutbox&) = delete;

  bool ok() const { return m_db != nullptr; }
  const std::string& device() const { return m_device; }

  /// Appends an event (committed before it returns).
  void Push(const std::string& line);
  /// The oldest `count` events, oldest first.
  std::vector<Entry> Front(std::size_t count);
  /// Removes the events with these numbers.
  void Remove(const std::vector<std::int64_t>& seqs);
  std::int64_t size();
  std::int64_t droppedCount() const { return m_dropped; }

 private:
  bool Exec(const char* sql);
  void Close();
  std::string LoadOrMakeDevice();

  std::mutex m_mutex;
  sqlite3* m_db = nullptr;
  sqlite3_stmt* m_push = nullptr;
  sqlite3_stmt* m_front = nullptr;
  sqlite3_stmt* m_remove = nullptr;
  sqlite3_stmt* m_count = nullptr;
  sqlite3_stmt* m_trim = nullptr;
  std::int64_t m_maxQueued;
  std::int64_t m_dropped = 0;
  std::string m_device;
};

}  // namespace zv
