// Two whole runs played through the real binary by its automation driver, the way a player plays
// them: tap to ride, hold the finger from the ready zone on, let go after the landing.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace zv {
namespace {

namespace fs = std::filesystem;

/// One run: ride, launch in the ready zone with the finger held, wait for the end and for a
/// record's delayed game over, then report.
constexpr const char* kOneRun =
    "tap\n"
    "until rider.m_jumpState 1 10\n"
    "down\n"
    "until data.s_isGameOver true 120\n"
    "up\n"
    "wait 3\n"
    "state\n";

class RunScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = fs::temp_directory_path() /
            ("zorvane-run-script-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(m_dir);
    fs::create_directories(m_dir);
  }
  void TearDown() override { fs::remove_all(m_dir); }

  /// Runs the script; the states it printed, one per "state".
  std::vector<nlohmann::json> Play(const std::string& script, const std::string& args = "") {
    const fs::path scriptPath = m_dir / "script.txt";
    std::ofstream(scriptPath) << script;
    const fs::path errPath = m_dir / "stderr.txt";
    const std::string cmd = std::string(ZORVANE_BINARY) +
                            " --headless --seed 7 --consent accept --data-dir '" +
                            (m_dir / "data").string() + "' --script '" + scriptPath.string() +
                            "' " + args + " 2>'" + errPath.string() + "'";
    FILE* pipe = ::popen(cmd.c_str(), "r");
    EXPECT_NE(pipe, nullptr);
    std::string out;
    char buf[4096];
    for (std::size_t n; pipe && (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
    const int status = pipe ? ::pclose(pipe) : -1;
    std::ifstream errFile(errPath);
    const std::string err{std::istreambuf_iterator<char>(errFile), {}};
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << err;
    std::vector<nlohmann::json> states;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
      states.push_back(nlohmann::json::parse(line, nullptr, false));
    }
    return states;
  }

  /// The device-analytics events, in order.
  std::vector<nlohmann::json> DeviceEvents() const {
    std::vector<nlohmann::json> out;
    std::ifstream in(m_dir / "data" / "device-analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
      if (!line.empty()) out.push_back(nlohmann::json::parse(line, nullptr, false));
    }
    return out;
  }

  static nlohmann::json Param(const nlohmann::json& event, const std::string& name) {
    for (const nlohmann::json& p : event.value("params", nlohmann::json::array())) {
      if (p.value("name", "") == name) return p.value("value", nlohmann::json());
    }
    return nullptr;
  }

  fs::path m_dir;
};

TEST_F(RunScriptTest, EachRunScoresItsWholeMetresAndReportsItsStartAndItsEnd) {
  const std::vector<nlohmann::json> states =
      Play(std::string("wait 1\n") + kOneRun + "restart\nwait 1\n" + kOneRun + "quit\n");
  ASSERT_EQ(states.size(), 2u);

  float best = 0.0f;
  std::vector<int> scores;
  for (std::size_t run = 0; run < states.size(); ++run) {
    const nlohmann::json& s = states[run];
    ASSERT_FALSE(s.is_discarded());
    SCOPED_TRACE("run " + std::to_string(run + 1));
    EXPECT_EQ(s["data"]["s_isGameOver"], true);
    EXPECT_EQ(s["data"]["s_isGrounded"], true);
    EXPECT_EQ(s["rider"]["m_isRocketLaunchUsed"], true);
    EXPECT_EQ(s["rider"]["m_isCrashed"], false);
    const float distance = s["data"]["s_distanceInAir"].get<float>();
    EXPECT_GT(distance, 20.0f) << "a launched run flies well past the jump line";
    // Whole metres past the jump line, the best of them, and a level per finished run.
    const int score = s["stats"]["scores"].get<int>();
    EXPECT_EQ(score, static_cast<int>(std::floor(distance)));
    best = std::max(best, distance);
    EXPECT_NEAR(s["stats"]["MaxFlyDistance"].get<float>(), best, 1e-3f);
    EXPECT_EQ(s["stats"]["level"], static_cast<int>(run) + 2);
    scores.push_back(score);
  }

  // The boot starts a run twice (the game's start and the window manager's), the driver's
  // restart once more; every finished run reports its end once.
  const std::vector<nlohmann::json> events = DeviceEvents();
  std::vector<std::string> names;
  for (const nlohmann::json& e : events) names.push_back(e.value("event", ""));
  EXPECT_EQ(names, (std::vector<std::string>{"LEVEL_START", "LEVEL_START", "LEVEL_FAIL",
                                             "LEVEL_START", "LEVEL_FAIL"}));
  int fails = 0;
  int starts = 0;
  for (std::size_t i = 0; i < events.size(); ++i) {
    const nlohmann::json& e = events[i];
    EXPECT_TRUE(Param(e, "ab_group").is_string()) << e.dump();
    if (names[i] == "LEVEL_FAIL") {
      ASSERT_LT(fails, 2);
      EXPECT_EQ(Param(e, "level"), fails + 2) << "the level the run raised to";
      EXPECT_EQ(Param(e, "distance"), scores[static_cast<std::size_t>(fails)]);
      ++fails;
    } else {
      // A start reports the score and level left by the run before it.
      EXPECT_EQ(Param(e, "level"), fails + 1);
      EXPECT_EQ(Param(e, "distance"), fails == 0 ? 0 : scores[static_cast<std::size_t>(fails - 1)]);
      ++starts;
    }
  }
  EXPECT_EQ(fails, 2);
  EXPECT_EQ(starts, 3);
}

/// A state and a frame, `frames` times: the state read frame by frame.
std::string EveryFrame(int frames) {
  std::string out;
  for (int i = 0; i < frames; ++i) out += "state\nframes 1\n";
  return out;
}

/// The result screen's text at `name`, or the empty text.
std::string ResultText(const nlohmann::json& state, const std::string& name) {
  return state["windows"]["WndGameOver"]["texts"].value("UIProc/WndGameOver/" + name, "");
}

TEST_F(RunScriptTest, TheResultReadsItsDistanceWithinASecondAndARecordsWithinTwoPointEight) {
  // A first run is a record; the second, with a best out of reach, is not.
  const std::string run =
      "tap\nuntil rider.m_jumpState 1 10\ndown\nuntil data.s_isGameOver true 120\nup\n" +
      EveryFrame(200);
  const std::vector<nlohmann::json> states =
      Play("wait 1\n" + run + "restart\nset maxFly 100000.0\nwait 1\n" + run + "quit\n");
  ASSERT_EQ(states.size(), 400u);
  for (const bool record : {true, false}) {
    SCOPED_TRACE(record ? "record" : "plain run");
    const auto first = states.begin() + (record ? 0 : 200);
    const double end = (*first)["time"].get<double>();
    double shown = -1.0;
    for (auto s = first; s != first + 200 && shown < 0.0; ++s) {
      const nlohmann::json& w = (*s)["windows"]["WndGameOver"];
      if (!w["visible"].get<bool>()) continue;
      const std::string score = ResultText(*s, "TxtScore");
      ASSERT_FALSE(score.empty()) << "the panel opens on its distance";
      if (score == std::to_string((*s)["stats"]["scores"].get<int>()) + "m") {
        shown = (*s)["time"].get<double>() - end;
      }
    }
    ASSERT_GE(shown, 0.0) << "the final distance shows";
    EXPECT_LE(shown, record ? 2.8 : 1.0) << "seconds from the run's end";
    if (record) {
      EXPECT_GE(shown, 2.0) << "after the record's chest";
    }
  }
}

TEST_F(RunScriptTest, AnEarlyTapsVerdictAndHintAreInThePlayersLanguage) {
  const struct {
    const char* locale;
    const char* verdict;
    const char* hint;
  } cases[] = {{"en_US.UTF-8", "TOO EARLY!", "Wait for the coloured zone, then tap!"},
               {"ru_RU.UTF-8", "СЛИШКОМ РАНО!", "Дождись цветной зоны и жми!"},
               {"de_DE.UTF-8", "ZU FRÜH!", "Warte auf die farbige Zone, dann tippen!"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    fs::remove_all(m_dir / "data");  // a first start in each language
    const std::vector<nlohmann::json> states = Play(
        "set isTutorialPassed 2\nwait 1\ntap\nwait 1\ntap\nframes 3\nstate\n"
        "until data.s_isGameOver true 10\nwait 1\nstate\nquit\n",
        std::string("--locale ") + c.locale);
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0]["windows"]["GameUI"]["texts"].value("UIProc/GameUI/FxFail", ""), c.verdict)
        << "in the run";
    EXPECT_EQ(ResultText(states[1], "TxtVerdict"), c.verdict) << "on the result";
    EXPECT_EQ(ResultText(states[1], "TxtHint"), c.hint);
    EXPECT_TRUE(ResultText(states[1], "TxtScore").starts_with("0")) << "no distance flown";
  }
}

}  // namespace
}  // namespace zv
