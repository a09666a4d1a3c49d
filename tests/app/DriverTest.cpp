// Drives the real binary headless through its automation driver.
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/core/DateTime.h"
#include "platform/store/SqlitePrefStore.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

// Each test writes a script, runs the game binary over a data directory of its own and judges it
// from outside, by its exit code, its error text and the JSON lines it prints. Run gathers these
// into one result and returns only once the child has ended. A test can then open the store file
// in the data directory and check what the run saved.
struct RunResult {
  int exitCode = -1;
  std::string out;
  std::string err;
  // One entry for each line of stdout, in order. A line that is not JSON still takes a place, as a
  // discarded value, so checking the count also catches stray output.
  std::vector<nlohmann::json> states;
};

class DriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep tests that run side by side out of each other's files.
    m_dir = fs::temp_directory_path() /
            ("zorvane-driver-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(m_dir);
    fs::create_directories(m_dir);
  }
  void TearDown() override { fs::remove_all(m_dir); }

  // The data directory outlives the call: a second Run in the same test continues from the first
  // one's save unless the test removes it. The script and the error file are overwritten each
  // time.
  RunResult Run(const std::string& script, const std::string& extraArgs = "") {
    const fs::path scriptPath = m_dir / "script.txt";
    std::ofstream(scriptPath) << script;
    const fs::path errPath = m_dir / "stderr.txt";
    // The paths are quoted for the shell, but extraArgs goes in bare so that it can hold several
    // words, such as "--consent accept". Errors go to a file, which leaves the pipe with stdout
    // alone.
    const std::string cmd = std::string(ZORVANE_BINARY) + " --headless --seed 7 --data-dir '" +
                            (m_dir / "data").string() + "' --script '" + scriptPath.string() +
                            "' " + extraArgs + " 2>'" + errPath.string() + "'";
    RunResult r;
    FILE* pipe = ::popen(cmd.c_str(), "r");
    EXPECT_NE(pipe, nullptr);
    char buf[4096];
    // The pipe is read to its end before it is closed, so a child with much to print is neither
    // blocked on a full pipe nor cut off.
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) r.out.append(buf, n);
    const int status = ::pclose(pipe);
    // Without a normal exit the code is -1, which matches neither the 0 nor the 2 that the tests
    // expect.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream errFile(errPath);
    r.err.assign(std::istreambuf_iterator<char>(errFile), {});
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
      // The last argument turns exceptions off, so plain text such as the help output passes
      // through here without ending the test.
      r.states.push_back(nlohmann::json::parse(line, nullptr, false));
    }
    return r;
  }

  fs::path m_dir;
};

TEST_F(DriverTest, FreshStartShowsFirstLaunchValuesAndStoresTodaysMidnight) {
  const RunResult r = Run("wait 1\nstate\nquit\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_EQ(r.states.size(), 1u) << "stdout must carry only driver output:\n" << r.out;
  const nlohmann::json& state = r.states[0];
  ASSERT_FALSE(state.is_discarded());
  // One second of waiting is 60 frames, so a frame lasts 1/60 s of game time.
  EXPECT_EQ(state["frame"], 60);
  EXPECT_NEAR(state["time"].get<double>(), 1.0, 1e-9);
  const nlohmann::json& stats = state["stats"];
  for (const char* one : {"level", "firstJumpLevel", "forwardLevel", "cashLevel", "parachuteLevel",
                          "HatSkinsOpened"}) {
    EXPECT_EQ(stats[one], 1) << one;
  }
  for (const char* mask : {"JetpackShopMask", "CharShopMask", "BikeShopMask"}) {
    EXPECT_EQ(stats[mask], "1") << mask;
  }
  // Undecided (-1) until the main menu's first show decides it: on for a player at level 1.
  EXPECT_EQ(stats["AchivEnable"], 1);
  EXPECT_EQ(stats["DaysFromStart"], 0);
  EXPECT_EQ(stats["coins"], 0);

  SqlitePrefStore store(m_dir / "data" / SqlitePrefStore::kFileName);
  const std::string ticks = store.GetString("n_first_start_day", "");
  ASSERT_FALSE(ticks.empty());
  // Digits only, checked before the conversion: stoll would accept a sign or stop quietly at the
  // first other character.
  EXPECT_EQ(ticks.find_first_not_of("0123456789"), std::string::npos) << ticks;
  EXPECT_EQ(std::stoll(ticks), DateTime::SystemNowLocal().Date().ticks);
}

TEST_F(DriverTest, ClockCommandMovesDaysForward) {
  const RunResult r = Run("clock 172800\nstate\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_EQ(r.states.size(), 1u);
  // 172800 s is 2 × 86400 s, so the day count goes from 0 to 2.
  EXPECT_EQ(r.states[0]["stats"]["DaysFromStart"], 2);
}

TEST_F(DriverTest, CommandsThatWriteTheSaveOrMoveTheClockMarkItAsADebugSave) {
  for (const char* script :
       {"wait 1\nquit\n", "set num_coins 2000000000\nquit\n", "wait 1\nclock 60\nquit\n"}) {
    SCOPED_TRACE(script);
    // The mark is kept in the save, so each script needs a fresh one or it would inherit the mark
    // of the script before.
    fs::remove_all(m_dir / "data");
    const RunResult r = Run(script);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Only the first script has "quit" right after "wait 1". In the third a clock command stands
    // between them, so the search fails and a mark is expected.
    const bool marks = std::string(script).find("wait 1\nquit") == std::string::npos;
    SqlitePrefStore store(m_dir / "data" / SqlitePrefStore::kFileName);
    EXPECT_EQ(store.GetInt("debug_save", 0), marks ? 1 : 0);
  }
}

TEST_F(DriverTest, BadLinesStopWithTheirLineNumber) {
  struct Case {
    const char* script;
    const char* message;
  };
  const Case cases[] = {
      {"wait 1\nfly away\n", "script line 2: unknown command 'fly'"},
      {"# comment\n\nwait soon\n", "script line 3: 'wait' needs a number"},
      {"frames -3\n", "script line 1: 'frames' needs a whole number"},
      {"state now\n", "script line 1: 'state' takes 0 arguments"},
      {"remote hats_interval {oops\n", "script line 1: 'remote' value for 'hats_interval'"},
      {"tap 10\n", "script line 1: 'tap' takes no arguments or X Y"},
      {"wait 1\nclick UIProc/WndSettings/BtnOk\n", "script line 2: no visible object at"},
      {"show WndSettings\nclick UIProc/WndSettings/Title\n",
       "script line 2: 'UIProc/WndSettings/Title' is not a button"},
      {"show WndRateUS\nclick UIProc/WndRateUS/BtnRate\n",
       "script line 2: the button at 'UIProc/WndRateUS/BtnRate' is not interactable"},
      {"show WndNothing\n", "script line 1: no window of class 'WndNothing'"},
      {"ad finish\n", "script line 1: no video is on screen"},
      {"ad skip\n", "script line 1: 'ad' takes finish or close"},
      {"set coins\n", "script line 1: 'set' takes KEY JSON-VALUE"},
      {"set coins [1]\n", "script line 1: 'set' value for 'coins' must be a JSON number or string"},
      {"set coins 9999999999\n", "script line 1: 'set' value for 'coins' is out of range"},
      {"wait 1\nuntil time_scale 0 0.5\n",
       "script line 2: 'time_scale' did not become 0 within 0.5 s (it is 1.0)"},
      {"until frame 10 soon\n", "script line 1: 'until' needs a number of seconds"},
      // Hostile lines: errors with their line number, never an abort or a silent no-op.
      {"until camera.position.99999999999999999999 1 1\n",
       "script line 1: the line cannot be carried out"},
      {"wait 1e9\n", "script line 1: 'wait' needs a number of seconds from 0 to 1e6"},
      {"frames 4294967296\n", "script line 1: 'frames' needs a whole number from 0 to 1e8"},
      {"set num_coins 5\nset num_coins 1.5\n",
       "script line 2: 'set' value for 'num_coins' is out of range or of the wrong kind"},
      {"clock 4e13\n", "script line 1: 'clock' needs a number of seconds within"},
  };
  // "remote a " is 9 bytes and the brackets 200000, which makes the 200009 of the message; the
  // newline is not counted.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  const RunResult deepRun = Run("remote a " + deep + "\n");
  EXPECT_EQ(deepRun.exitCode, 2);
  EXPECT_NE(deepRun.err.find("script line 1: the line is 200009 bytes long"), std::string::npos)
      << deepRun.err;
  // At about 200 bytes this line is not refused for its length. For set the array is the wrong
  // kind of value, while the same value given to remote is refused for its depth.
  const std::string nested = "set a " + std::string(100, '[') + std::string(100, ']') + "\n";
  EXPECT_NE(Run(nested).err.find("script line 1: 'set' value for 'a' must be a JSON number"),
            std::string::npos);
  const std::string nestedRemote =
      "remote a " + std::string(100, '[') + std::string(100, ']') + "\n";
  EXPECT_NE(Run(nestedRemote).err.find("nests 100 levels deep"), std::string::npos);
  for (const Case& c : cases) {
    const RunResult r = Run(c.script);
    EXPECT_EQ(r.exitCode, 2) << c.script;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.script << "\nstderr:\n" << r.err;
    EXPECT_TRUE(r.out.empty()) << c.script;
  }
}

TEST_F(DriverTest, PausedTimePassesWithoutFrames) {
  const RunResult r = Run("frames 10\npause\nwait 5\nresume\nstate\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_EQ(r.states.size(), 1u);
  EXPECT_EQ(r.states[0]["frame"], 10);
  // Ten frames give 10/60 s and the paused wait adds 5 s of real time, about 5.167 s in all, while
  // the frame count stays at 10.
  EXPECT_NEAR(r.states[0]["realTime"].get<double>(), 10.0 / 60.0 + 5.0, 1e-6);
}

TEST_F(DriverTest, SettingsMessageAndRatingSession) {
  const RunResult r =
      Run("wait 1\n"
          "show WndSettings\n"
          "state\n"
          "click UIProc/WndSettings/ToggleSound\n"
          "state\n"
          "click UIProc/WndSettings/BtnOk\n"
          "show WndMessage\n"
          "click UIProc/WndMessage/BtnOk\n"
          "show WndRateUS\n"
          "click UIProc/WndRateUS/BtnClose\n"
          "state\n"
          "quit\n",
          "--consent accept");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_EQ(r.states.size(), 3u) << r.out;
  // The three states are taken with the settings open, after the sound toggle, and after the last
  // window is closed.
  const nlohmann::json& open = r.states[0]["windows"]["WndSettings"];
  EXPECT_TRUE(open["visible"]);
  EXPECT_EQ(open["texts"]["UIProc/WndSettings/Title"], "Settings");
  const nlohmann::json& buttons = open["buttons"];
  for (const char* b : {"UIProc/WndSettings/ToggleSound", "UIProc/WndSettings/BtnOk"}) {
    EXPECT_NE(std::find(buttons.begin(), buttons.end(), b), buttons.end()) << b;
  }
  EXPECT_EQ(r.states[0]["stats"]["muteSFX"], false);
  EXPECT_EQ(r.states[1]["stats"]["muteSFX"], true);
  EXPECT_EQ(r.states[1]["time_scale"], 1.0);
  const nlohmann::json& last = r.states[2]["windows"];
  for (const char* w : {"WndSettings", "WndMessage", "WndRateUS"}) {
    EXPECT_FALSE(last[w]["visible"]) << w;
  }
  EXPECT_TRUE(last["WndMainMenu"]["visible"]);
  ASSERT_TRUE(r.states[2].contains("ads"));

  SqlitePrefStore store(m_dir / "data" / SqlitePrefStore::kFileName);
  // The default of -1 differs from both values a mute flag can hold, so a key that was never
  // written fails the check.
  EXPECT_EQ(store.GetInt("sfx_mute", -1), 1);
  EXPECT_EQ(store.GetInt("rateus_next", -1), 1) << "closed on day 0";
}

TEST_F(DriverTest, SetWritesStoreKeysAndUntilWaitsForAField) {
  // The script uses the store's keys, while the state shows the same values under other names:
  // num_coins appears as coins, char_shop as CharShopMask. The until line stops at frame 30 and
  // gives up after 10 s.
  const RunResult r =
      Run("frames 1\nset num_coins 500\nset char_shop \"110\"\nset init_ads_delay 0.25\nuntil "
          "frame 30 10\n"
          "state\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_EQ(r.states.size(), 1u);
  EXPECT_EQ(r.states[0]["frame"], 30);
  EXPECT_EQ(r.states[0]["stats"]["coins"], 500);
  EXPECT_EQ(r.states[0]["stats"]["CharShopMask"], "110");
  SqlitePrefStore store(m_dir / "data" / SqlitePrefStore::kFileName);
  // This value is read from the store itself, which also shows that a fractional number is saved
  // as a float.
  EXPECT_FLOAT_EQ(store.GetFloat("init_ads_delay", 0.0f), 0.25f);
}

TEST_F(DriverTest, HelpListsEveryOption) {
  const RunResult r = Run("", "--help");
  EXPECT_EQ(r.exitCode, 0);
  for (const char* option :
       {"--headless", "--script", "--seed", "--data-dir", "--remote-config", "--dev",
        "--clock-offset", "--size", "--consent", "--ads", "--analytics"}) {
    EXPECT_NE(r.out.find(option), std::string::npos) << option;
  }
}

}  // namespace
}  // namespace zv
