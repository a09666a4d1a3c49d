#pragma once

#include <deque>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace zv {

class Application;
class ScriptDriver;

/// The automation driver for a loop that someone else runs, one call a display frame (the
/// browser's): commands queue up and play over frames, so the page draws while a script plays.
/// Commands that take no time run at once through the same ScriptDriver as the desktop's;
/// `wait`, `frames`, `tap` and `until` are spread over frames. Every scripted frame is the
/// virtual 1/60 s of a scripted desktop run, so a script gives the same game in both.
class FrameScript {
 public:
  enum class Step {
    Idle,    ///< nothing queued: the caller runs the frame itself
    Ran,     ///< a scripted frame ran (or only instant commands did)
    Failed,  ///< a command failed: error() says which line and why; the queue is dropped
  };

  FrameScript(Application& app, ScriptDriver& driver) : m_app(app), m_driver(driver) {}

  /// Queues one command a line, after whatever is queued.
  void Queue(const std::string& text);
  /// Runs the commands due now, and at most one frame.
  Step Advance();
  /// Whether commands are queued or one is in progress.
  bool busy() const { return m_framesLeft > 0 || m_until.has_value() || !m_lines.empty(); }
  const std::string& error() const { return m_error; }

 private:
  struct Line {
    std::string text;
    int number = 0;
  };
  struct Until {
    nlohmann::json::json_pointer field;
    nlohmann::json expected;
    double deadline = 0.0;  ///< scaled game time
    std::string path;
    std::string seconds;
    int number = 0;
    long long framesLeft = 0;
  };

  /// Starts `until`; false (with the driver's message) for a malformed line.
  bool StartUntil(const Line& line);
  /// Whether the awaited value has arrived; sets the error when it never will.
  bool UntilDone();
  Step Fail(std::string message);

  Application& m_app;
  ScriptDriver& m_driver;
  std::deque<Line> m_lines;
  int m_nextNumber = 1;
  long long m_framesLeft = 0;
  std::optional<Until> m_until;
  std::string m_error;
};

}  // namespace zv
