/*
 * Appends JSON events to a file, one a line, behind a consent gate. Append asks the gate whether a
 * line is written, kept in m_held or counted as dropped; Release settles the kept lines and sets
 * the gate for later ones. Write rotates the file when the next line would overfill it, and passes
 * the line to the tap only after a successful flush.
 */
#include "platform/services/JsonLinesLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <utility>

#include <fmt/format.h>

#include "platform/core/Log.h"

namespace zv {

JsonLinesLog::JsonLinesLog(std::filesystem::path path) : m_path(std::move(path)) { Open(); }

void JsonLinesLog::SetRotation(std::uintmax_t maxBytes, int keptFiles) {
  m_maxBytes = std::max<std::uintmax_t>(maxBytes, 1);
  m_keptFiles = std::max(keptFiles, 0);
}

void JsonLinesLog::Rotate() {
  m_out.close();
  std::error_code ec;
  const auto numbered = [this](int n) {
    return std::filesystem::path(m_path.string() + "." + std::to_string(n));
  };
  if (m_keptFiles == 0) {
    std::filesystem::remove(m_path, ec);
  } else {
    std::filesystem::remove(numbered(m_keptFiles), ec);
    // Goes from the oldest down so that no file is overwritten before it has moved: with 3 kept,
    // .3 is removed, .2 becomes .3, .1 becomes .2, then the current file becomes .1. Gaps in the
    // numbering only set `ec`, which is ignored.
    for (int n = m_keptFiles - 1; n >= 1; --n)
      std::filesystem::rename(numbered(n), numbered(n + 1), ec);
    std::filesystem::rename(m_path, numbered(1), ec);
  }
  Open();
}

// The mode given to open applies only to a file it creates; fchmod also narrows one that already
// exists.
void JsonLinesLog::Open() {
  // What players do is theirs: the file is readable by them only.
  if (const int fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
      fd >= 0) {
    ::fchmod(fd, 0600);
    ::close(fd);
  }
  m_out.open(m_path, std::ios::out | std::ios::app | std::ios::binary);
  m_open = m_out.is_open();
  std::error_code ec;
  // Counts what earlier launches left in the file, so the size limit holds across launches.
  m_bytes = m_open ? std::filesystem::file_size(m_path, ec) : 0;
  if (ec) m_bytes = 0;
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
  const auto millis = (now.time_since_epoch() % seconds(1)).count();
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", utc.tm_year + 1900,
                     utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
}

void JsonLinesLog::AppendEvent(const std::string& event, const AnalyticsParams& params) {
  // The time is taken here, so a line held for consent keeps the time of its event, not of its
  // release.
  Append({{"event", event}, {"params", AnalyticsParamsToJson(params)}, {"time", TimeStamp()}});
}

void JsonLinesLog::Hold() {
  // A closed gate stays closed: after a refusal, lines are dropped rather than gathered again.
  if (m_gate == Gate::kOpen) m_gate = Gate::kHeld;
}

void JsonLinesLog::Release(bool write) {
  // Moved out first, so a tap that appends during the loop below cannot change the list being
  // walked.
  std::vector<nlohmann::json> held = std::move(m_held);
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
        if (m_dropped == 0) {
          Log::Warn(
              "Event file {}: too many events wait for the consent answer; later ones are dropped",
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
  const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  // An empty file takes a line of any length, as rotating would not help. With a limit of 100 and
  // 60 bytes written, a text of 39 plus its newline still fits; one of 40 rotates.
  if (m_bytes > 0 && m_bytes + text.size() + 1 > m_maxBytes) {
    Rotate();
    if (!m_open) {
      ++m_dropped;
      return;
    }
  }
  m_out << text << '\n';
  m_out.flush();
  m_bytes += text.size() + 1;
  if (!m_out) {
    // Stays off for good: Write returns early from now on and never reaches the Rotate that would
    // reopen the file.
    m_open = false;
    ++m_dropped;
    Log::Error("Event file {}: a write failed; later events are dropped", m_path.string());
    return;
  }
  ++m_written;
  if (m_tap) m_tap(line);
}

}  // namespace zv
