// The application on the in-memory store (AppOptions::memoryStore, the fuzzers' way to boot the
// game): it plays and saves as usual, but nothing of the save reaches the data directory.
#include <filesystem>
#include <sstream>

#include <gtest/gtest.h>

#include "app/ScriptDriver.h"
#include "platform/store/SqlitePrefStore.h"
#include "progress/Stats.h"
#include "support/GameApp.h"

namespace zv {
namespace {

TEST(MemoryStore, TheGameSavesInMemoryAndNothingReachesTheDataDirectory) {
  test::GameApp game;
  game.options.memoryStore = true;
  Application& app = game.Launch();
  std::ostringstream out;
  ScriptDriver driver(app, out);
  std::istringstream script("set num_coins 1234\nset name \"rider\"\npause\nresume\nstate\n");
  ASSERT_EQ(driver.Run(script), 0) << driver.error();
  EXPECT_EQ(Stats::Instance().coins(), 1234);
  const nlohmann::json state = nlohmann::json::parse(out.str());
  EXPECT_EQ(state["stats"]["coins"], 1234);
  EXPECT_EQ(app.ReplayFinalState()["store"]["num_coins"], nlohmann::json::array({"int", 1234}))
      << "the memory store's snapshot has the durable one's shape";
  EXPECT_FALSE(std::filesystem::exists(game.dir() / SqlitePrefStore::kFileName));

  // A new launch starts from a fresh save, as nothing was written.
  game.Launch();
  EXPECT_NE(Stats::Instance().coins(), 1234);
  EXPECT_FALSE(std::filesystem::exists(game.dir() / SqlitePrefStore::kFileName));
}

TEST(MemoryStore, AWholeNumberWrittenWhereAFloatIsKeptReadsAsItsValue) {
  for (const bool memory : {true, false}) {
    SCOPED_TRACE(memory ? "memory" : "durable");
    test::GameApp game;
    game.options.memoryStore = memory;
    Application& app = game.Launch();
    ASSERT_TRUE(app.SetPreference("maxFly", 12));  // as `set maxFly 12` writes it: an int
    EXPECT_FLOAT_EQ(Stats::Instance().MaxFlyDistance(), 12.0f);
    Stats::Instance().MaxFlyDistance(12.5f);
    EXPECT_FLOAT_EQ(Stats::Instance().MaxFlyDistance(), 12.5f) << "a longer flight is kept";
  }
}

TEST(MemoryStore, TheDurableStoreStaysTheDefault) {
  test::GameApp game;
  EXPECT_FALSE(game.options.memoryStore);
  Application& app = game.Launch();
  ASSERT_TRUE(app.SetPreference("num_coins", 77));
  EXPECT_TRUE(std::filesystem::exists(game.dir() / SqlitePrefStore::kFileName));
  game.Launch();
  EXPECT_EQ(Stats::Instance().coins(), 77);
}

}  // namespace
}  // namespace zv
