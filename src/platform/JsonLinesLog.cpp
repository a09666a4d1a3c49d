/*
 * Appends events to a file as one JSON object per line, behind a gate with three states. Depending
 * on the gate, Append writes a line, keeps it in memory or counts it as dropped; Release later
 * settles the kept lines. A failed open or write leaves m_open false, and Write then only counts.
 */
#include "platform/JsonLinesLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <utility>

#include <fmt/format.h>

#include "platform/Log.h"

namespace zv {

JsonLinesLog::JsonLinesLog(std::filesystem::path path) : m_path(std::move(path)) {
  // What players do is theirs: the file is readable by them only.
  if (const int fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
      fd >= 0) {
    ::fchmod(fd, 0600);
    ::close(fd);
  }
  m_out.open(m_path, std::ios::out | std::ios::app | std::ios::binary);
  m_open = m_out.is_open();
  if (!m_open) {
    Log::Error("Event file {}: cannot open it for appending; its events are dropped",
               m_path.string());
  }
}

std::string JsonLinesLog::TimeStamp() {
  using namespace std::chrono;
  const auto now = time_point_cast<milliseconds>(system_clock::now());
  const std::time_t whole = system_clock::to_time_t(now);
  std::tm utc{};
  gmtime_r(&whole, &utc);
  // The part below a whole second: 1500 ms since the epoch gives 500, printed as ".500".
  const auto millis = (now.time_since_epoch() % seconds(1)).count();
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", utc.tm_year + 1900,
                     utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
}

void JsonLinesLog::AppendEvent(const std::string& event, const AnalyticsParams& params) {
  Append({{"event", event}, {"params", AnalyticsParamsToJson(params)}, {"time", TimeStamp()}});
}

void JsonLinesLog::Hold() {
  // A closed gate stays closed; only an open one can be held.
  if (m_gate == Gate::kOpen) m_gate = Gate::kHeld;
}

void JsonLinesLog::Release(bool write) {
  std::vector<nlohmann::json> held = std::move(m_held);
  // A moved-from vector has no guaranteed content, so it is emptied explicitly.
  m_held.clear();
  m_gate = write ? Gate::kOpen : Gate::kClosed;
  if (!write) {
    m_dropped += static_cast<int>(held.size());
    return;
  }
  for (const nlohmann::json& line : held) Write(line);
}

void JsonLinesLog::Append(const nlohmann::json& line) {
  switch (m_gate) {
    case Gate::kOpen:
      Write(line);
      return;
    case Gate::kHeld:
      if (m_held.size() < kMaxHeld) {
        m_held.push_back(line);
      } else {
        // Warns only while nothing has been dropped yet, so a full queue does not log once per
        // event.
        if (m_dropped == 0) {
          Log::Warn("Event file {}: too many events wait for the consent answer; later ones are dropped",
                    m_path.string());
        }
        ++m_dropped;
      }
      return;
    case Gate::kClosed:
      ++m_dropped;
      return;
  }
}

void JsonLinesLog::Write(const nlohmann::json& line) {
  if (!m_open) {
    ++m_dropped;
    return;
  }
  // Texts that are not valid UTF-8 are written with replacement characters, never refused.
  m_out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  // Flushing before the check makes a failure show on this line, not on a later one.
  m_out.flush();
  if (!m_out) {
    m_open = false;
    ++m_dropped;
    Log::Error("Event file {}: a write failed; later events are dropped", m_path.string());
    return;
  }
  ++m_written;
}

}  // namespace zv
