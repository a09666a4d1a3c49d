// The page's driver plays a script over display frames; it must give the same game as the
// desktop driver playing the same script at once.
#include "app/FrameScript.h"

#include <cstdint>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/ScriptDriver.h"
#include "support/GameApp.h"

namespace zv {
namespace {

// One complete game: start after a second, play until it ends, then wait for the menu to return.
// The last number of an until line is its limit in seconds. The two state commands print one line
// each, which is why the comparison expects two states.
constexpr const char* kRun =
    "wait 1\n"
    "tap\n"
    "state\n"
    "until data.s_isGameOver true 120\n"
    "until windows.WndMainMenu.visible true 30\n"
    "state\n";

// Expects one JSON document per line. The parser throws on anything else, even an empty line.
std::vector<nlohmann::json> Lines(const std::string& text) {
  std::vector<nlohmann::json> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
  return out;
}

// What is left of a playback once its game is gone. last keeps Idle if Advance was never called.
struct Played {
  std::vector<nlohmann::json> states;
  int advances = 0;
  FrameScript::Step last = FrameScript::Step::Idle;
  std::string error;
};

Played PlayOverFrames(const std::string& script) {
  test::GameApp game;
  game.options.autoplay = true;
  Application& app = game.Launch();
  std::ostringstream out;
  ScriptDriver driver(app, out);
  FrameScript frames(app, driver);
  frames.Queue(script);
  Played played;
  const auto before = app.scene().time().frameCount;
  // The cap ends the loop if a script never finishes, so the test fails instead of hanging.
  while (frames.busy() && played.advances < 100000) {
    const auto frame = app.scene().time().frameCount;
    played.last = frames.Advance();
    ++played.advances;
    // At most one frame a call: the page draws each one.
    EXPECT_LE(app.scene().time().frameCount - frame, 1u);
    if (played.last == FrameScript::Step::Failed) break;
  }
  // A call may run no frame at all, so there can be more calls than frames but not fewer.
  EXPECT_GE(static_cast<std::uint64_t>(played.advances), app.scene().time().frameCount - before);
  played.error = frames.error();
  played.states = Lines(out.str());
  return played;
}

TEST(FrameScriptTest, PlaysTheSameGameAsTheDesktopDriver) {
  // The inner block ends the first game before PlayOverFrames launches its own, so the two do not
  // run side by side.
  std::vector<nlohmann::json> atOnce;
  {
    test::GameApp game;
    game.options.autoplay = true;
    Application& app = game.Launch();
    std::ostringstream out;
    ScriptDriver driver(app, out);
    std::istringstream in(kRun);
    ASSERT_EQ(driver.Run(in), 0) << driver.error();
    atOnce = Lines(out.str());
  }
  const Played overFrames = PlayOverFrames(kRun);
  ASSERT_EQ(overFrames.last, FrameScript::Step::Ran) << overFrames.error;
  ASSERT_EQ(atOnce.size(), 2u);
  ASSERT_EQ(overFrames.states.size(), 2u);
  for (std::size_t i = 0; i < atOnce.size(); ++i) {
    // Equal frame numbers show that both drivers ran the same number of frames up to each state,
    // not just that they reached similar results.
    EXPECT_EQ(overFrames.states[i]["frame"], atOnce[i]["frame"]) << "state " << i;
    EXPECT_EQ(overFrames.states[i]["data"], atOnce[i]["data"]) << "state " << i;
    EXPECT_EQ(overFrames.states[i]["rider"], atOnce[i]["rider"]) << "state " << i;
    EXPECT_EQ(overFrames.states[i]["stats"]["coins"], atOnce[i]["stats"]["coins"]) << "state " << i;
  }
  // Guards against two games that match only because nothing happened in them.
  EXPECT_GT(overFrames.states[1]["stats"]["coins"].get<int>(), 0);
}

TEST(FrameScriptTest, ReportsTheFailingLineAndDropsTheRest) {
  struct Case {
    const char* script;
    const char* error;
  };
  const Case cases[] = {
      {"frames 2\nbogus\nstate\n", "script line 2: unknown command 'bogus'"},
      {"wait -1\nstate\n",
       "script line 1: 'wait' needs a number of seconds from 0 to 1e6, got '-1'"},
      {"wait 1e9\nstate\n",
       "script line 1: 'wait' needs a number of seconds from 0 to 1e6, got '1e9'"},
      {"tap 1\n", "script line 1: 'tap' takes no arguments or X Y"},
      {"state\nuntil data.s_isGameOver true 0.5\nstate\n",
       "script line 2: 'data.s_isGameOver' did not become true within 0.5 s (it is false)"},
  };
  for (const Case& c : cases) {
    const Played played = PlayOverFrames(c.script);
    EXPECT_EQ(played.last, FrameScript::Step::Failed) << c.script;
    EXPECT_EQ(played.error, c.error) << c.script;
    // Nothing after the failing line ran.
    EXPECT_LE(played.states.size(), 1u) << c.script;
  }
}

}  // namespace
}  // namespace zv
