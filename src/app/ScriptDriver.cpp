#include "app/ScriptDriver.h"

#include <exception>
#include <sstream>
#include <vector>

#include "app/Application.h"
#include "app/DriverCommands.h"

namespace zv {

namespace {

/// Bounds on what one line may ask for.
constexpr std::size_t kMaxLineBytes = 64 * 1024;

// Splits on any whitespace, so repeated blanks and the '\r' of a CRLF line give no words, and no
// word is ever empty.
std::vector<std::string> SplitWords(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

}  // namespace

// Always returns false, so a branch can record its error and leave in one statement.
bool ScriptDriver::Fail(int lineNumber, const std::string& message) {
  m_error = "script line " + std::to_string(lineNumber) + ": " + message;
  return false;
}

int ScriptDriver::Run(std::istream& in) {
  int lineNumber = 0;
  for (std::string line; !m_app.quitting() && std::getline(in, line);) {
    ++lineNumber;
    if (line.size() > kMaxLineBytes) {
      Fail(lineNumber, "the line is " + std::to_string(line.size()) + " bytes long, more than " +
                           std::to_string(kMaxLineBytes));
      return 2;
    }
    bool ok = false;
    try {
      ok = Execute(line, lineNumber);
    } catch (const std::exception& e) {
      // Whatever a line asks, a bad one is an error of the script, never an abort.
      ok = Fail(lineNumber, std::string("the line cannot be carried out: ") + e.what());
    }
    // A command cut short by a stop signal is no error of the script: the game has quit.
    if (!ok && !m_app.stoppedBySignal()) return 2;
  }
  return 0;
}

bool ScriptDriver::Execute(const std::string& line, int lineNumber) {
  const std::vector<std::string> words = SplitWords(line);
  if (words.empty() || words[0][0] == '#') return true;
  const DriverCommand* command = FindDriverCommand(words[0]);
  if (!command) return Fail(lineNumber, "unknown command '" + words[0] + "'");
  return command->run(DriverCall{m_app, m_out, line, words, lineNumber, m_error});
}

}  // namespace zv
