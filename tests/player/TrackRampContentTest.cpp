/*
 * Checks the ramp from its settings file to its colliders. The file tests write JSON to a
 * temporary folder, load it with LoadRamp and compare the result with a default RampSettings,
 * counting the warnings logged on the way. One of them loads the designers' own file and holds it
 * to the built-in values. The build tests skip the file: they hand settings to BuildRamp in an
 * empty scene and probe the road with raycasts.
 */
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "content/RampContent.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "player/RoadStateTrigger.h"
#include "player/StartZoneJumpFactor.h"
#include "support/LogCapture.h"

namespace zv::test {
namespace {

// Gives each test a folder of its own, made before it and removed with its contents after it.
class TrackRampFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the path, so tests of this fixture do not write into each other's
    // folder.
    m_dir = std::filesystem::temp_directory_path() /
            ("zorvane-ramp-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(m_dir);
  }
  void TearDown() override { std::filesystem::remove_all(m_dir); }

  std::string Write(const std::string& text) {
    const auto path = m_dir / "ramp.json";
    // The stream is a temporary, closed at the end of this statement, so the text is in the file
    // before the path is handed to LoadRamp. A later call in the same test overwrites the earlier
    // file.
    std::ofstream(path) << text;
    return path.string();
  }

  static void ExpectBuiltIn(const RampSettings& s) {
    const RampSettings b;
    EXPECT_FLOAT_EQ(s.width, b.width);
    EXPECT_FLOAT_EQ(s.startHeight, b.startHeight);
    EXPECT_FLOAT_EQ(s.endHeight, b.endHeight);
    EXPECT_FLOAT_EQ(s.runOut, b.runOut);
    // The sizes are asserted before the loop indexes both lists. A failed assertion leaves only
    // this helper; the calling test goes on.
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
  // An array or a plain string is valid JSON but not an object, so it is refused just like text
  // that does not parse.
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
  // Each document has a single fault, so exactly one warning is due. A fault in one entry discards
  // its whole list: in the last case entry 0 is valid, yet the built-in zones come back. The
  // limits show in pairs with the next test: road state 3 is accepted and 4 is not, jump factor 1
  // is accepted and 1.2 is not.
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
      // Above 0 as a double, 0 as a float (found by FuzzContent).
      {R"({"StartZones": [{"m_jumpFactor": 1e-300, "from": -1, "to": 0}]})", "m_jumpFactor"},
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
  // The Ramp object names only two values, so endHeight keeps its built-in one. The lists are not
  // merged: two road states replace the built-in three.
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
  // The rider starts at z 0 on top of the deck, so its height follows startHeight.
  EXPECT_EQ(RiderStartPosition(s), glm::vec3(0.0f, 2.0f, 0.0f));
}

TEST_F(TrackRampFileTest, TheDesignersFileIsTheBuiltInRampTheRiderWasTunedOn) {
  LogCapture log;
  const RampSettings s = LoadRamp(RampPath());
  EXPECT_TRUE(log.Lines("warning").empty());
  ExpectBuiltIn(s);
  // A flat deck half a metre high.
  EXPECT_FLOAT_EQ(s.startHeight, 0.5f);
  EXPECT_FLOAT_EQ(s.endHeight, 0.5f);
  // One perfect zone, the others weaker; together they cover the 6 m before the line without gaps.
  int perfect = 0;
  // Carries the end of the previous zone. Each zone must start exactly there, and the last must
  // end at 0, so a gap, an overlap or a wrong order fails.
  float end = -6.0f;
  for (const StartZoneVolume& z : s.startZones) {
    EXPECT_FLOAT_EQ(z.from, end);
    end = z.to;
    // The timing cue's ramp uses the same bounds, -3.5 and -2.3, so moving this zone means moving
    // the cue with it.
    if (z.m_jumpFactor == 1.0f) {
      ++perfect;
      EXPECT_FLOAT_EQ(z.from, -3.5f);
      EXPECT_FLOAT_EQ(z.to, -2.3f);
    } else {
      EXPECT_LT(z.m_jumpFactor, 1.0f);
    }
  }
  EXPECT_EQ(perfect, 1);
  EXPECT_FLOAT_EQ(end, 0.0f);
  // Road states 1, 2 and 3 follow one another from just past the line.
  ASSERT_EQ(s.roadStates.size(), 3u);
  // Same walk as for the zones: each road state has to begin where the one before it ended, the
  // first at 0.5.
  float from = 0.5f;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(s.roadStates[i].m_roadState, i + 1);
    EXPECT_FLOAT_EQ(s.roadStates[i].from, from);
    from = s.roadStates[i].to;
  }
}

TEST(TrackRampBuild, TheRoadSlopesFromTheStartDownToTheJumpLineAndEndsAfterItsRunOut) {
  Scene scene;
  // Start and end heights differ here, so the deck slopes; the defaults are level and are covered
  // by the next test.
  RampSettings s;
  s.startHeight = 1.1f;
  s.endHeight = 0.8f;
  s.runOut = 12.0f;
  s.deckThickness = 0.3f;
  const float line = 17.0f;
  BuildRamp(scene.CreateObject("Ramp"), s, line);
  PhysicsWorld& physics = PhysicsWorld::For(scene);
  // Height of the road at z, found by a ray from 10 m up reaching down to -10. If the first thing
  // hit is not tagged Road, as with bare ground, there is no road there.
  const auto roadTop = [&](float z) -> std::optional<float> {
    const auto hit = physics.Raycast({0.0f, 10.0f, z}, {0.0f, -1.0f, 0.0f}, 20.0f, ~0u, false);
    if (!hit || !hit->collider->object().CompareTag("Road")) return std::nullopt;
    return hit->point.y;
  };
  // With these settings the top is level at 1.1 behind the start, about 1.091 at z 0.5, 0.95
  // halfway at 8.5, about 0.809 at 16.5 and level at 0.8 on the run-out. That ends at 17 + 12 =
  // 29, so z 30 finds no road, nor does a point 1 m behind the rear end.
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
    // Asserted first, because the heights can be compared only when both sides have one.
    ASSERT_EQ(top.has_value(), c.top.has_value()) << c.z;
    if (top) {
      EXPECT_NEAR(*top, *c.top, 0.01f) << c.z;
    }
  }
  EXPECT_EQ(scene.FindObjectsOfType<RoadStateTrigger>().size(), s.roadStates.size());
  EXPECT_EQ(scene.FindObjectsOfType<StartZoneJumpFactor>().size(), s.startZones.size());
  // The level places the ready zone.
  EXPECT_EQ(scene.FindWithTag("ReadyZone"), nullptr);
}

TEST(TrackRampBuild, AFlatRampIsOneDeckStandingOnTheGround) {
  Scene scene;
  const RampSettings s;
  const float line = 17.0f;
  Object& root = scene.CreateObject("Ramp");
  BuildRamp(root, s, line);
  int roads = 0;
  // Only direct children of the root are counted, so the deck has to hang right below it.
  for (const Object* child : root.children()) roads += child->CompareTag("Road") ? 1 : 0;
  EXPECT_EQ(roads, 1);
  PhysicsWorld& physics = PhysicsWorld::For(scene);
  // The outer two probes lie 0.1 m inside the ends of the deck, so a deck that is too short at
  // either end fails.
  for (float z : {-s.behindStart + 0.1f, 0.0f, line, line + s.runOut - 0.1f}) {
    // From above the top is at the deck's height; from the side the deck reaches the ground.
    const auto top = physics.Raycast({0.0f, 10.0f, z}, {0.0f, -1.0f, 0.0f}, 20.0f, ~0u, false);
    ASSERT_TRUE(top.has_value()) << z;
    EXPECT_NEAR(top->point.y, s.startHeight, 0.01f) << z;
    // The ray runs 2 cm above the ground from x -5 to 5. Under a deck that floated it would pass
    // without meeting the road.
    const auto side = physics.Raycast({-5.0f, 0.02f, z}, {1.0f, 0.0f, 0.0f}, 10.0f, ~0u, false);
    ASSERT_TRUE(side.has_value()) << z;
    EXPECT_TRUE(side->collider->object().CompareTag("Road")) << z;
  }
}

}  // namespace
}  // namespace zv::test
