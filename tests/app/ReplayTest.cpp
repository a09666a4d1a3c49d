// A run played by hand (taps and holds at chosen frames) is recorded and played back: in this
// process and in a second one it ends with the same pelvis at every checkpoint, the same score,
// coins and store; a changed file, another build's file and a run that went another way are
// each told apart.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/ReplayFile.h"
#include "app/ReplayPlayer.h"
#include "app/ScriptDriver.h"
#include "support/GameApp.h"

namespace zv {
namespace {

/// The rider rolls, the rocket fires at a chosen frame, the jetpack is held twice, the payout is
/// taken and a second run starts; the settings and the store are touched on the way.
constexpr const char* kManualRun = R"(wait 1.5
remote upgrade_coeff_rocket 3.0
set num_coins 120
tap
wait 2.3
tap
wait 1.2
down
wait 1.5
up
wait 0.4
down
until data.s_isGameOver true 120
up
wait 2
click UIProc/WndGameOver/BtnGet
wait 1
clock 30
tap
wait 3
)";

class Replay : public ::testing::Test {
 protected:
  void SetUp() override {
    file = (game.dir().parent_path() / (game.dir().filename().string() + ".replay.json")).string();
    game.options.recordPath = file;
    game.options.seed.reset();  // the recording draws and names its own
    Application& app = game.Launch();
    ScriptDriver driver(app, scriptOut);
    std::istringstream script(kManualRun);
    ASSERT_EQ(driver.Run(script), 0) << driver.error();
    app.Quit();
    game.app.reset();
    std::string error;
    const auto doc = ReplayFile::Read(file, error);
    ASSERT_TRUE(doc) << error;
    recorded = *doc;
  }
  void TearDown() override { std::remove(file.c_str()); }

  /// Writes `doc` sealed again, as an editor that knows the format would.
  void Reseal(nlohmann::json doc) {
    std::string error;
    ASSERT_TRUE(ReplayFile::Write(file, std::move(doc), error)) << error;
  }

  test::GameApp game;
  std::ostringstream scriptOut;
  std::string file;
  nlohmann::json recorded;
};

TEST_F(Replay, ARecordedManualRunEndsAsRecordedInThisProcessAndInAnother) {
  ASSERT_GT(recorded["final"]["scores"].get<int>(), 5) << "the run flew";
  ASSERT_GE(recorded["checkpoints"].size(), 10u);
  ASSERT_GT(recorded["final"]["store"].size(), 5u);

  const ReplayPlayer::Result same = ReplayPlayer::Play(file, true, {});
  EXPECT_EQ(same.code, ReplayPlayer::kMatched) << same.message;
  EXPECT_EQ(same.checkpoints, static_cast<int>(recorded["checkpoints"].size()));
  EXPECT_EQ(same.frames, recorded["final"]["frame"].get<std::int64_t>());

  const std::string command =
      std::string(ZORVANE_BINARY) + " --headless --replay '" + file + "' 2>/dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  char line[512] = {};
  const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
  const int status = ::pclose(pipe);
  EXPECT_EQ(status, 0) << line;
  EXPECT_TRUE(read && std::string(line).find("ended as recorded") != std::string::npos) << line;
}

TEST_F(Replay, AChangedFileAnotherBuildOrAnotherCourseIsToldApart) {
  struct Case {
    const char* what;
    void (*change)(nlohmann::json&);
    bool reseal;
    int code;
    const char* says;
  };
  const Case cases[] = {
      {"an edited coin count", [](nlohmann::json& d) { d["final"]["coins"] = 1; }, false,
       ReplayPlayer::kCannotReplay, "changed after it was recorded"},
      {"another build", [](nlohmann::json& d) { d["build"] = "0123456789abcdef"; }, true,
       ReplayPlayer::kCannotReplay, "another build"},
      {"a launch tap a second later",
       [](nlohmann::json& d) {
         for (nlohmann::json& e : d["events"]) {
           if (e["do"] == "pointer" && e["f"].get<int>() > 180) {
             e["f"] = e["f"].get<int>() + 60;
             break;
           }
         }
       },
       true, ReplayPlayer::kDiverged, "differs"},
      {"another level at the start",
       [](nlohmann::json& d) {
         d["store"]["curr_level"] = nlohmann::json::array({"int", 5});
       },
       true,
       // Where it shows first (a checkpoint or the end) is the game's business.
       ReplayPlayer::kDiverged, ""},
  };
  for (const Case& c : cases) {
    nlohmann::json doc = recorded;
    c.change(doc);
    if (c.reseal) {
      Reseal(doc);
    } else {
      std::ofstream(file, std::ios::trunc) << doc.dump();
    }
    const ReplayPlayer::Result r = ReplayPlayer::Play(file, true, {});
    EXPECT_EQ(r.code, c.code) << c.what << ": " << r.message;
    EXPECT_NE(r.message.find(c.says), std::string::npos) << c.what << ": " << r.message;
  }
  std::ofstream(file, std::ios::trunc) << "{not json";
  EXPECT_EQ(ReplayPlayer::Play(file, true, {}).code, ReplayPlayer::kCannotReplay);
}

}  // namespace
}  // namespace zv
