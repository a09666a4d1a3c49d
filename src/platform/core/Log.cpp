/*
 * Sets up spdlog's default logger and its level.
 */
#include "platform/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>

namespace zv::Log {

void Init(bool verbose) {
  static bool initialised = false;
  // Registering a logger name twice makes spdlog throw, so this part runs once; the level follows
  // each call.
  if (!initialised) {
    auto logger = spdlog::stderr_color_mt("zorvane");
    spdlog::set_default_logger(logger);
    spdlog::set_pattern("[%H:%M:%S.%e] [%l] %v");
    initialised = true;
  }
  spdlog::set_level(verbose ? spdlog::level::debug : spdlog::level::info);
}

}  // namespace zv::Log
