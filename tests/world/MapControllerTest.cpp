/*
 * Tests how MapController lays ground tiles ahead of the rider. The tests build a map, move the
 * rider by writing Data::s_playerPosition, run frames and compare which tiles are switched on and
 * how many exist. The controller keeps its tiles in one list in road order: authored tiles first,
 * then final tiles added as the rider nears the end. A reset switches them back to the first tile
 * without removing the others, so later runs find them again.
 */
#include "world/MapController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "WorldFixture.h"
#include "content/TileContent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace zv::test {
namespace {

class MapControllerTest : public WorldFixture {
 protected:
  MapController& Build() {
    Object& map = scene.CreateObject("Map");
    MapController& m = BuildGroundMap(map, MapSettings{});
    // The tests read the tile list after this first frame.
    RunFrames(1);
    return m;
  }

  /// Walks the rider to `z` in steps no longer than one tile per frame, then settles.
  void WalkTo(float z) {
    const float from = Data::s_playerPosition.z;
    const float step = z >= from ? 50.0f : -50.0f;
    // The sign of the step picks the end condition, so the walk works in both directions and is
    // skipped if the rider is already there. The exact target is set afterwards, as steps of 50
    // rarely hit it.
    for (float at = from; (step > 0.0f) ? at < z : at > z; at += step) {
      Data::s_playerPosition.z = at;
      RunFrames(1);
    }
    Data::s_playerPosition.z = z;
    RunFrames(3);
  }

  // Lists the indices of the switched-on tiles in road order, so one comparison covers both the
  // wanted tiles and the ones that must be off.
  static std::vector<int> On(const MapController& m) {
    std::vector<int> on;
    for (std::size_t i = 0; i < m.m_levelPrefabs.size(); ++i) {
      if (m.m_levelPrefabs[i]->activeSelf()) on.push_back(static_cast<int>(i));
    }
    return on;
  }
};

TEST_F(MapControllerTest, CollectsTheAuthoredTilesWithOnlyTheFirstOn) {
  MapController& m = Build();
  ASSERT_EQ(m.m_levelPrefabs.size(), 3u);
  EXPECT_EQ(m.m_levelPrefabs[0]->name(), "Tile0");
  EXPECT_EQ(On(m), std::vector<int>{0});
  EXPECT_EQ(m.m_index, 0);
  RunFrames(30);
  EXPECT_EQ(On(m), std::vector<int>{0}) << "a rider standing still switches no tile";
}

struct MapRow {
  float z;
  std::vector<int> on;
  std::size_t tiles;
};

TEST_F(MapControllerTest, TilesSwitchAheadOfTheRiderAndFinalTilesFollowWithoutEnd) {
  MapController& m = Build();
  // Tiles at 0, 1448, 2896; final tiles every 1448 m from 4344 on, one made ahead of need.
  const MapRow rows[] = {
      {1098.0f, {0}, 3},  // z + 350 equals the next tile's z: not yet
      {1098.5f, {0, 1}, 3},
      {2546.5f, {1, 2}, 4},  // the last authored tile: a final tile waits,
                             // switched off
      {3994.5f, {2, 3}, 5},
      {5442.5f, {3, 4}, 6},
      {10000.0f, {6, 7}, 9},
  };
  for (const MapRow& row : rows) {
    WalkTo(row.z);
    SCOPED_TRACE("z " + std::to_string(row.z));
    EXPECT_EQ(On(m), row.on);
    ASSERT_EQ(m.m_levelPrefabs.size(), row.tiles);
  }
  for (std::size_t i = 0; i < m.m_levelPrefabs.size(); ++i) {
    if (i >= 3) {
      EXPECT_EQ(m.m_levelPrefabs[i]->name(), "FinalTile");
    }
    EXPECT_EQ(m.m_levelPrefabs[i]->parent(), &m.object());
    EXPECT_FLOAT_EQ(m.m_levelPrefabs[i]->transform().position().z, 1448.0f * static_cast<float>(i));
  }
  EXPECT_FALSE(m.m_levelPrefabs.back()->activeSelf()) << "the newest final tile waits";
}

TEST_F(MapControllerTest, ALaterRunReusesTheFinalTilesAndMakesNewOnesOnlyBeyondTheFarthest) {
  MapController& m = Build();
  WalkTo(10000.0f);
  ASSERT_EQ(m.m_levelPrefabs.size(), 9u);
  // The total object count catches tiles made outside the list, which the list's size would not
  // show.
  const std::size_t objects = scene.objectCount();

  m.ResetMap();
  Data::s_playerPosition.z = 0.0f;
  RunFrames(2);
  EXPECT_EQ(On(m), std::vector<int>{0});
  EXPECT_EQ(m.m_index, 0);
  EXPECT_EQ(m.m_levelPrefabs.size(), 9u) << "the final tiles are kept, switched off";
  EXPECT_EQ(scene.objectCount(), objects);

  // The next run switches the same tiles on in turn and makes none where they stand.
  const MapRow rows[] = {{2546.5f, {1, 2}, 9}, {5442.5f, {3, 4}, 9}, {10000.0f, {6, 7}, 9}};
  for (const MapRow& row : rows) {
    WalkTo(row.z);
    SCOPED_TRACE("z " + std::to_string(row.z));
    EXPECT_EQ(On(m), row.on);
    ASSERT_EQ(m.m_levelPrefabs.size(), row.tiles);
  }
  EXPECT_EQ(scene.objectCount(), objects) << "no tile is made twice";
  // Tile states alone do not prove that there is ground to ride on, so a ray from 50 m up looks
  // for it. The collider sits on a child of the tile, hence the parent's name.
  const auto ground = scene.physics().Raycast({0.0f, 50.0f, 10000.0f}, {0.0f, -1.0f, 0.0f}, 100.0f);
  ASSERT_TRUE(ground.has_value()) << "ground under the rider";
  EXPECT_EQ(ground->collider->object().parent()->name(), "FinalTile");

  // Tile 8, the last one, goes on here, which calls for a new waiting tile at 9 * 1448 = 13032.
  WalkTo(11600.0f);
  EXPECT_EQ(m.m_levelPrefabs.size(), 10u) << "beyond the farthest, a new one";
  EXPECT_FLOAT_EQ(m.m_levelPrefabs.back()->transform().position().z, 1448.0f * 9.0f);
}

TEST_F(MapControllerTest, TheShopSwitchesTheStartTileOffAndItsCloseRestoresTheMap) {
  MapController& m = Build();
  WalkTo(1500.0f);
  ASSERT_EQ(On(m), (std::vector<int>{0, 1}));
  Data::s_playerPosition.z = 0.0f;
  // No frame runs between these calls and their checks, so both must act at once. DisableMap turns
  // off the start tile and leaves tile 1 on; ResetMap then sets the whole row right.
  m.DisableMap();
  EXPECT_EQ(On(m), std::vector<int>{1});
  m.ResetMap();
  EXPECT_EQ(On(m), std::vector<int>{0});
  EXPECT_EQ(m.m_index, 0);
  EXPECT_EQ(m.resets(), 1);
}

TEST_F(MapControllerTest, TooFewTilesAreReportedAndNeverAdvanced) {
  Object& map = scene.CreateObject("Map");
  map.scene().CreateObject("OnlyTile", &map);
  MapController& m = map.AddComponent<MapController>();
  // Even with a template for final tiles at hand, a map of one authored tile must not grow.
  m.m_finalPrefabs = FinalTileTemplate(1448.0f);
  RunFrames(1);
  WalkTo(5000.0f);
  EXPECT_EQ(m.m_levelPrefabs.size(), 1u);
  EXPECT_EQ(On(m), std::vector<int>{0});
}

}  // namespace
}  // namespace zv::test
