#pragma once

#include <cstdint>
#include <string>

namespace zv {

/// Plays a replay back on a fresh game and checks that it ends as recorded: the pelvis to the
/// last bit at every checkpoint, the last score, the coins and every store key.
class ReplayPlayer {
 public:
  /// Exit codes of a replay.
  static constexpr int kMatched = 0;
  static constexpr int kCannotReplay = 3;  ///< unreadable, changed, of another build
  static constexpr int kDiverged = 4;      ///< it played, but did not end as recorded

  struct Result {
    int code = kCannotReplay;
    std::string message;
    std::int64_t frames = 0;
    int checkpoints = 0;  ///< checkpoints compared
  };

  /// Plays `path`; `headless` false shows it in a window, paced to real time. The game's data
  /// lives in `dataDir`, whose store is replaced by the recorded one; empty: a temporary
  /// directory, removed afterwards.
  static Result Play(const std::string& path, bool headless, const std::string& dataDir);
};

}  // namespace zv
