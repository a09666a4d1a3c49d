#include "app/ScriptDriver.h"

#include <charconv>
#include <cmath>
#include <sstream>
#include <vector>

#include "app/Application.h"
#include "app/UiAutomation.h"
#include "platform/RewardedVideoSdk.h"
#include "platform/StdCompat.h"
#include "platform/Time.h"

namespace zv {

namespace {

std::vector<std::string> SplitWords(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

bool ParseNumber(const std::string& text, double& out) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  auto [ptr, ec] = compat::FromChars(begin, end, out);
  return ec == std::errc() && ptr == end && std::isfinite(out);
}

bool ParseCount(const std::string& text, long long& out) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  auto [ptr, ec] = std::from_chars(begin, end, out);
  return ec == std::errc() && ptr == end && out >= 0;
}

/// The text after the first `skip` words of `line`, trimmed.
std::string RestAfterWords(const std::string& line, int skip) {
  std::size_t pos = 0;
  for (int i = 0; i < skip; ++i) {
    pos = line.find_first_not_of(" \t", pos);
    pos = line.find_first_of(" \t", pos);
    if (pos == std::string::npos) return {};
  }
  const std::size_t start = line.find_first_not_of(" \t", pos);
  if (start == std::string::npos) return {};
  const std::size_t stop = line.find_last_not_of(" \t\r");
  return line.substr(start, stop - start + 1);
}

/// "rider.pelvis.0" as the JSON pointer "/rider/pelvis/0".
std::string DottedToPointer(const std::string& dotted) {
  std::string pointer;
  std::size_t start = 0;
  while (start <= dotted.size()) {
    const std::size_t dot = dotted.find('.', start);
    std::string part = dotted.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    // Escapes of the pointer syntax, so that a key holding them is matched as it is.
    for (std::size_t i = 0; (i = part.find('~', i)) != std::string::npos; i += 2) part.replace(i, 1, "~0");
    for (std::size_t i = 0; (i = part.find('/', i)) != std::string::npos; i += 2) part.replace(i, 1, "~1");
    pointer += "/" + part;
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return pointer;
}

}  // namespace

bool ScriptDriver::Fail(int lineNumber, const std::string& message) {
  m_error = "script line " + std::to_string(lineNumber) + ": " + message;
  return false;
}

int ScriptDriver::Run(std::istream& in) {
  int lineNumber = 0;
  for (std::string line; !m_app.quitting() && std::getline(in, line);) {
    ++lineNumber;
    if (!Execute(line, lineNumber)) return 2;
  }
  return 0;
}

bool ScriptDriver::Execute(const std::string& line, int lineNumber) {
  const std::vector<std::string> words = SplitWords(line);
  if (words.empty() || words[0][0] == '#') return true;
  const std::string& cmd = words[0];
  const std::size_t argc = words.size() - 1;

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
    if (!ParseNumber(words[1], seconds) || seconds < 0) {
      return Fail(lineNumber, "'wait' needs a number of seconds >= 0, got '" + words[1] + "'");
    }
    m_app.RunFor(seconds);
  } else if (cmd == "frames") {
    long long n = 0;
    if (!expectArgs(1)) return false;
    if (!ParseCount(words[1], n)) {
      return Fail(lineNumber, "'frames' needs a whole number >= 0, got '" + words[1] + "'");
    }
    m_app.RunFrames(static_cast<int>(n));
  } else if (cmd == "down") {
    return pointer(PointerEvent::Type::Down);
  } else if (cmd == "up") {
    return pointer(PointerEvent::Type::Up);
  } else if (cmd == "tap") {
    if (!pointer(PointerEvent::Type::Down)) return false;
    m_app.RunFrames(1);
    pointer(PointerEvent::Type::Up);
    m_app.RunFrames(1);
  } else if (cmd == "state") {
    if (!expectArgs(0)) return false;
    m_out << m_app.State().dump() << '\n' << std::flush;
  } else if (cmd == "clock") {
    double seconds = 0;
    if (!expectArgs(1)) return false;
    if (!ParseNumber(words[1], seconds)) {
      return Fail(lineNumber, "'clock' needs a number of seconds, got '" + words[1] + "'");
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
    const nlohmann::json value = nlohmann::json::parse(RestAfterWords(line, 2), nullptr, false);
    if (value.is_discarded()) {
      return Fail(lineNumber, "'remote' value for '" + words[1] + "' is not JSON");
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
    const nlohmann::json value = nlohmann::json::parse(RestAfterWords(line, 2), nullptr, false);
    if (value.is_discarded() || !(value.is_number() || value.is_string())) {
      return Fail(lineNumber, "'set' value for '" + words[1] + "' must be a JSON number or string");
    }
    if (!m_app.SetPreference(words[1], value)) {
      return Fail(lineNumber, "'set' value for '" + words[1] + "' is out of range");
    }
  } else if (cmd == "until") {
    if (argc < 3) return Fail(lineNumber, "'until' takes PATH JSON-VALUE SECONDS");
    double seconds = 0;
    if (!ParseNumber(words.back(), seconds) || seconds < 0) {
      return Fail(lineNumber, "'until' needs a number of seconds >= 0, got '" + words.back() + "'");
    }
    // The value is everything between the path and the seconds, so it may hold spaces.
    std::string valueText = RestAfterWords(line, 2);
    valueText = valueText.substr(0, valueText.rfind(words.back()));
    const nlohmann::json expected = nlohmann::json::parse(valueText, nullptr, false);
    if (expected.is_discarded()) {
      return Fail(lineNumber, "'until' value for '" + words[1] + "' is not JSON");
    }
    const nlohmann::json::json_pointer field(DottedToPointer(words[1]));
    const double deadline = m_app.scene().time().time + seconds;
    while (true) {
      const nlohmann::json state = m_app.State();
      if (state.contains(field) && state.at(field) == expected) break;
      if (m_app.scene().time().time > deadline + GameTime::kSlack || m_app.quitting() ||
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
    if (!UiAutomation::SetWindowVisible(words[1], cmd == "show", error)) {
      return Fail(lineNumber, error);
    }
  } else if (cmd == "click") {
    if (!expectArgs(1)) return false;
    std::string error;
    if (!UiAutomation::Click(m_app.scene(), words[1], error)) return Fail(lineNumber, error);
    // The click's consequences settle in the next frame, as after a real tap.
    m_app.RunFrames(1);
  } else if (cmd == "screenshot") {
    if (argc < 1) return Fail(lineNumber, "'screenshot' takes FILE");
    std::string error;
    if (!m_app.Screenshot(RestAfterWords(line, 1), error)) return Fail(lineNumber, error);
  } else if (cmd == "ad") {
    if (!expectArgs(1)) return false;
    if (words[1] != "finish" && words[1] != "close") {
      return Fail(lineNumber, "'ad' takes finish or close, got '" + words[1] + "'");
    }
    RewardedVideoSdk& ads = m_app.ads();
    if (!(words[1] == "finish" ? ads.Finish() : ads.Close())) {
      return Fail(lineNumber, "no video is on screen");
    }
    m_app.RunFrames(1);
  } else {
    return Fail(lineNumber, "unknown command '" + cmd + "'");
  }
  return true;
}

}  // namespace zv
