/*
 * Turns script text into calls on the application, one line at a time. Run passes each line to
 * Execute, which splits it into words, picks a branch by the first word, checks the arguments and
 * then acts. The first line that fails ends the script, with its number and reason in m_error.
 * Several commands, such as `tap` and `click`, run frames themselves, so the next line meets their
 * result. JSON values are cut from the raw line instead of the word list, which keeps the spaces
 * inside them.
 */
#include "app/ScriptDriver.h"

#include <charconv>
#include <exception>
#include <cmath>
#include <sstream>
#include <vector>

#include "app/Application.h"
#include "app/UiAutomation.h"
#include "platform/core/JsonLimits.h"
#include "platform/services/RewardedVideoSdk.h"
#include "platform/core/StdCompat.h"
#include "platform/core/Time.h"

namespace zv {

namespace {

/// Bounds on what one line may ask for.
constexpr std::size_t kMaxLineBytes = 64 * 1024;
constexpr double kMaxSeconds = 1e6;
// Must stay within the range of int, since `frames` casts the checked count to one.
constexpr long long kMaxFrames = 100'000'000;

// Splits on any whitespace, so repeated blanks and the '\r' of a CRLF line give no words, and no
// word is ever empty.
std::vector<std::string> SplitWords(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// Succeeds only when the whole text is a finite number: "1.5s" stops short of `end` and fails, and
// an infinity or NaN is turned down by isfinite.
bool ParseNumber(const std::string& text, double& out) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  auto [ptr, ec] = compat::FromChars(begin, end, out);
  return ec == std::errc() && ptr == end && std::isfinite(out);
}

// Takes whole numbers from 0 up: "12.5" stops at the dot and fails, "-1" parses but is refused,
// and a value too large for long long comes back as an error in `ec`.
bool ParseCount(const std::string& text, long long& out) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  auto [ptr, ec] = std::from_chars(begin, end, out);
  return ec == std::errc() && ptr == end && out >= 0;
}

/// The text after the first `skip` words of `line`, trimmed.
std::string RestAfterWords(const std::string& line, int skip) {
  // For "set name 5" and `skip` 2, `pos` goes 0, 3, 4, 8; the text then starts at 9 and the result
  // is "5".
  std::size_t pos = 0;
  for (int i = 0; i < skip; ++i) {
    // When no word is left this gives npos, and the next search from npos gives npos again, so one
    // test after both is enough.
    pos = line.find_first_not_of(" \t", pos);
    pos = line.find_first_of(" \t", pos);
    if (pos == std::string::npos) return {};
  }
  const std::size_t start = line.find_first_not_of(" \t", pos);
  if (start == std::string::npos) return {};
  // getline removes only the '\n', so the '\r' that a CRLF line leaves after a value is trimmed
  // here.
  const std::size_t stop = line.find_last_not_of(" \t\r");
  return line.substr(start, stop - start + 1);
}

/// "rider.pelvis.0" as the JSON pointer "/rider/pelvis/0".
std::string DottedToPointer(const std::string& dotted) {
  std::string pointer;
  std::size_t start = 0;
  // `<=` lets a trailing dot yield a last, empty part: "a." becomes "/a/".
  while (start <= dotted.size()) {
    const std::size_t dot = dotted.find('.', start);
    std::string part = dotted.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    // Escapes of the pointer syntax, so that a key holding them is matched as it is.
    for (std::size_t i = 0; (i = part.find('~', i)) != std::string::npos; i += 2) part.replace(i, 1, "~0");
    // Has to follow the '~' pass: the other way round, '/' would become "~1" and then "~01".
    // Stepping by 2 passes over the inserted text; without it the '~' loop would find its own
    // output forever. "a.b/c~d" ends as "/a/b~1c~0d".
    for (std::size_t i = 0; (i = part.find('/', i)) != std::string::npos; i += 2) part.replace(i, 1, "~1");
    pointer += "/" + part;
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return pointer;
}

}  // namespace

// Always returns false, so a branch can record its error and leave in one statement.
bool ScriptDriver::Fail(int lineNumber, const std::string& message) {
  m_error = "script line " + std::to_string(lineNumber) + ": " + message;
  return false;
}

int ScriptDriver::Run(std::istream& in) {
  int lineNumber = 0;
  // Quitting is tested before reading, so after `quit` no further line is taken from `in` and the
  // result is still 0.
  for (std::string line; !m_app.quitting() && std::getline(in, line);) {
    // Blank and comment lines count too, which keeps the numbers in messages equal to those of the
    // script's text.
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
    if (!ok) return 2;
  }
  return 0;
}

bool ScriptDriver::Execute(const std::string& line, int lineNumber) {
  const std::vector<std::string> words = SplitWords(line);
  // Reading the first character is valid because SplitWords gives no empty words. A '#' later in
  // the line is part of an argument and starts no comment.
  if (words.empty() || words[0][0] == '#') return true;
  const std::string& cmd = words[0];
  const std::size_t argc = words.size() - 1;

  // Sets the error itself, so callers only return false. It has to run before words[1] is read,
  // which would otherwise reach past the end of the vector.
  auto expectArgs = [&](std::size_t n) {
    if (argc == n) return true;
    Fail(lineNumber, "'" + cmd + "' takes " + std::to_string(n) + " argument" +
                         (n == 1 ? "" : "s") + ", got " + std::to_string(argc));
    return false;
  };
  auto pointer = [&](PointerEvent::Type type) {
    if (argc != 0 && argc != 2) {
      return Fail(lineNumber, "'" + cmd + "' takes no arguments or X Y");
    }
    // Stays empty when the command has no coordinates, which tells Pointer that none were given.
    std::optional<glm::vec2> at;
    if (argc == 2) {
      double x = 0;
      double y = 0;
      if (!ParseNumber(words[1], x) || !ParseNumber(words[2], y)) {
        return Fail(lineNumber, "'" + cmd + "' needs numeric X Y");
      }
      at = glm::vec2(static_cast<float>(x), static_cast<float>(y));
    }
    m_app.Pointer(type, at);
    return true;
  };

  if (cmd == "wait") {
    double seconds = 0;
    if (!expectArgs(1)) return false;
    if (!ParseNumber(words[1], seconds) || seconds < 0 || seconds > kMaxSeconds) {
      return Fail(lineNumber, "'wait' needs a number of seconds from 0 to 1e6, got '" + words[1] + "'");
    }
    m_app.RunFor(seconds);
  } else if (cmd == "frames") {
    long long n = 0;
    if (!expectArgs(1)) return false;
    if (!ParseCount(words[1], n) || n > kMaxFrames) {
      return Fail(lineNumber, "'frames' needs a whole number from 0 to 1e8, got '" + words[1] + "'");
    }
    m_app.RunFrames(static_cast<int>(n));
  } else if (cmd == "down") {
    return pointer(PointerEvent::Type::Down);
  } else if (cmd == "up") {
    return pointer(PointerEvent::Type::Up);
  } else if (cmd == "tap") {
    if (!pointer(PointerEvent::Type::Down)) return false;
    // The frame between the two events gives the press a frame of its own before the release
    // arrives.
    m_app.RunFrames(1);
    // The result can be ignored: the same words have just passed the same checks for the press, so
    // the release also lands on the same point.
    pointer(PointerEvent::Type::Up);
    m_app.RunFrames(1);
  } else if (cmd == "state") {
    if (!expectArgs(0)) return false;
    // Stored texts that are not valid UTF-8 print with replacement characters.
    m_out << m_app.State().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n'
          << std::flush;
  } else if (cmd == "clock") {
    double seconds = 0;
    if (!expectArgs(1)) return false;
    // Unlike `wait`, this accepts a negative number.
    if (!ParseNumber(words[1], seconds) || std::fabs(seconds) > 1e12) {
      return Fail(lineNumber, "'clock' needs a number of seconds within ±1e12, got '" + words[1] + "'");
    }
    m_app.AdvanceClock(seconds);
  } else if (cmd == "pause") {
    if (!expectArgs(0)) return false;
    m_app.Pause();
  } else if (cmd == "resume") {
    if (!expectArgs(0)) return false;
    m_app.Resume();
  } else if (cmd == "quit") {
    if (!expectArgs(0)) return false;
    m_app.Quit();
  } else if (cmd == "remote") {
    if (argc < 2) return Fail(lineNumber, "'remote' takes KEY JSON-VALUE");
    std::string why;
    // Everything after the key is the value, so `remote key {"a": 1}` passes the whole object on.
    // A value that cannot be parsed comes back as discarded, with the reason in `why`.
    const nlohmann::json value = ParseBoundedJson(RestAfterWords(line, 2), why);
    if (value.is_discarded()) {
      return Fail(lineNumber, "'remote' value for '" + words[1] + "' cannot be used: " + why);
    }
    m_app.SetRemote(words[1], value);
  } else if (cmd == "restart") {
    if (!expectArgs(0)) return false;
    if (!m_app.RestartRun()) return Fail(lineNumber, "there is no game to restart");
    m_app.RunFrames(1);
  } else if (cmd == "autoplay") {
    if (!expectArgs(1)) return false;
    if (words[1] != "on" && words[1] != "off") {
      return Fail(lineNumber, "'autoplay' takes on or off, got '" + words[1] + "'");
    }
    if (!m_app.SetAutoPlay(words[1] == "on")) return Fail(lineNumber, "there is no run loop");
  } else if (cmd == "set") {
    if (argc < 2) return Fail(lineNumber, "'set' takes KEY JSON-VALUE");
    std::string why;
    const nlohmann::json value = ParseBoundedJson(RestAfterWords(line, 2), why);
    // A JSON string needs its quotes: `set name "abc"` passes, while `set name abc` is refused
    // here, as are booleans, null, arrays and objects.
    if (value.is_discarded() || !(value.is_number() || value.is_string())) {
      return Fail(lineNumber, "'set' value for '" + words[1] + "' must be a JSON number or string");
    }
    if (!m_app.SetPreference(words[1], value)) {
      return Fail(lineNumber, "'set' value for '" + words[1] + "' is out of range or of the wrong kind");
    }
  } else if (cmd == "until") {
    if (argc < 3) return Fail(lineNumber, "'until' takes PATH JSON-VALUE SECONDS");
    double seconds = 0;
    if (!ParseNumber(words.back(), seconds) || seconds < 0 || seconds > kMaxSeconds) {
      return Fail(lineNumber, "'until' needs a number of seconds from 0 to 1e6, got '" + words.back() + "'");
    }
    // The value is everything between the path and the seconds, so it may hold spaces.
    std::string valueText = RestAfterWords(line, 2);
    // The seconds are cut off at their last occurrence. In `until a.b 5 5` the text is "5 5", the
    // match is at index 2 and "5 " remains; the first match would leave nothing.
    valueText = valueText.substr(0, valueText.rfind(words.back()));
    std::string why;
    const nlohmann::json expected = ParseBoundedJson(valueText, why);
    if (expected.is_discarded()) {
      return Fail(lineNumber, "'until' value for '" + words[1] + "' cannot be used: " + why);
    }
    const nlohmann::json::json_pointer field(DottedToPointer(words[1]));
    // Counted in the game's own time, from the moment the command starts.
    const double deadline = m_app.scene().time().time + seconds;
    // The limit holds in frames too (60 a second), for while the game's time stands still.
    const long long frameLimit = static_cast<long long>(std::ceil(seconds * 60.0)) + 1;
    // The state is compared before a frame is run, so a value that already matches succeeds even
    // with 0 seconds. For 2 seconds the frame limit is 121, and 122 is the first count to exceed
    // it.
    for (long long frame = 0;; ++frame) {
      // Only the first part of the path goes to State, "rider" for "rider.pelvis.0". The pointer
      // still starts at the root, so the result must hold that key at its top level.
      const nlohmann::json state = m_app.State(words[1].substr(0, words[1].find('.')));
      // `contains` comes first because `at` throws on a missing field. Numbers compare by value,
      // so 1 matches 1.0.
      if (state.contains(field) && state.at(field) == expected) break;
      // Tested after the comparison, so a value reached in the last allowed frame counts. A pause
      // or a quit ends the wait at once, with the same message as a timeout.
      if (m_app.scene().time().time > deadline + GameTime::kSlack || frame > frameLimit || m_app.quitting() ||
          m_app.paused()) {
        return Fail(lineNumber, "'" + words[1] + "' did not become " + expected.dump() + " within " +
                                    words.back() + " s (it is " +
                                    (state.contains(field) ? state.at(field).dump() : "absent") +
                                    ")");
      }
      m_app.RunFrames(1);
    }
  } else if (cmd == "show" || cmd == "hide") {
    if (!expectArgs(1)) return false;
    std::string error;
    if (!m_app.SetWindowVisible(words[1], cmd == "show", error)) {
      return Fail(lineNumber, error);
    }
  } else if (cmd == "click") {
    if (!expectArgs(1)) return false;
    std::string error;
    if (!m_app.Click(words[1], error)) return Fail(lineNumber, error);
    // The click's consequences settle in the next frame, as after a real tap.
    m_app.RunFrames(1);
  } else if (cmd == "screenshot") {
    if (argc < 1) return Fail(lineNumber, "'screenshot' takes FILE");
    std::string error;
    // The rest of the line is the file name, so it may contain spaces.
    if (!m_app.Screenshot(RestAfterWords(line, 1), error)) return Fail(lineNumber, error);
  } else if (cmd == "ad") {
    if (!expectArgs(1)) return false;
    if (words[1] != "finish" && words[1] != "close") {
      return Fail(lineNumber, "'ad' takes finish or close, got '" + words[1] + "'");
    }
    // `finish` passes true and `close` passes false; without a video the command fails before the
    // frame below is run.
    if (!m_app.EndAd(words[1] == "finish")) {
      return Fail(lineNumber, "no video is on screen");
    }
    m_app.RunFrames(1);
  } else {
    return Fail(lineNumber, "unknown command '" + cmd + "'");
  }
  return true;
}

}  // namespace zv
