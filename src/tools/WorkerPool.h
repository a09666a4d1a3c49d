#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace zv {

/// Runs jobs in child processes, at most `workers` at once: the game's process-wide state
/// allows one game a process, so each job gets a process of its own (forked before any game
/// exists in the parent). A job's result travels back as a JSON file.
class WorkerPool {
 public:
  using Job = std::function<nlohmann::json(int index)>;

  /// Runs jobs 0 to count − 1 and returns their results in job order; a job whose process
  /// failed (a crash, an exception, a non-zero exit) has no result and its failure is named in
  /// `failures`. `workers` of 1 or less runs one at a time.
  static std::vector<std::optional<nlohmann::json>> Run(int count, int workers, const Job& job,
                                                        const std::filesystem::path& scratch,
                                                        std::vector<std::string>& failures);
};

}  // namespace zv
