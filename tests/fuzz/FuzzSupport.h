#pragma once

// What the fuzzers share: log lines formatted as the game formats them but written nowhere (a
// loader logs a line for every faulty value, and a terminal at a hundred thousand lines a second
// would be the fuzzer's whole cost), a scratch directory on a memory file system, and the trap
// for a broken promise.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include <spdlog/sinks/null_sink.h>
#include <spdlog/spdlog.h>

namespace zv::fuzz {

/// A promise of the code under test that does not hold: stops the fuzzer with this input.
inline void Require(bool holds) {
  if (!holds) __builtin_trap();
}

/// Every log line still goes through its formatting, then to a sink that drops it. Set
/// ZORVANE_FUZZ_LOG=1 to see them on standard error instead.
inline void QuietLogs() {
  if (const char* show = std::getenv("ZORVANE_FUZZ_LOG"); show && *show == '1') return;
  auto logger =
      std::make_shared<spdlog::logger>("fuzz", std::make_shared<spdlog::sinks::null_sink_mt>());
  logger->set_level(spdlog::level::debug);  // as the game with -v
  spdlog::set_default_logger(std::move(logger));
}

/// A directory of this process's own, on /dev/shm where there is one (files written for every
/// input then cost no disk), removed when the process ends normally.
inline const std::filesystem::path& ScratchDir(const char* name) {
  static const std::filesystem::path dir = [name] {
    std::error_code ec;
    std::filesystem::path base = "/dev/shm";
    if (!std::filesystem::is_directory(base, ec)) base = std::filesystem::temp_directory_path();
    std::filesystem::path made =
        base / (std::string("zorvane-") + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(made, ec);
    std::filesystem::create_directories(made, ec);
    return made;
  }();
  static const struct Cleanup {
    ~Cleanup() {
      std::error_code ec;
      std::filesystem::remove_all(dir, ec);
    }
  } cleanup;
  return dir;
}

}  // namespace zv::fuzz
