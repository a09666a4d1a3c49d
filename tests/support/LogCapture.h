#pragma once

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

namespace zv::test {

/// Collects the lines the default logger writes while it lives (they still reach the other sinks).
class LogCapture {
 public:
  LogCapture() : m_sink(std::make_shared<Sink>()) {
    spdlog::default_logger()->sinks().push_back(m_sink);
  }
  ~LogCapture() {
    auto& sinks = spdlog::default_logger()->sinks();
    sinks.erase(std::remove(sinks.begin(), sinks.end(), m_sink), sinks.end());
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  /// Every message so far, without level or time.
  std::vector<std::string> Lines() const {
    std::vector<std::string> out;
    for (const auto& [level, text] : m_sink->lines) out.push_back(text);
    return out;
  }
  /// The messages of one level ("error", "warning", "info").
  std::vector<std::string> Lines(const std::string& level) const {
    std::vector<std::string> out;
    for (const auto& [l, text] : m_sink->lines) {
      if (l == level) out.push_back(text);
    }
    return out;
  }
  void Clear() { m_sink->lines.clear(); }

 private:
  struct Sink : spdlog::sinks::base_sink<std::mutex> {
    std::vector<std::pair<std::string, std::string>> lines;

   protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
      const auto level = spdlog::level::to_string_view(msg.level);
      lines.emplace_back(std::string(level.data(), level.size()),
                         std::string(msg.payload.data(), msg.payload.size()));
    }
    void flush_() override {}
  };

  std::shared_ptr<Sink> m_sink;
};

}  // namespace zv::test
