#include "platform/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <spdlog/sinks/base_sink.h>

#include <mutex>

// One line to the browser's console at its level: 0 debug, 1 info, 2 warning, 3 error.
// clang-format off
EM_JS(void, zorvane_console_line, (int level, const char* line), {
  var text = UTF8ToString(line);
  if (level >= 3) console.error(text);
  else if (level === 2) console.warn(text);
  else if (level === 1) console.log(text);
  else console.debug(text);
});
// clang-format on
#endif

namespace zv::Log {

#ifdef __EMSCRIPTEN__
namespace {

/// The page's log: each line to the console call of its level, so that a player's console shows
/// warnings only when something is wrong.
class ConsoleSink : public spdlog::sinks::base_sink<std::mutex> {
 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    spdlog::memory_buf_t formatted;
    formatter_->format(msg, formatted);
    std::string line(formatted.data(), formatted.size());
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    zorvane_console_line(ConsoleLevel(msg.level), line.c_str());
  }
  void flush_() override {}

 private:
  static int ConsoleLevel(spdlog::level::level_enum level) {
    switch (level) {
      case spdlog::level::trace:
      case spdlog::level::debug:
        return 0;
      case spdlog::level::info:
        return 1;
      case spdlog::level::warn:
        return 2;
      default:
        return 3;
    }
  }
};

}  // namespace
#endif

void Init(bool verbose) {
  static bool initialised = false;
  if (!initialised) {
#ifdef __EMSCRIPTEN__
    auto logger = std::make_shared<spdlog::logger>("zorvane", std::make_shared<ConsoleSink>());
    spdlog::register_logger(logger);
#else
    auto logger = spdlog::stderr_color_mt("zorvane");
#endif
    spdlog::set_default_logger(logger);
    spdlog::set_pattern("[%H:%M:%S.%e] [%l] %v");
    initialised = true;
  }
  spdlog::set_level(verbose ? spdlog::level::debug : spdlog::level::info);
}

}  // namespace zv::Log
