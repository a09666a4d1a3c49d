/*
 * Plays queued script lines across calls to Advance, which works through them until one needs a
 * frame. `wait` and `frames` become a frame count, `tap` is rewritten as four simpler lines and
 * `until` becomes a pending condition; other lines go to the ScriptDriver at once. A frame count
 * is used up before a pending condition is looked at, and both come before the next line. A
 * failure or a quitting game empties all three.
 */
#include "app/FrameScript.h"

#include <charconv>
#include <cmath>
#include <sstream>
#include <vector>

#include "app/Application.h"
#include "app/DriverCommands.h"
#include "app/ScriptDriver.h"
#include "platform/core/JsonLimits.h"
#include "platform/core/StdCompat.h"
#include "platform/core/Time.h"

namespace zv {

namespace {

std::vector<std::string> SplitWords(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// The whole word must be a number: "1.5s" stops the parse before the end and is refused. `out` may
// have been written even when the result is false.
bool ParseSeconds(const std::string& text, double& out) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = compat::FromChars(text.data(), end, out);
  // The driver's bounds: anything else falls through to it and is reported there.
  return ec == std::errc() && ptr == end && std::isfinite(out) && out >= 0 && out <= 1e6;
}

bool ParseCount(const std::string& text, long long& out) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && out >= 0 && out <= 100'000'000;
}

}  // namespace

void FrameScript::Queue(const std::string& text) {
  std::istringstream in(text);
  // Blank lines and comments are numbered too, and the count runs on over calls: after a text of
  // three lines the next one starts at 4.
  for (std::string line; std::getline(in, line);) m_lines.push_back({line, m_nextNumber++});
}

// The message comes by value because Advance passes m_error itself, which is assigned here.
FrameScript::Step FrameScript::Fail(std::string message) {
  m_error = std::move(message);
  m_lines.clear();
  m_framesLeft = 0;
  m_until.reset();
  return Step::Failed;
}

bool FrameScript::StartUntil(const Line& line) {
  const std::vector<std::string> words = SplitWords(line.text);
  double seconds = 0;
  if (words.size() < 4 || !ParseSeconds(words.back(), seconds)) return false;
  // The value is everything between the path and the seconds, so it may hold spaces.
  const std::size_t pathAt = line.text.find(words[1], line.text.find(words[0]) + words[0].size());
  // For "until a.b 3 10" the path starts at 6, the value at 9 and the seconds at 12, so " 3 " goes
  // to the JSON parser, which ignores the spaces.
  const std::size_t valueAt = pathAt + words[1].size();
  const std::size_t secondsAt = line.text.rfind(words.back());
  std::string why;
  nlohmann::json expected = ParseBoundedJson(line.text.substr(valueAt, secondsAt - valueAt), why);
  if (expected.is_discarded()) return false;
  try {
    // The frame limit is one more than the time needs: 2.5 s gives 150 + 1 = 151 frames.
    m_until = Until{nlohmann::json::json_pointer(DottedToPointer(words[1])),
                    std::move(expected),
                    m_app.scene().time().time + seconds,
                    words[1],
                    words.back(),
                    line.number,
                    static_cast<long long>(std::ceil(seconds * 60.0)) + 1};
  } catch (const nlohmann::json::exception&) {
    return false;  // the driver says what is wrong with the path
  }
  return true;
}

bool FrameScript::UntilDone() {
  const Until& u = *m_until;
  // Just the section named by the path's first part is asked for: "rider" for "rider.m_isCrashed".
  // A path without a dot is used whole.
  const nlohmann::json state = m_app.State(u.path.substr(0, u.path.find('.')));
  bool reached = false;
  try {
    // The check for presence comes first because `at` throws on a missing member.
    reached = state.contains(u.field) && state.at(u.field) == u.expected;
  } catch (const nlohmann::json::exception& e) {
    m_error =
        "script line " + std::to_string(u.number) + ": the line cannot be carried out: " + e.what();
    return false;
  }
  if (reached) {
    m_until.reset();
    return true;
  }
  // The limit holds in frames too (60 a second), for while the game's time stands still.
  if (m_app.scene().time().time > u.deadline + GameTime::kSlack || --m_until->framesLeft < 0 ||
      m_app.quitting() || m_app.paused()) {
    m_error = "script line " + std::to_string(u.number) + ": '" + u.path + "' did not become " +
              u.expected.dump() + " within " + u.seconds + " s (it is " +
              (state.contains(u.field) ? state.at(u.field).dump() : "absent") + ")";
  }
  return false;
}

FrameScript::Step FrameScript::Advance() {
  if (!busy()) return Step::Idle;
  while (!m_app.quitting()) {
    if (m_framesLeft > 0) {
      --m_framesLeft;
      m_app.RunFrame();
      return Step::Ran;
    }
    if (m_until) {
      // UntilDone returns false both for "not yet" and for "failed"; a non-empty error tells them
      // apart, so an old message has to go first.
      m_error.clear();
      if (!UntilDone()) {
        if (!m_error.empty()) return Fail(m_error);
        m_app.RunFrame();
        return Step::Ran;
      }
      // An arrived value costs no frame: the next line runs in this same call.
      continue;
    }
    if (m_lines.empty()) return Step::Ran;
    // A copy, since pop_front destroys the element while its text and number are still needed.
    const Line line = m_lines.front();
    m_lines.pop_front();
    const std::vector<std::string> words = SplitWords(line.text);
    if (words.empty() || words[0][0] == '#') continue;
    const std::string& cmd = words[0];
    double seconds = 0;
    long long count = 0;
    // Malformed lines of these fall through to the driver, which names what is wrong.
    if (cmd == "wait" && words.size() == 2 && !m_app.paused() && ParseSeconds(words[1], seconds)) {
      // With frames of 1/60 s, `wait 0.5` is 30 frames, and `wait 0.005` rounds to 0, so the next
      // line follows at once.
      m_framesLeft = std::lround(seconds / Application::kHeadlessFrame);
    } else if (cmd == "frames" && words.size() == 2 && ParseCount(words[1], count)) {
      m_framesLeft = count;
    } else if (cmd == "tap" && (words.size() == 1 || words.size() == 3)) {
      // Down, a frame, up, a frame, as the driver taps.
      const std::string at = words.size() == 3 ? " " + words[1] + " " + words[2] : "";
      // Pushed in reverse, so that `down` ends up at the front. The four lines keep the tap's
      // number, which an error will then name.
      m_lines.push_front({"frames 1", line.number});
      m_lines.push_front({"up" + at, line.number});
      m_lines.push_front({"frames 1", line.number});
      m_lines.push_front({"down" + at, line.number});
    } else if (cmd == "until" && StartUntil(line)) {
      // The loop tests the new condition straight away, before running a frame for it.
      continue;
    } else if (!m_driver.Execute(line.text, line.number)) {
      return Fail(m_driver.error());
    }
  }
  m_lines.clear();
  m_framesLeft = 0;
  m_until.reset();
  return Step::Ran;
}

}  // namespace zv
