#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "content/RampContent.h"
#include "platform/Collider.h"
#include "platform/Object.h"
#include "platform/PhysicsWorld.h"
#include "platform/Scene.h"
#include "player/RoadStateTrigger.h"
#include "player/StartZoneJumpFactor.h"
#include "support/LogCapture.h"

namespace zv::test {
namespace {

class TrackRampFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = std::filesystem::temp_directory_path() /
            ("zorvane-ramp-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(m_dir);
  }
  void TearDown() override { std::filesystem::remove_all(m_dir); }

  std::string Write(const std::string& text) {
    const auto path = m_dir / "ramp.json";
    std::ofstream(path) << text;
    return path.string();
  }

  static void ExpectBuiltIn(const RampSettings& s) {
    const RampSettings b;
    EXPECT_FLOAT_EQ(s.width, b.width);
    EXPECT_FLOAT_EQ(s.startHeight, b.startHeight);
    EXPECT_FLOAT_EQ(s.endHeight, b.endHeight);
    EXPECT_FLOAT_EQ(s.runOut, b.runOut);
    EXPECT_FLOAT_EQ(s.readyZoneFrom, b.readyZoneFrom);
    ASSERT_EQ(s.roadStates.size(), b.roadStates.size());
    ASSERT_EQ(s.startZones.size(), b.startZones.size());
    for (std::size_t i = 0; i < b.startZones.size(); ++i) {
      EXPECT_FLOAT_EQ(s.startZones[i].m_jumpFactor, b.startZones[i].m_jumpFactor);
      EXPECT_FLOAT_EQ(s.startZones[i].from, b.startZones[i].from);
    }
  }

  std::filesystem::path m_dir;
};

TEST_F(TrackRampFileTest, MissingOrMalformedFileLogsOneLineAndGivesTheBuiltInRamp) {
  for (const char* text : {"", "{ not json", "[1, 2]", "\"ramp\""}) {
    LogCapture log;
    const std::string path = *text ? Write(text) : (m_dir / "absent.json").string();
    ExpectBuiltIn(LoadRamp(path));
    EXPECT_EQ(log.Lines("warning").size(), 1u) << text;
  }
}

TEST_F(TrackRampFileTest, FaultyValuesLogOneLineEachAndKeepTheirBuiltInValues) {
  struct Case {
    const char* json;
    const char* mentions;
  };
  const Case cases[] = {
      {R"({"Ramp": {"width": "wide"}})", "Ramp.width"},
      {R"({"Ramp": {"width": 0.1}})", "Ramp.width"},
      {R"({"Ramp": {"startHeight": -1}})", "Ramp.startHeight"},
      {R"({"Ramp": 5})", "\"Ramp\""},
      {R"({"RoadStates": []})", "RoadStates"},
      {R"({"RoadStates": [{"m_roadState": 4, "from": 0, "to": 1}]})", "m_roadState"},
      {R"({"RoadStates": [{"m_roadState": 1.5, "from": 0, "to": 1}]})", "m_roadState"},
      {R"({"RoadStates": [{"m_roadState": 1, "from": 3, "to": 1}]})", "ends before it starts"},
      {R"({"RoadStates": [{"m_roadState": 1, "to": 1}]})", "\"from\""},
      {R"({"StartZones": [{"m_jumpFactor": 0, "from": -1, "to": 0}]})", "m_jumpFactor"},
      {R"({"StartZones": [{"m_jumpFactor": 1.2, "from": -1, "to": 0}]})", "m_jumpFactor"},
      {R"({"StartZones": [{"m_jumpFactor": 1, "from": -1, "to": 0}, 7]})", "entry 1"},
  };
  for (const Case& c : cases) {
    LogCapture log;
    ExpectBuiltIn(LoadRamp(Write(c.json)));
    const auto lines = log.Lines("warning");
    ASSERT_EQ(lines.size(), 1u) << c.json;
    EXPECT_NE(lines.front().find(c.mentions), std::string::npos) << lines.front();
  }
}

TEST_F(TrackRampFileTest, ValidValuesReplaceTheBuiltInOnes) {
  LogCapture log;
  const RampSettings s = LoadRamp(Write(R"({
    "Ramp": {"startHeight": 2, "runOut": 8},
    "RoadStates": [{"m_roadState": 0, "from": -30, "to": 0},
                   {"m_roadState": 3, "from": 0, "to": 9}],
    "StartZones": [{"m_jumpFactor": 0.4, "from": -3, "to": -1},
                   {"m_jumpFactor": 1, "from": -1, "to": 0}]
  })"));
  EXPECT_TRUE(log.Lines("warning").empty());
  EXPECT_FLOAT_EQ(s.startHeight, 2.0f);
  EXPECT_FLOAT_EQ(s.runOut, 8.0f);
  EXPECT_FLOAT_EQ(s.endHeight, RampSettings{}.endHeight);
  ASSERT_EQ(s.roadStates.size(), 2u);
  EXPECT_EQ(s.roadStates[1].m_roadState, 3);
  ASSERT_EQ(s.startZones.size(), 2u);
  EXPECT_FLOAT_EQ(s.startZones[0].m_jumpFactor, 0.4f);
  EXPECT_EQ(RiderStartPosition(s), glm::vec3(0.0f, 2.0f, 0.0f));
}

TEST_F(TrackRampFileTest, TheDesignersFileLoadsCleanlyWithOnePerfectZoneEndingAtTheJumpLine) {
  LogCapture log;
  const RampSettings s = LoadRamp(RampPath());
  EXPECT_TRUE(log.Lines("warning").empty());
  int perfect = 0;
  for (const StartZoneVolume& z : s.startZones) {
    if (z.m_jumpFactor == 1.0f) {
      ++perfect;
      EXPECT_FLOAT_EQ(z.to, 0.0f);
    } else {
      EXPECT_LT(z.m_jumpFactor, 1.0f);
    }
  }
  EXPECT_EQ(perfect, 1);
  // The ready zone begins inside the first start zone.
  EXPECT_GT(s.readyZoneFrom, s.startZones.front().from);
  EXPECT_LT(s.readyZoneFrom, s.startZones.front().to);
}

TEST(TrackRampBuild, TheRoadSlopesFromTheStartDownToTheJumpLineAndEndsAfterItsRunOut) {
  Scene scene;
  const RampSettings s;
  const float line = 17.0f;
  BuildRamp(scene.CreateObject("Ramp"), s, line);
  PhysicsWorld& physics = PhysicsWorld::For(scene);
  const auto roadTop = [&](float z) -> std::optional<float> {
    const auto hit = physics.Raycast({0.0f, 10.0f, z}, {0.0f, -1.0f, 0.0f}, 20.0f, ~0u, false);
    if (!hit || !hit->collider->object().CompareTag("Road")) return std::nullopt;
    return hit->point.y;
  };
  const struct {
    float z;
    std::optional<float> top;
  } cases[] = {{-2.0f, s.startHeight},
               {0.5f, s.startHeight + (s.endHeight - s.startHeight) * 0.5f / line},
               {line * 0.5f, (s.startHeight + s.endHeight) * 0.5f},
               {line - 0.5f, s.endHeight + (s.startHeight - s.endHeight) * 0.5f / line},
               {line + 6.0f, s.endHeight},
               {line + s.runOut + 1.0f, std::nullopt},
               {-s.behindStart - 1.0f, std::nullopt}};
  for (const auto& c : cases) {
    const auto top = roadTop(c.z);
    ASSERT_EQ(top.has_value(), c.top.has_value()) << c.z;
    if (top) {
      EXPECT_NEAR(*top, *c.top, 0.01f) << c.z;
    }
  }
  EXPECT_EQ(scene.FindObjectsOfType<RoadStateTrigger>().size(), s.roadStates.size());
  EXPECT_EQ(scene.FindObjectsOfType<StartZoneJumpFactor>().size(), s.startZones.size());
  ASSERT_NE(scene.FindWithTag("ReadyZone"), nullptr);
}

}  // namespace
}  // namespace zv::test
