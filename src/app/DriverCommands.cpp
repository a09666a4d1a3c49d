/*
 * Turns one split script line into an action on the application. A table pairs each command's
 * written forms and help text with the function that runs it; lookup by name, the Markdown table
 * and the terminal help all read the same rows. A command checks its argument count first, then
 * parses its words or the raw line, and only after that acts on the application. Failures go
 * through DriverCall::Fail, which notes the script line and returns false. Tap, click, ad and
 * restart also run a frame or two, so that their effects settle before the command returns.
 */
#include "app/DriverCommands.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <sstream>

#include "app/Application.h"
#include "platform/core/JsonLimits.h"
#include "platform/core/StdCompat.h"
#include "platform/core/Time.h"

namespace zv {
namespace {

/// Bounds on what one line may ask for.
constexpr double kMaxSeconds = 1e6;
// Must stay within the range of int, because Frames narrows the checked count to int for
// RunFrames.
constexpr long long kMaxFrames = 100'000'000;

// The whole text must be one number: "1.5" passes, while "1.5s" stops short of `end` and is
// refused. The finite check turns away infinities and NaN, which would slip through or upset the
// range checks of the callers. Use `out` only after a true result.
bool ParseNumber(const std::string& text, double& out) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  auto [ptr, ec] = compat::FromChars(begin, end, out);
  return ec == std::errc() && ptr == end && std::isfinite(out);
}

// Whole numbers only: "1e3" stops at the 'e' and is refused, "-1" parses but fails the sign check,
// and a value too large for long long comes back as an error code. `out` may already be changed
// when the result is false, as "12x" leaves 12 in it.
bool ParseCount(const std::string& text, long long& out) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  auto [ptr, ec] = std::from_chars(begin, end, out);
  return ec == std::errc() && ptr == end && out >= 0;
}

/// The text after the first `skip` words of `line`, trimmed.
std::string RestAfterWords(const std::string& line, int skip) {
  // Each round steps over blanks and then over one word, leaving `pos` at the blank after it. For
  // "set name  a b" with a skip of 2, `pos` ends after "name" and the result is "a b". A line that
  // ends within the skipped words gives an empty string.
  std::size_t pos = 0;
  for (int i = 0; i < skip; ++i) {
    pos = line.find_first_not_of(" \t", pos);
    pos = line.find_first_of(" \t", pos);
    if (pos == std::string::npos) return {};
  }
  const std::size_t start = line.find_first_not_of(" \t", pos);
  if (start == std::string::npos) return {};
  // The carriage return is trimmed as well, so a script saved with Windows line ends does not
  // carry it into a file name or value.
  const std::size_t stop = line.find_last_not_of(" \t\r");
  return line.substr(start, stop - start + 1);
}

// ---- the commands -----------------------------------------------------------------------------

bool Wait(const DriverCall& c) {
  // The argument count is checked before words[1] is read, since a bare "wait" has no such word.
  // The other commands keep the same order.
  double seconds = 0;
  if (!c.ExpectArgs(1)) return false;
  if (!ParseNumber(c.words[1], seconds) || seconds < 0 || seconds > kMaxSeconds) {
    return c.Fail("'wait' needs a number of seconds from 0 to 1e6, got '" + c.words[1] + "'");
  }
  c.app.RunFor(seconds);
  return true;
}

bool Frames(const DriverCall& c) {
  long long n = 0;
  if (!c.ExpectArgs(1)) return false;
  if (!ParseCount(c.words[1], n) || n > kMaxFrames) {
    return c.Fail("'frames' needs a whole number from 0 to 1e8, got '" + c.words[1] + "'");
  }
  c.app.RunFrames(static_cast<int>(n));
  return true;
}

/// A finger down or up, at the line's X Y or the centre of the screen.
bool Finger(const DriverCall& c, PointerEvent::Type type) {
  // A lone X is refused rather than paired with a default Y. With no arguments `at` stays empty,
  // which leaves the choice of the point to the application.
  if (c.argc() != 0 && c.argc() != 2) return c.Fail("'" + c.name() + "' takes no arguments or X Y");
  std::optional<glm::vec2> at;
  if (c.argc() == 2) {
    double x = 0;
    double y = 0;
    if (!ParseNumber(c.words[1], x) || !ParseNumber(c.words[2], y)) {
      return c.Fail("'" + c.name() + "' needs numeric X Y");
    }
    at = glm::vec2(static_cast<float>(x), static_cast<float>(y));
  }
  c.app.Pointer(type, at);
  return true;
}

// The row in the table lists just these two names, so whatever is not "down" counts as up. A
// further form in that row would need its own case here.
bool DownOrUp(const DriverCall& c) {
  return Finger(c, c.name() == "down" ? PointerEvent::Type::Down : PointerEvent::Type::Up);
}

// The frame between down and up lets the game see the finger held, and the one after it lets the
// release take effect. The second Finger call's result is dropped because it parses the same words
// as the first, which has already succeeded.
bool Tap(const DriverCall& c) {
  if (!Finger(c, PointerEvent::Type::Down)) return false;
  c.app.RunFrames(1);
  Finger(c, PointerEvent::Type::Up);
  c.app.RunFrames(1);
  return true;
}

bool State(const DriverCall& c) {
  if (!c.ExpectArgs(0)) return false;
  // Stored texts that are not valid UTF-8 print with replacement characters.
  c.out << c.app.State().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n'
        << std::flush;
  return true;
}

// The bound applies to the magnitude, so negative seconds are passed on too.
bool Clock(const DriverCall& c) {
  double seconds = 0;
  if (!c.ExpectArgs(1)) return false;
  if (!ParseNumber(c.words[1], seconds) || std::fabs(seconds) > 1e12) {
    return c.Fail("'clock' needs a number of seconds within ±1e12, got '" + c.words[1] + "'");
  }
  c.app.AdvanceClock(seconds);
  return true;
}

bool PauseOrResume(const DriverCall& c) {
  if (!c.ExpectArgs(0)) return false;
  if (c.name() == "pause") {
    c.app.Pause();
  } else {
    c.app.Resume();
  }
  return true;
}

bool Back(const DriverCall& c) {
  if (!c.ExpectArgs(0)) return false;
  c.app.Back();
  return true;
}

bool Quit(const DriverCall& c) {
  if (!c.ExpectArgs(0)) return false;
  c.app.Quit();
  return true;
}

// The value is taken from the raw line, not from the split words, so that JSON with spaces such as
// {"a": 1} arrives whole. A parse that fails yields a discarded value, and `why` then holds the
// reason for the message.
bool Remote(const DriverCall& c) {
  if (c.argc() < 2) return c.Fail("'remote' takes KEY JSON-VALUE");
  std::string why;
  const nlohmann::json value = ParseBoundedJson(RestAfterWords(c.line, 2), why);
  if (value.is_discarded()) {
    return c.Fail("'remote' value for '" + c.words[1] + "' cannot be used: " + why);
  }
  c.app.SetRemote(c.words[1], value);
  return true;
}

// The application's own message is passed through Fail, which puts the script line number in front
// of it. Click and Screenshot do the same.
bool ShowOrHide(const DriverCall& c) {
  if (!c.ExpectArgs(1)) return false;
  std::string error;
  if (!c.app.SetWindowVisible(c.words[1], c.name() == "show", error)) return c.Fail(error);
  return true;
}

bool Click(const DriverCall& c) {
  if (!c.ExpectArgs(1)) return false;
  std::string error;
  if (!c.app.Click(c.words[1], error)) return c.Fail(error);
  // The click's consequences settle in the next frame, as after a real tap.
  c.app.RunFrames(1);
  return true;
}

// The word is checked before EndAd is called, so a misspelt one is reported as such and does not
// close the video without its reward.
bool Ad(const DriverCall& c) {
  if (!c.ExpectArgs(1)) return false;
  if (c.words[1] != "finish" && c.words[1] != "close") {
    return c.Fail("'ad' takes finish or close, got '" + c.words[1] + "'");
  }
  if (!c.app.EndAd(c.words[1] == "finish")) return c.Fail("no video is on screen");
  c.app.RunFrames(1);
  return true;
}

bool Restart(const DriverCall& c) {
  if (!c.ExpectArgs(0)) return false;
  if (!c.app.RestartRun()) return c.Fail("there is no game to restart");
  c.app.RunFrames(1);
  return true;
}

bool AutoPlay(const DriverCall& c) {
  if (!c.ExpectArgs(1)) return false;
  if (c.words[1] != "on" && c.words[1] != "off") {
    return c.Fail("'autoplay' takes on or off, got '" + c.words[1] + "'");
  }
  if (!c.app.SetAutoPlay(c.words[1] == "on")) return c.Fail("there is no run loop");
  return true;
}

// Stricter than Remote: booleans, null, arrays and objects parse but are refused here, before
// SetPreference judges the key's range and kind.
bool Set(const DriverCall& c) {
  if (c.argc() < 2) return c.Fail("'set' takes KEY JSON-VALUE");
  std::string why;
  const nlohmann::json value = ParseBoundedJson(RestAfterWords(c.line, 2), why);
  if (value.is_discarded() || !(value.is_number() || value.is_string())) {
    return c.Fail("'set' value for '" + c.words[1] + "' must be a JSON number or string");
  }
  if (!c.app.SetPreference(c.words[1], value)) {
    return c.Fail("'set' value for '" + c.words[1] + "' is out of range or of the wrong kind");
  }
  return true;
}

// The file name is the rest of the line, so it may hold spaces without quotes.
bool Screenshot(const DriverCall& c) {
  if (c.argc() < 1) return c.Fail("'screenshot' takes FILE");
  std::string error;
  if (!c.app.Screenshot(RestAfterWords(c.line, 1), error)) return c.Fail(error);
  return true;
}

// Looks at the field before running any frame, so a value that already matches succeeds at once.
// Each round tests the value first and the limits second, so a match on the last permitted frame
// still counts. The comparison is exact: 60 equals 60.0, but a float field has to match to the
// last bit.
bool Until(const DriverCall& c) {
  if (c.argc() < 3) return c.Fail("'until' takes PATH JSON-VALUE SECONDS");
  const std::string& secondsText = c.words.back();
  double seconds = 0;
  if (!ParseNumber(secondsText, seconds) || seconds < 0 || seconds > kMaxSeconds) {
    return c.Fail("'until' needs a number of seconds from 0 to 1e6, got '" + secondsText + "'");
  }
  // The value is everything between the path and the seconds, so it may hold spaces.
  std::string valueText = RestAfterWords(c.line, 2);
  // The seconds are the last word, so their last occurrence is the one to cut. For "until a.b 5 5"
  // the rest is "5 5", and cutting at the second 5 leaves "5 " as the value.
  valueText = valueText.substr(0, valueText.rfind(secondsText));
  std::string why;
  const nlohmann::json expected = ParseBoundedJson(valueText, why);
  if (expected.is_discarded()) {
    return c.Fail("'until' value for '" + c.words[1] + "' cannot be used: " + why);
  }
  // DottedToPointer starts each part with a slash and escapes the special characters, so the
  // pointer's constructor gets well-formed text whatever the script wrote.
  const nlohmann::json::json_pointer field(DottedToPointer(c.words[1]));
  Application& app = c.app;
  const double deadline = app.scene().time().time + seconds;
  // The limit holds in frames too (60 a second), for while the game's time stands still.
  const long long frameLimit = static_cast<long long>(std::ceil(seconds * 60.0)) + 1;
  for (long long frame = 0;; ++frame) {
    // Just the section named by the first part of the path is asked for, "data" for
    // "data.s_isGameOver", which spares building the whole state on every frame. A path without a
    // dot is passed whole.
    const nlohmann::json state = app.State(c.words[1].substr(0, c.words[1].find('.')));
    if (state.contains(field) && state.at(field) == expected) return true;
    // The slack keeps rounding in the summed frame times from ending the wait early. For 2 seconds
    // the frame limit is 121. A quitting or paused application ends the wait at once instead of
    // running the limit out.
    if (app.scene().time().time > deadline + GameTime::kSlack || frame > frameLimit ||
        app.quitting() || app.paused()) {
      return c.Fail("'" + c.words[1] + "' did not become " + expected.dump() + " within " +
                    secondsText + " s (it is " +
                    (state.contains(field) ? state.at(field).dump() : "absent") + ")");
    }
    app.RunFrames(1);
  }
}

bool Help(const DriverCall& c) {
  if (!c.ExpectArgs(0)) return false;
  c.out << DriverCommandsHelp() << std::flush;
  return true;
}

// One row per action; forms that share a function stand together. Each form must start with the
// command's name and a space, or be the name alone, because lookup compares that first word. Forms
// and help are copied unescaped into a Markdown table, so a '|' in them would split a cell.
const DriverCommand kCommands[] = {
    {{"wait SECONDS"},
     "let that much time pass (60 frames a second; while paused only the clock moves)",
     Wait},
    {{"frames N"}, "run N frames", Frames},
    {{"down [X Y]", "up [X Y]"},
     "a finger goes down or up (default: the centre of the screen)",
     DownOrUp},
    {{"tap [X Y]"}, "down, one frame, up, one frame", Tap},
    {{"state"},
     "print one JSON object on one line: `frame`, `time`, `realTime`, `paused`, `now`, `stats` "
     "(every stored property by name, with `DaysFromStart`), `time_scale`, `data` (the run "
     "state), `rider` (jump and road state, flags, pelvis position and velocity, fuel left), "
     "`camera` (position, far clip, orthographic), `level` (the z of the jumpers and bike "
     "drivers, `m_mapIndex`), `map` (`m_index`, tiles), `windows` (each window by class name, "
     "and `PauseMenu`, `ConsentDialog`, `ConsentForm` and `RewardedVideoOverlay`, with "
     "`visible`, `texts` by object path, the paths of its `buttons`, and `overflow`: the paths "
     "of visible texts that after wrapping and shrinking still come nearer than 4 pixels to "
     "their box's or the screen's edges, or cover an icon or badge beside them), `ads` (`ready`, "
     "`showing`, `impressions`, `ad_impr_rewarded`)",
     State},
    {{"clock SECONDS"},
     "move the trusted clock forward; the save is marked as a debug save",
     Clock},
    {{"pause", "resume"}, "the application is paused (it saves) or resumed", PauseOrResume},
    {{"quit"}, "the application quits (it saves) and the game exits 0", Quit},
    {{"back"},
     "the back key (Escape): closes the window on top, pauses a run in flight, and on the main "
     "menu asks before quitting",
     Back},
    {{"remote KEY JSON-VALUE"},
     "deliver a remote setting, e.g. `remote hats_interval 120`",
     Remote},
    {{"show CLASS", "hide CLASS"},
     "show or hide a window by its class name, e.g. `show WndSettings`",
     ShowOrHide},
    {{"click PATH"},
     "press the button or toggle at an object path, e.g. `click ConsentDialog/BtnAccept`, "
     "`click UIProc/WndSettings/RowLanguage/BtnLanguage`, `click UIProc/WndSettings/BtnOk`, "
     "`click UIProc/WndMainMenu/BottomMenu/BtnUpgradeJump`, `click UIProc/WndGameOver/BtnGet` "
     "(or `BtnGetX2`), `click UIProc/WndOfflineMoney/BtnGet`; it must be visible and "
     "interactable",
     Click},
    {{"ad finish", "ad close"},
     "end the rewarded video on screen with its reward, or close it early without",
     Ad},
    {{"restart"},
     "start the next run at once, without the result screen's payout (automation only)",
     Restart},
    {{"autoplay on", "autoplay off"}, "the rider plays itself, or not", AutoPlay},
    {{"set KEY JSON-VALUE"},
     "write a store key as a debug menu would: an integer as an int, another number as a "
     "float, a string as a string, e.g. `set num_coins 500`; the save is marked as a debug save",
     Set},
    {{"screenshot FILE"},
     "draw the current frame and write it as a PNG file; needs the window (an error in "
     "headless runs). Without a display, `SDL_VIDEODRIVER=offscreen` draws the same pixels",
     Screenshot},
    {{"until PATH JSON-VALUE SECONDS"},
     "run frame by frame until the `state` field at the dotted path equals the value, e.g. "
     "`until data.s_isGameOver true 60`; after SECONDS of game time it fails with the line "
     "number",
     Until},
    {{"help"}, "print this list of commands", Help},
};

/// The name a form starts with.
std::string NameOf(const char* form) {
  const std::string text(form);
  return text.substr(0, text.find(' '));
}

}  // namespace

// Can be const because `error` is a reference, and the text lands in the caller's string. The
// constant false lets a command fail in one statement, `return c.Fail(...)`.
bool DriverCall::Fail(const std::string& message) const {
  error = "script line " + std::to_string(lineNumber) + ": " + message;
  return false;
}

bool DriverCall::ExpectArgs(std::size_t n) const {
  if (argc() == n) return true;
  return Fail("'" + name() + "' takes " + std::to_string(n) + " argument" + (n == 1 ? "" : "s") +
              ", got " + std::to_string(argc()));
}

std::span<const DriverCommand> DriverCommands() { return kCommands; }

// Goes through the rows in order and returns the first match, so a name used in two rows would
// reach just the earlier one. The pointer refers into the static table and needs no freeing.
const DriverCommand* FindDriverCommand(const std::string& name) {
  for (const DriverCommand& command : kCommands) {
    for (const char* form : command.forms) {
      if (NameOf(form) == name) return &command;
    }
  }
  return nullptr;
}

// A row with two forms comes out as "| `pause`, `resume` | ... |", the comma being written before
// every form but the first.
std::string DriverCommandsMarkdown() {
  std::ostringstream out;
  out << "| command | effect |\n| --- | --- |\n";
  for (const DriverCommand& command : kCommands) {
    out << "| ";
    for (std::size_t i = 0; i < command.forms.size(); ++i) {
      out << (i ? ", `" : "`") << command.forms[i] << '`';
    }
    out << " | " << command.help << " |\n";
  }
  return out.str();
}

std::string DriverCommandsHelp() {
  // The meaning wrapped under its forms, for a terminal of 100 columns.
  constexpr std::size_t kWidth = 100;
  const std::string indent(6, ' ');
  std::ostringstream out;
  out << "Driver commands (--script), one a line; blank lines and # comments are skipped:\n";
  for (const DriverCommand& command : kCommands) {
    for (const char* form : command.forms) out << "  " << form << '\n';
    std::istringstream words(command.help);
    std::string line = indent;
    for (std::string word; words >> word;) {
      // A line of 95 characters takes a word of 4 (95 + 1 + 4 = 100) but not one of 5. The first
      // test keeps a word too long for any line from pushing out an empty line before it.
      if (line.size() > indent.size() && line.size() + 1 + word.size() > kWidth) {
        out << line << '\n';
        line = indent;
      }
      line += (line.size() > indent.size() ? " " : "") + word;
    }
    out << line << '\n';
  }
  return out.str();
}

// "rider.pelvis.0" becomes "/rider/pelvis/0". The loop runs while `start` is at most the size, so
// a trailing dot still adds an empty last key: "a." gives "/a/".
std::string DottedToPointer(const std::string& dotted) {
  std::string pointer;
  std::size_t start = 0;
  while (start <= dotted.size()) {
    const std::size_t dot = dotted.find('.', start);
    std::string part =
        dotted.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    // Escapes of the pointer syntax, so that a key holding them is matched as it is.
    for (std::size_t i = 0; (i = part.find('~', i)) != std::string::npos; i += 2)
      part.replace(i, 1, "~0");
    // Slashes are escaped after tildes; the other way round, the tilde of a new "~1" would be
    // escaped again. Stepping by 2 passes over the replacement just written.
    for (std::size_t i = 0; (i = part.find('/', i)) != std::string::npos; i += 2)
      part.replace(i, 1, "~1");
    pointer += "/" + part;
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return pointer;
}

}  // namespace zv
