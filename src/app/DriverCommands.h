#pragma once

#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace zv {

class Application;

/// One line of a driver script as a command sees it, with what a command needs to act and to
/// fail: the application, where `state` prints, and the error it sets.
struct DriverCall {
  Application& app;
  std::ostream& out;
  /// The whole line, for arguments that may hold spaces.
  const std::string& line;
  /// The line's words; the first is the command's name.
  const std::vector<std::string>& words;
  int lineNumber;
  std::string& error;

  const std::string& name() const { return words[0]; }
  std::size_t argc() const { return words.size() - 1; }
  /// Sets the error "script line N: message"; always false.
  bool Fail(const std::string& message) const;
  /// True when the line has exactly `n` arguments; otherwise fails saying how many it takes.
  bool ExpectArgs(std::size_t n) const;
};

/// One row of the driver's command table: the forms it is written in (each starting with the
/// command's name), what it does in the README's words, and the action shared by its forms.
struct DriverCommand {
  std::vector<const char*> forms;
  const char* help;
  /// False (with the call's error set) for a malformed line or a command that cannot be done.
  bool (*run)(const DriverCall&);
};

/// Every command of the driver, in the order the README lists them.
std::span<const DriverCommand> DriverCommands();
/// The row whose forms start with `name`, or null for an unknown command.
const DriverCommand* FindDriverCommand(const std::string& name);
/// The README's table of the commands: a header row and one row a command, in Markdown.
std::string DriverCommandsMarkdown();
/// The commands as the `help` command and `--help` list them: one form a line, then its meaning.
std::string DriverCommandsHelp();
/// A state field's dotted path ("rider.pelvis.0") as the JSON pointer "/rider/pelvis/0", keys
/// holding the pointer syntax's own characters escaped so that they are matched as they are.
std::string DottedToPointer(const std::string& dotted);

}  // namespace zv
