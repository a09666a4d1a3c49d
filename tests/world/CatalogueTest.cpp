/*
 * Follows the designers' JSON files from text to scene: the loaders turn a file into settings,
 * BuildCatalogue turns those into an AssetsContainer, and BuildLevelController uses that container
 * to generate a level. Some tests read the game's real files, others write small ones to a
 * temporary directory. A missing file or a refused value leaves the built-in settings in force,
 * and the captured log shows how many warnings that cost. A good file must therefore load with
 * none.
 */
#include "content/CatalogueContent.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "WorldFixture.h"
#include "content/LevelContent.h"
#include "support/LogCapture.h"

namespace zv::test {
namespace {

// The directory comes into being with the first Write, and TearDown may remove one that was never
// made, since remove_all accepts a missing path. The test's name is part of the path, so tests
// don't read each other's files. A parameterised test has a slash in its name, which makes nested
// directories and is why Write uses create_directories.
class CatalogueTest : public WorldFixture {
 protected:
  void TearDown() override {
    std::filesystem::remove_all(m_dir);
    WorldFixture::TearDown();
  }
  std::string Write(const std::string& name, const std::string& text) {
    std::filesystem::create_directories(m_dir);
    const std::string path = m_dir + "/" + name;
    // The temporary stream closes at the end of this statement, so the text is on disk before a
    // loader opens the path.
    std::ofstream(path) << text;
    return path;
  }

  std::string m_dir = ::testing::TempDir() + "/zorvane_catalogue_" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name();
  LogCapture m_log;
};

// Joins the names of the three lists into one comparable text. The bar closes a list even when it
// is empty, so a name moved to another list changes the result: A as dynamic and B as bounce give
// "A,|B,||".
std::string Signature(const TargetPrefabs& t) {
  std::string s;
  for (const auto* list : {&t.dynamic, &t.staticBounce, &t.staticDeath}) {
    for (const Template& x : *list) s += x.name + ",";
    s += "|";
  }
  return s;
}

TEST_F(CatalogueTest, TheDesignersFilesLoadWithoutAFault) {
  const CatalogueSettings catalogue = LoadCatalogue(CataloguePath());
  const LevelContentSettings level = LoadLevelContent(LevelPath());
  EXPECT_TRUE(m_log.Lines("warning").empty());
  EXPECT_TRUE(m_log.Lines("error").empty());

  AssetsContainer& c = BuildCatalogue(scene.CreateObject("Catalogue"), catalogue);
  // Building also publishes the container through the static Instance.
  EXPECT_EQ(AssetsContainer::Instance, &c);
  ASSERT_GE(c.Levels.size(), 3u);
  std::set<std::string> zones;
  for (const Level& l : c.Levels) {
    zones.insert(Signature(l.transitionObjects));
    zones.insert(Signature(l.gradesObjects));
    EXPECT_FALSE(l.building_g1.empty());
    EXPECT_FALSE(l.building_g2.empty());
    EXPECT_FALSE(l.building_g3.empty());
    for (const auto* t : {&l.transitionObjects, &l.gradesObjects}) {
      EXPECT_FALSE(t->dynamic.empty());
      EXPECT_FALSE(t->staticBounce.empty());
    }
  }
  // Equal signatures fall together in the set, so three levels must give six different entries.
  EXPECT_EQ(zones.size(), 2 * c.Levels.size()) << "every zone list of every level differs";
  EXPECT_EQ(c.m_jetpackSkins.size(), c.m_jetpackPrefabs.size());
  EXPECT_GE(c.m_jetpackSkins.size(), 2u);
  EXPECT_GE(c.m_charSkins.size(), 2u);
  EXPECT_GE(c.m_bikeSkins.size(), 2u);
  EXPECT_GE(c.m_hatSkins.size(), 3u);
  EXPECT_FALSE(c.m_hatSkinsVip.empty());
  EXPECT_FALSE(c.m_shopSprite.empty());
  // Compares addresses: the accessor must hand out the member itself, not a copy.
  EXPECT_EQ(&c.NewSkinsPrefabs(), &c.m_newSkinsPrefabs);
  EXPECT_TRUE(c.m_skateTramplin && c.m_chest && c.m_fx.dropSmoke && c.m_fx.splash &&
              c.m_fx.confetti);
  EXPECT_EQ(level.level.m_firstJumpersAmount, 6);
  EXPECT_FLOAT_EQ(level.map.m_finalPrefabLenght, 1448.0f);
}

TEST_F(CatalogueTest, BikeDriversAndJumpersAreToldApartByTag) {
  // The position in this array decides the expected tag below: 0 is Bike, 1 and 2 are Jumper. The
  // begin and end come from separate calls, so ObstacleNames must return the same container both
  // times.
  const std::set<std::string> kinds[] = {
      {ObstacleNames().dynamic.begin(), ObstacleNames().dynamic.end()},
      {ObstacleNames().staticBounce.begin(), ObstacleNames().staticBounce.end()},
      {ObstacleNames().staticDeath.begin(), ObstacleNames().staticDeath.end()}};
  EXPECT_GE(kinds[0].size(), 3u);
  for (int k = 0; k < 3; ++k) {
    for (const std::string& name : kinds[k]) {
      auto t = ObstacleTemplate(name);
      ASSERT_TRUE(t) << name;
      Object& o = scene.Instantiate(*t);
      EXPECT_EQ(o.name(), name);
      EXPECT_EQ(o.tag(), k == 0 ? "Bike" : "Jumper") << name;
      // A Bike needs at least two children, a Jumper at least one.
      EXPECT_GE(o.childCount(), k == 0 ? 2u : 1u) << name;
    }
  }
  // An unknown name gives an empty result, which is how a misspelt obstacle in a file can be
  // noticed.
  EXPECT_FALSE(ObstacleTemplate("NoSuchObstacle"));
}

// One broken file: name becomes the suffix of the test's name, text the content of the file.
struct FaultCase {
  const char* name;
  const char* text;
};

// GoogleTest finds this by argument type and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }

class CatalogueFaultTest : public CatalogueTest, public ::testing::WithParamInterface<FaultCase> {};

// A fault refuses the whole value it sits in, not just the bad element: one unknown obstacle
// rejects the entire levels list, and the price list [0, -5] loses its valid 0 too. The size is
// asserted first because levels[1] is read next.
TEST_P(CatalogueFaultTest, AFaultyFileLogsOneLineAndKeepsTheBuiltInValues) {
  const CatalogueSettings builtIn = BuiltInCatalogue();
  const CatalogueSettings s = LoadCatalogue(Write("catalogue.json", GetParam().text));
  EXPECT_EQ(m_log.Lines("warning").size(), 1u);
  EXPECT_EQ(s.m_prefabSize, builtIn.m_prefabSize);
  ASSERT_EQ(s.levels.size(), builtIn.levels.size());
  EXPECT_EQ(s.levels[1].grades.dynamic, builtIn.levels[1].grades.dynamic);
  EXPECT_EQ(s.hats, builtIn.hats);
  EXPECT_EQ(s.bikePrices, builtIn.bikePrices);
}

// The lambda names the tests from the cases, so the names must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, CatalogueFaultTest,
    ::testing::Values(FaultCase{"Malformed", "{ \"levels\": [ "},
                      FaultCase{"NotAnObject", "[1, 2]"},
                      FaultCase{"NegativeSize", "{\"m_prefabSize\": -5}"},
                      // Positive as a double, 0 as a float (found by FuzzContent).
                      FaultCase{"SizeBelowAFloat", "{\"m_prefabSize\": 1e-300}"},
                      FaultCase{"UnknownObstacle",
                                "{\"levels\": [{\"transition\": {\"dynamic\": [\"Tank\"], "
                                "\"staticBounce\": [\"Crate\"], \"staticDeath\": []}, \"grades\": "
                                "{\"dynamic\": [\"BikeDriverRed\"], \"staticBounce\": [\"Crate\"], "
                                "\"staticDeath\": []}}]}"},
                      FaultCase{"EmptyHats", "{\"hats\": []}"},
                      FaultCase{"NegativePrice", "{\"bikePrices\": [0, -5]}"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(CatalogueTest, AMissingFileLogsOneLine) {
  const CatalogueSettings s = LoadCatalogue(m_dir + "/none.json");
  const LevelContentSettings l = LoadLevelContent(m_dir + "/none.json");
  // One line from each of the two loaders.
  EXPECT_EQ(m_log.Lines("warning").size(), 2u);
  EXPECT_EQ(s.levels.size(), 3u);
  EXPECT_EQ(l.level.m_dynamicTargetAmount, 5);
}

TEST_F(CatalogueTest, TheDesignersValuesReplaceTheDefaults) {
  const CatalogueSettings s = LoadCatalogue(Write(
      "catalogue.json",
      "{\"m_prefabSize\": 100, \"xSectorSize\": 2, \"jetpacks\": [\"A\", \"\"], "
      "\"characterPrices\": [0, 7], "
      "\"levels\": "
      "[{\"name\": \"Only\", \"transition\": {\"dynamic\": [\"BikeDriverRed\"], \"staticBounce\": "
      "[\"Crate\"], \"staticDeath\": [\"Spikes\"]}, \"grades\": {\"dynamic\": "
      "[\"BikeDriverBlue\"], "
      "\"staticBounce\": [\"Barrel\"], \"staticDeath\": []}}]}"));
  EXPECT_TRUE(m_log.Lines("warning").empty());
  EXPECT_EQ(s.m_prefabSize, 100.0f);
  EXPECT_EQ(s.xSectorSize, 2);
  // The file's list replaces the three built-in levels instead of adding to them. An empty
  // staticDeath list is accepted.
  ASSERT_EQ(s.levels.size(), 1u);
  EXPECT_EQ(s.levels[0].grades.staticBounce, std::vector<std::string>{"Barrel"});
  AssetsContainer& c = BuildCatalogue(scene.CreateObject("Catalogue"), s);
  // The empty name keeps its slot, so the items after it would not shift to another index.
  ASSERT_EQ(c.m_jetpackSkins.size(), 2u);
  EXPECT_TRUE(c.m_jetpackSkins[0]);
  EXPECT_FALSE(c.m_jetpackSkins[1]) << "an empty name is an item that is not configured";
  EXPECT_EQ(c.m_charPrices, (std::vector<int>{0, 7}));

  const LevelContentSettings l = LoadLevelContent(
      Write("level.json",
            "{\"LevelController\": {\"m_firstJumpersAmount\": 8, \"m_jumperMinDistance\": 60, "
            "\"m_tramplinChanceFactor\": \"often\"}, \"MapController\": {\"m_mapOffset\": 500}}"));
  EXPECT_EQ(l.level.m_firstJumpersAmount, 8);
  EXPECT_EQ(l.map.m_mapOffset, 500.0f);
  // A text where a number belongs costs one warning and keeps the default, while the valid values
  // beside it are still taken.
  EXPECT_FLOAT_EQ(l.level.m_tramplinChanceFactor, 0.1f);
  // A minimum above the maximum is refused as a pair.
  EXPECT_EQ(l.level.m_jumperMinDistance, 25.0f);
  EXPECT_EQ(l.level.m_jumperMaxDistance, 50.0f);
  // One warning for the text and one for the distance pair, where 60 exceeds the default maximum
  // of 50.
  EXPECT_EQ(m_log.Lines("warning").size(), 2u);
}

// A new _playerPrefab takes effect at the next GenerateLevel, which also points m_player at the
// new rider. The lambda holds built by reference, so it must not be called after the test ends.
TEST_F(CatalogueTest, ThePlaceholderRiderIsSettable) {
  AssetsContainer& c = BuildCatalogue(scene.CreateObject("Catalogue"), BuiltInCatalogue());
  bool built = false;
  LevelController& level = BuildLevelController(scene.CreateObject("Level"), LevelTuning{}, c,
                                                Template{"CustomRider", [&built](Object& root) {
                                                           built = true;
                                                           root.AddComponent<PlayerController>();
                                                         }});
  level.GenerateLevel();
  EXPECT_TRUE(built);
  EXPECT_EQ(level.m_player->name(), "CustomRider");
  level._playerPrefab = PlaceholderRiderTemplate();
  level.GenerateLevel();
  EXPECT_EQ(level.m_player->name(), "Player");
  EXPECT_EQ(level.m_player->tag(), "Player");
}

}  // namespace
}  // namespace zv::test
