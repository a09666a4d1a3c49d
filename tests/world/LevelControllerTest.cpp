/*
 * Tests how LevelController fills the road and keeps it filled: generation lays a run's first
 * obstacles and bike drivers, streaming adds new ones as the rider moves on, and environment steps
 * push a cursor along the level sequence and switch the template lists. The streaming tests build
 * the world, call GenerateLevel and then Release, write the rider's z into Data::s_playerPosition
 * and run frames, so no rider has to drive. That order matters: without Release nothing is
 * streamed, and at z 0 the environment cursor stands still. The checks read the controller's own
 * lists, cursor and map index.
 */
#include "world/LevelController.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "WorldFixture.h"

namespace zv::test {
namespace {

using LevelControllerTest = WorldFixture;

// A reference that has lost its object is listed as "<gone>" instead of being dereferenced, so a
// snapshot taken later differs from an earlier one if an object died in between.
std::vector<std::string> Names(const std::deque<Ref<Object>>& list) {
  std::vector<std::string> out;
  for (const auto& o : list) out.push_back(o ? o->name() : "<gone>");
  return out;
}

TEST_F(LevelControllerTest, GenerationBuildsARootWithRiderFirstObstaclesAndJumpLine) {
  LevelController& level = BuildWorld();
  level.GenerateLevel();
  ASSERT_TRUE(level.m_game);
  EXPECT_EQ(level.m_game->name(), "Game");
  EXPECT_EQ(level.m_game->parent(), &level.object());
  ASSERT_TRUE(level.m_player);
  EXPECT_EQ(level.m_player->parent(), level.m_game.get());
  EXPECT_EQ(PlayerController::Instance, level.m_player->GetComponent<PlayerController>());
  EXPECT_FLOAT_EQ(Data::s_jumpLinePositionZ, 17.0f);
  // With pieces of 150 the first streamed environment step therefore works at 250 + 150 = 400.
  EXPECT_EQ(level.m_envSpawnElementDist, 250.0f);
  EXPECT_EQ(level.m_mapIndex, 0);
  // Generation makes six placements, but a springboard brings its deadly obstacle as a second
  // entry, so the size is a lower bound: two springboards give 8 entries.
  EXPECT_GE(level.m_jumpersList.size(), 6u);
  EXPECT_EQ(level.m_bikeDriversList.size(), 5u);
  EXPECT_FLOAT_EQ(Z(level.m_jumpersList.front()), 75.0f);
  EXPECT_FLOAT_EQ(Z(level.m_bikeDriversList.front()), 75.0f);
  // Generated bike drivers stand 5 to 10 m apart, closer than the 10 to 16 m of streamed ones.
  for (std::size_t i = 1; i < level.m_bikeDriversList.size(); ++i) {
    const float gap = Z(level.m_bikeDriversList[i]) - Z(level.m_bikeDriversList[i - 1]);
    EXPECT_GE(gap, 5.0f);
    EXPECT_LE(gap, 10.0f);
  }
  for (const auto& o : level.m_bikeDriversList) EXPECT_EQ(o->tag(), "Bike");
  for (const auto& o : level.m_jumpersList) {
    EXPECT_EQ(o->tag(), "Jumper");
    EXPECT_EQ(o->parent(), level.m_game.get());
    EXPECT_EQ(o->transform().position().x, 0.0f);
  }
}

TEST_F(LevelControllerTest, ARestartDestroysEveryObjectOfThePreviousRun) {
  LevelController& level = BuildWorld();
  level.GenerateLevel();
  // These references turn false when their objects are destroyed, so they can be asked after the
  // restart. They must be taken before the second GenerateLevel, which replaces the root, the
  // rider and the lists.
  Ref<Object> oldRoot = level.m_game;
  Ref<Object> oldRider = level.m_player;
  Ref<Object> oldJumper = level.m_jumpersList.front();
  // Something another part detached and parented to the level root, such as an effect.
  Ref<Object> detached = &scene.CreateObject("DetachedWheel", level.m_game.get());
  level.GenerateLevel();
  // The old objects have to be gone after one frame, not at the moment GenerateLevel returns.
  RunFrames(1);
  EXPECT_FALSE(oldRoot);
  EXPECT_FALSE(oldRider);
  EXPECT_FALSE(oldJumper);
  EXPECT_FALSE(detached);
  ASSERT_TRUE(level.m_game);
  EXPECT_NE(level.m_game.get(), oldRoot.get());
  // The new root is the controller's one child; a root left over from the first run would make the
  // count two.
  EXPECT_EQ(level.object().childCount(), 1u);
}

struct StreamCheckpoint {
  float z;
};

TEST_F(LevelControllerTest, StreamingKeepsTheLiveCountsConstantOutToTenKilometres) {
  LevelController& level = BuildWorld();
  level.GenerateLevel();
  Release();
  // The counts are taken from this run because the number of jumpers depends on how many
  // springboards were drawn.
  const std::size_t jumpers = level.m_jumpersList.size();
  const std::size_t bikes = level.m_bikeDriversList.size();

  const StreamCheckpoint table[] = {{100.0f},  {500.0f},  {1000.0f}, {2500.0f},
                                    {5000.0f}, {7500.0f}, {10000.0f}};
  // z is kept from one checkpoint to the next, so the rider drives the 10 km in one go: the second
  // row continues from 100, not from 0.
  float z = 0.0f;
  for (const StreamCheckpoint& c : table) {
    // Faster than any rider, slower than the streaming's one placement per frame.
    for (; z < c.z; z += 4.0f) {
      Data::s_playerPosition.z = z;
      RunFrames(1);
      ASSERT_EQ(level.m_jumpersList.size(), jumpers) << "at z " << z;
      ASSERT_EQ(level.m_bikeDriversList.size(), bikes) << "at z " << z;
    }
    Data::s_playerPosition.z = c.z;
    RunFrames(1);
    // An object dropped from its list stays under the root until its delay ends. Waiting 1.2 s
    // lets the tagged objects under the root match the list sizes again; counted earlier, they
    // could exceed them.
    RunFor(1.2);  // removals are delayed by 1 s
    SCOPED_TRACE("checkpoint z " + std::to_string(c.z));
    EXPECT_EQ(CountTagged(*level.m_game, "Jumper"), static_cast<int>(jumpers));
    EXPECT_EQ(CountTagged(*level.m_game, "Bike"), static_cast<int>(bikes));
    // The second-newest jumper and the third-newest bike driver are ahead of the rider again.
    EXPECT_GT(Z(level.m_jumpersList[jumpers - 2]), c.z);
    EXPECT_GT(Z(level.m_bikeDriversList[bikes - 3]), c.z);
    // The lists are kept in road order, with the newest object at the back. The index checks above
    // and the back() calls in the other tests rely on this.
    for (std::size_t i = 1; i < jumpers; ++i) {
      EXPECT_GT(Z(level.m_jumpersList[i]), Z(level.m_jumpersList[i - 1]));
    }
  }
}

TEST_F(LevelControllerTest, StreamedGapsStayWithinTheirRanges) {
  LevelController& level = BuildWorld();
  level.GenerateLevel();
  Release();
  std::set<const Object*> firstJumpers;
  for (const auto& o : level.m_jumpersList) firstJumpers.insert(o.get());
  std::vector<float> jumperZ;
  std::vector<float> bikeZ;
  for (float z = 0.0f; z < 3000.0f; z += 4.0f) {
    Data::s_playerPosition.z = z;
    RunFrames(1);
    // A changed z at the back of the list marks a new placement, since streamed neighbours stand
    // at least 25 m apart. Recording one value per change works because a frame places no more
    // than one object; two in a frame would show as one gap that is too wide.
    if (jumperZ.empty() || Z(level.m_jumpersList.back()) != jumperZ.back()) {
      jumperZ.push_back(Z(level.m_jumpersList.back()));
    }
    if (bikeZ.empty() || Z(level.m_bikeDriversList.back()) != bikeZ.back()) {
      bikeZ.push_back(Z(level.m_bikeDriversList.back()));
    }
  }
  // Even at the widest gaps the 3000 m hold about 3000 / 50 = 60 jumpers and 3000 / 16 = 187 bike
  // drivers, so these minimums leave some slack while proving that streaming ran the whole way.
  ASSERT_GT(jumperZ.size(), 50u);
  ASSERT_GT(bikeZ.size(), 150u);
  for (std::size_t i = 1; i < jumperZ.size(); ++i) {
    // The small tolerance absorbs float rounding, which grows with z.
    EXPECT_GE(jumperZ[i] - jumperZ[i - 1], 25.0f - 1e-3f);
    EXPECT_LE(jumperZ[i] - jumperZ[i - 1], 50.0f + 1e-3f);
  }
  for (std::size_t i = 1; i < bikeZ.size(); ++i) {
    EXPECT_GE(bikeZ[i] - bikeZ[i - 1], 10.0f - 1e-3f);
    EXPECT_LE(bikeZ[i] - bikeZ[i - 1], 16.0f + 1e-3f);
  }
}

TEST_F(LevelControllerTest, NothingIsStreamedWhileTheRiderWaitsAtTheStart) {
  LevelController& level = BuildWorld();
  level.GenerateLevel();
  const auto jumpers = Names(level.m_jumpersList);
  const auto bikes = Names(level.m_bikeDriversList);
  // Names repeat between objects, so equal names alone would not rule out a replacement; the
  // address of the newest jumper does.
  const Object* newest = level.m_jumpersList.back().get();
  // Release is not called here. The position alone, far beyond everything generated, must not
  // start the streaming.
  Data::s_playerPosition.z = 2000.0f;
  RunFrames(30);
  EXPECT_EQ(Names(level.m_jumpersList), jumpers);
  EXPECT_EQ(Names(level.m_bikeDriversList), bikes);
  EXPECT_EQ(level.m_jumpersList.back().get(), newest);
  EXPECT_EQ(level.m_envSpawnElementDist, 250.0f) << "the cursor waits with the rider";
}

// Chances 0 and 1 make the outcome certain and allow exact springboard counts. For the values
// between, the test checks gaps and pairs but no count.
struct JumperCase {
  std::uint64_t seed;
  float chance;
};

// GoogleTest finds this overload through the parameter's namespace and prints the case readably
// when a test fails.
void PrintTo(const JumperCase& c, std::ostream* out) {
  *out << "seed " << c.seed << ", chance " << c.chance;
}

class JumperPlacementTest : public WorldFixture,
                            public ::testing::WithParamInterface<JumperCase> {};

TEST_P(JumperPlacementTest, GenerationGapsAndSpringboardsWithTheirDeadlyObstacle) {
  LevelTuning tuning;
  tuning.m_tramplinChanceFactor = GetParam().chance;
  LevelController& level = BuildWorld(BuiltInCatalogue(), tuning);
  // Seeding comes after the world is built and right before generation, so numbers drawn while
  // building cannot shift the sequence that the level gets.
  Random::Seed(GetParam().seed);
  level.GenerateLevel();
  const std::set<std::string> deadly = {"Spikes", "Cactus"};
  const auto& list = level.m_jumpersList;

  // Counts a springboard together with its deadly obstacle as one placement, so six placements can
  // fill up to twelve list entries.
  int placements = 0;
  int springboards = 0;
  float previous = 0.0f;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string& name = list[i]->name();
    // The loop steps over the deadly obstacle of each springboard, so one met here has no
    // springboard in front of it.
    ASSERT_FALSE(deadly.count(name)) << "a deadly obstacle without its springboard at " << i;
    const float z = Z(list[i]);
    if (placements == 0) {
      EXPECT_FLOAT_EQ(z, 75.0f);
    } else {
      EXPECT_GE(z - previous, 25.0f - 1e-3f);
      EXPECT_LE(z - previous, 50.0f + 1e-3f);
    }
    // The next gap is measured from the springboard, not from the obstacle behind it: after a
    // springboard at 75 and its obstacle at 87, the next placement lies between 100 and 125.
    previous = z;
    ++placements;
    if (name == "Springboard") {
      ++springboards;
      ASSERT_LT(i + 1, list.size());
      EXPECT_TRUE(deadly.count(list[i + 1]->name()));
      EXPECT_FLOAT_EQ(Z(list[i + 1]), z + 12.0f);
      ++i;
    }
  }
  EXPECT_EQ(placements, 6);
  if (GetParam().chance >= 1.0f) {
    EXPECT_EQ(springboards, 6);
  }
  if (GetParam().chance <= 0.0f) {
    EXPECT_EQ(springboards, 0);
  }

  // Streamed springboards come without a deadly obstacle behind them.
  Release();
  std::set<const Object*> seen;
  for (float z = 0.0f; z < 1500.0f; z += 4.0f) {
    Data::s_playerPosition.z = z;
    RunFrames(1);
    const Object* newest = level.m_jumpersList.back().get();
    // Insertion succeeds when an object is newest for the first time, so it is checked once and
    // not in each frame. The newest object of the first frame is recorded but not checked, as it
    // may be a deadly obstacle laid by generation.
    if (seen.insert(newest).second && z > 0.0f) {
      EXPECT_FALSE(deadly.count(newest->name()));
      if (GetParam().chance >= 1.0f) {
        EXPECT_EQ(newest->name(), "Springboard");
      }
      if (GetParam().chance <= 0.0f) {
        EXPECT_NE(newest->name(), "Springboard");
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, JumperPlacementTest,
                         ::testing::Values(JumperCase{1, 0.1f}, JumperCase{2, 0.5f},
                                           JumperCase{3, 0.5f}, JumperCase{4, 1.0f},
                                           JumperCase{5, 0.0f}));

TEST_F(LevelControllerTest, BikeDrawsNeverRepeatAndTheRememberedIndexIsNeverReset) {
  LevelController& level = BuildWorld();
  // The lists share their names index by index, so two draws with different names also have
  // different indices, even when the list changes between them.
  std::vector<Template> three = {{"A", nullptr}, {"B", nullptr}, {"C", nullptr}};
  std::vector<Template> two = {{"A", nullptr}, {"B", nullptr}};
  std::vector<Template> one = {{"Only", nullptr}};

  // A draw avoids the remembered index, and that index starts at 0. This is why the very first
  // draw can give B or C but not A.
  EXPECT_EQ(level.m_bikeRandomIndex, 0);
  EXPECT_NE(level.GetRandomBike(three)->name, "A") << "the first draw never gives index 0";

  std::string last = level.GetRandomBike(three)->name;
  for (int i = 0; i < 300; ++i) {
    // In every seven draws, four use the list of three and three the list of two. The remembered
    // index may then be 2, beyond the end of the shorter list, and the draw must still return a
    // valid entry.
    const auto& list = (i % 7 < 4) ? three : two;  // the list in force changes now and then
    const std::string next = level.GetRandomBike(list)->name;
    ASSERT_NE(next, last) << "draw " << i;
    last = next;
  }

  // With a single template there is nothing else to choose, so it repeats, and the remembered
  // index is left as it was for the next longer list.
  const int remembered = level.m_bikeRandomIndex;
  for (int i = 0; i < 5; ++i) EXPECT_EQ(level.GetRandomBike(one)->name, "Only");
  EXPECT_EQ(level.m_bikeRandomIndex, remembered);

  // Across runs: the first bike driver of a run differs from the index drawn last.
  level.m_dynamicPrefabs = three;
  for (int run = 0; run < 10; ++run) {
    // The remembered index comes from a list of at most three entries, so it can index the list of
    // three below. It must be read before GenerateLevel, whose own draws change it.
    const int before = level.m_bikeRandomIndex;
    level.GenerateLevel();
    EXPECT_NE(level.m_bikeDriversList.front()->name(),
              three[static_cast<std::size_t>(before)].name);
  }
}

/// Lists in force, named by the first template of each list.
std::string InForce(const LevelController& level) {
  // An empty list shows as "-", because calling front() on an empty vector is undefined.
  auto first = [](const std::vector<Template>& l) { return l.empty() ? "-" : l.front().name; };
  return first(level.m_dynamicPrefabs) + "/" + first(level.m_staticBouncePrefabs) + "/" +
         first(level.m_staticDeathPrefabs);
}

/// A catalogue whose every zone list is told apart by its first template's name.
CatalogueSettings MarkedCatalogue() {
  CatalogueSettings s = BuiltInCatalogue();
  // Each level gives its transition lists first and its grade lists second, in the order dynamic,
  // bounce, death. Single names recur, but the six triples all differ, and InForce compares whole
  // triples. Keep them different when editing.
  s.levels = {
      {"L0",
       {{"BikeDriverRed"}, {"HayBale"}, {"Spikes"}},
       {{"BikeDriverBlue"}, {"Crate"}, {"Cactus"}}},
      {"L1",
       {{"BikeDriverGreen"}, {"Barrel"}, {"Spikes"}},
       {{"BikeDriverRed"}, {"Barrel"}, {"Cactus"}}},
      {"L2",
       {{"BikeDriverBlue"}, {"HayBale"}, {"Cactus"}},
       {{"BikeDriverGreen"}, {"Crate"}, {"Spikes"}}},
  };
  return s;
}

struct EnvRow {
  float p;  ///< cursor + piece length, as the step sees it
  int mapIndex;
  float step;
  const char* lists;
};

TEST_F(LevelControllerTest, EnvironmentStepsWalkTheLevelSequence) {
  LevelController& level = BuildWorld(MarkedCatalogue());
  // No level owns this marker, so the rows show exactly when a step first replaces the lists: not
  // in the first level's grades 2 and 3, but at p = 700.
  const std::vector<Template> initial = {{"Initial", nullptr}};
  level.m_dynamicPrefabs = level.m_staticBouncePrefabs = level.m_staticDeathPrefabs = initial;
  level.GenerateLevel();
  EXPECT_EQ(InForce(level), "Initial/Initial/Initial") << "p = 400 changes no list";

  const char* l1t = "BikeDriverGreen/Barrel/Spikes";
  const char* l1g = "BikeDriverRed/Barrel/Cactus";
  const char* l2t = "BikeDriverBlue/HayBale/Cactus";
  const char* l2g = "BikeDriverGreen/Crate/Spikes";
  // A level spans four pieces, 4 * 150 = 600: transitions fall at 700, 1300, 1900 and 2500, and
  // three grades follow each. Past the last level the map index stays at 2.
  const EnvRow rows[] = {
      {400, 0, 150, "Initial/Initial/Initial"},  // grade 2 of the first level
      {550, 0, 150, "Initial/Initial/Initial"},  // grade 3
      {700, 1, 150, l1t},                        // second level's transition
      {850, 1, 150, l1g},                        // its grade 1
      {1000, 1, 150, l1g},
      {1150, 1, 150, l1g},
      {1300, 2, 150, l2t},  // third level
      {1450, 2, 150, l2g},
      {1600, 2, 150, l2g},
      {1750, 2, 150, l2g},
      {1900, 2, 150, l2t},  // beyond the last level: its lists keep alternating with the zone
      {2050, 2, 150, l2g},
      {2500, 2, 150, l2t},
  };
  Release();
  Data::s_playerPosition.z = 1.0f;
  for (const EnvRow& row : rows) {
    SCOPED_TRACE("p " + std::to_string(row.p));
    // Jump the cursor where the table needs it; the frames in between are covered by the rows.
    level.m_envSpawnElementDist = row.p - 150.0f;
    const float before = level.m_envSpawnElementDist;
    RunFrames(1);
    EXPECT_EQ(level.m_mapIndex, row.mapIndex);
    EXPECT_FLOAT_EQ(level.m_envSpawnElementDist - before, row.step);
    EXPECT_EQ(InForce(level), row.lists);
  }
}

TEST_F(LevelControllerTest, EnvironmentStepsOfConsecutiveFramesPutEachLevelInForceInTurn) {
  LevelController& level = BuildWorld(MarkedCatalogue());
  level.GenerateLevel();
  Release();
  Data::s_playerPosition.z = 1.0f;
  std::vector<std::pair<int, std::string>> seen;
  // Each frame makes one step from the cursor's 250, so entry i belongs to p = 400 + 150 * i:
  // entry 3 to 850, entry 7 to 1450 and entry 11 to 2050.
  for (int frame = 0; frame < 12; ++frame) {
    RunFrames(1);
    seen.emplace_back(level.m_mapIndex, InForce(level));
  }
  EXPECT_EQ(level.m_envSpawnElementDist, 250.0f + 12 * 150.0f);
  EXPECT_EQ(seen[2].first, 1);  // p = 700
  EXPECT_EQ(seen[2].second, "BikeDriverGreen/Barrel/Spikes");
  EXPECT_EQ(seen[3].second, "BikeDriverRed/Barrel/Cactus");
  EXPECT_EQ(seen[6].first, 2);  // p = 1300
  EXPECT_EQ(seen[6].second, "BikeDriverBlue/HayBale/Cactus");
  EXPECT_EQ(seen[7].second, "BikeDriverGreen/Crate/Spikes");
  EXPECT_EQ(seen[11].first, 2);
}

TEST_F(LevelControllerTest, TheFirstLevelsTransitionZoneStepsByOnePiece) {
  LevelController& level = BuildWorld(MarkedCatalogue());
  level.GenerateLevel();
  // The step is called directly because the cursor already stands at 250 after generation, so
  // streaming starts beyond this zone.
  const LevelController::EnvStep s = level.GetRandomEnv(-100.0f);  // p = 50: transition of level 0
  EXPECT_FLOAT_EQ(s.step, 150.0f);
  EXPECT_EQ(InForce(level), "BikeDriverRed/HayBale/Spikes");
  ASSERT_NE(s.piece, nullptr);
  // The lists are those of the transition, yet the piece comes from the level's grade 1. A result
  // of 0 from rfind with position 0 means that the name starts with this prefix.
  EXPECT_EQ(s.piece->name.rfind("L0_g1_", 0), 0u) << s.piece->name;
  EXPECT_EQ(AssetsContainer::Instance->temp.transitionObjects.dynamic.front().name,
            "BikeDriverRed");
}

TEST_F(LevelControllerTest, NoEnvironmentStepAtOrBehindTheStart) {
  LevelController& level = BuildWorld(MarkedCatalogue());
  level.GenerateLevel();
  // The rider is released, so what holds the cursor here is z = 0 and not the wait at the start.
  Release();
  level.m_envSpawnElementDist = 550.0f;  // the next step would enter the second level
  Data::s_playerPosition.z = 0.0f;
  RunFrames(5);
  EXPECT_EQ(level.m_mapIndex, 0);
  EXPECT_EQ(level.m_envSpawnElementDist, 550.0f);
}

// The sign stands 17 m beyond the best distance, 10.5 + 17 = 27.5 and 250 + 17 = 267. A best of
// exactly 10 still gets none.
struct StartCase {
  float best;
  bool signPlaced;
  float signZ;
};

void PrintTo(const StartCase& c, std::ostream* out) { *out << "best " << c.best; }

class LevelStartTest : public WorldFixture, public ::testing::WithParamInterface<StartCase> {};

TEST_P(LevelStartTest, StartObjectsStandAroundTheRider) {
  LevelController& level = BuildWorld();
  if (GetParam().best > 0.0f) Stats::Instance().MaxFlyDistance(GetParam().best);
  level.GenerateLevel();
  Data::s_playerPosition = {0.0f, 1.0f, 0.0f};
  // Comes after GenerateLevel because the obstacle is parented to the run's root.
  level.SetLevelStart();
  ASSERT_TRUE(level.m_jumpZone && level.m_obstacle && level.m_currentFlySign);
  EXPECT_FLOAT_EQ(Z(level.m_jumpZone), 15.0f);
  EXPECT_FLOAT_EQ(Z(level.m_obstacle), 17.0f);
  EXPECT_FLOAT_EQ(Z(level.m_currentFlySign), 15.0f);
  EXPECT_EQ(level.m_obstacle->parent(), level.m_game.get());
  EXPECT_EQ(static_cast<bool>(level.m_maxFlySign), GetParam().signPlaced);
  if (GetParam().signPlaced) {
    EXPECT_FLOAT_EQ(Z(level.m_maxFlySign), GetParam().signZ);
  }
}

INSTANTIATE_TEST_SUITE_P(Bests, LevelStartTest,
                         ::testing::Values(StartCase{0.0f, false, 0.0f},
                                           StartCase{10.0f, false, 0.0f},
                                           StartCase{10.5f, true, 27.5f},
                                           StartCase{250.0f, true, 267.0f}));

TEST_F(LevelControllerTest, EmptyListsLogAndPlaceNothingInsteadOfFailing) {
  CatalogueSettings none = BuiltInCatalogue();
  LevelController& level = BuildWorld(none);
  // The catalogue itself is the full built-in one; the emptiness comes from clearing the lists in
  // force before generation reads them.
  level.m_dynamicPrefabs.clear();
  level.m_staticBouncePrefabs.clear();
  level.GenerateLevel();
  EXPECT_TRUE(level.m_bikeDriversList.empty());
  Release();
  for (float z = 0.0f; z < 200.0f; z += 4.0f) {
    Data::s_playerPosition.z = z;
    RunFrames(1);
  }
  EXPECT_TRUE(level.m_bikeDriversList.empty());
}

}  // namespace
}  // namespace zv::test
