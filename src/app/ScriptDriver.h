#pragma once

#include <istream>
#include <ostream>
#include <string>

namespace zv {

class Application;

/// The automation driver: reads one command a line and plays it on the application, printing
/// what `state` asks for on `out`. Blank lines and lines starting with '#' are skipped.
class ScriptDriver {
 public:
  ScriptDriver(Application& app, std::ostream& out) : m_app(app), m_out(out) {}

  /// Runs every line of `in`. Returns 0 when the script ended or quit, or 2 after an unknown
  /// command or a malformed line (named with its line number in `error()`).
  int Run(std::istream& in);
  /// Runs one line; false (with error() set) when it is not a valid command.
  bool Execute(const std::string& line, int lineNumber);
  const std::string& error() const { return m_error; }

 private:
  bool Fail(int lineNumber, const std::string& message);

  Application& m_app;
  std::ostream& m_out;
  std::string m_error;
};

}  // namespace zv
