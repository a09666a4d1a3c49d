#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/services/AnalyticsValue.h"

namespace zv {

/// An append-only file of JSON objects, one a line, each flushed as it is written, so another
/// process (a test, a tail) sees every event at once. A file that cannot be opened or written is
/// reported once in the log; its events are dropped and nothing else fails.
///
/// Event lines read {"event": name, "params": [{"name", "type", "value"}...], "time": T} where T
/// is the wall-clock time of the write in UTC, ISO-8601 with milliseconds
/// ("2024-03-10T10:00:00.123Z").
class JsonLinesLog {
 public:
  /// Opens `path` for appending; an existing file keeps its lines. The file is private to the
  /// user (0600).
  explicit JsonLinesLog(std::filesystem::path path);
  JsonLinesLog(const JsonLinesLog&) = delete;
  JsonLinesLog& operator=(const JsonLinesLog&) = delete;

  const std::filesystem::path& path() const { return m_path; }
  /// Whether lines reach the file.
  bool isOpen() const { return m_open; }

  /// Appends one event line.
  void AppendEvent(const std::string& event, const AnalyticsParams& params = {});
  /// Appends `line` as it is (compact, on one line).
  void Append(const nlohmann::json& line);

  /// From now on lines wait in memory (up to kMaxHeld) instead of reaching the file.
  void Hold();
  /// Ends a hold: with `write` the waiting lines go out in order and later ones are written;
  /// without, they are dropped, and so is every later line until Release(true).
  void Release(bool write);
  bool held() const { return m_gate == Gate::kHeld; }
  static constexpr std::size_t kMaxHeld = 1000;

  /// A file that reaches this size moves to "<path>.1" (the older ones to ".2" … ".kKeptFiles",
  /// the oldest dropped) and a new one starts, so the events of a long life stay bounded.
  void SetRotation(std::uintmax_t maxBytes, int keptFiles);
  static constexpr std::uintmax_t kDefaultMaxBytes = 4u << 20;
  static constexpr int kDefaultKeptFiles = 3;

  /// Sees each line once it is in the file (so only lines the consent let through).
  using Tap = std::function<void(const nlohmann::json&)>;
  void SetTap(Tap tap) { m_tap = std::move(tap); }

  int writtenCount() const { return m_written; }
  int droppedCount() const { return m_dropped; }

  /// Now in UTC, as the event lines write it.
  static std::string TimeStamp();

 private:
  enum class Gate { kOpen, kHeld, kClosed };
  void Write(const nlohmann::json& line);
  void Open();
  void Rotate();

  std::uintmax_t m_maxBytes = kDefaultMaxBytes;
  int m_keptFiles = kDefaultKeptFiles;
  std::uintmax_t m_bytes = 0;

  Gate m_gate = Gate::kOpen;
  std::vector<nlohmann::json> m_held;
  std::filesystem::path m_path;
  std::ofstream m_out;
  bool m_open = false;
  int m_written = 0;
  int m_dropped = 0;
  Tap m_tap;
};

}  // namespace zv
