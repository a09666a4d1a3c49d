// Start-up: Boot says when the game cannot start, and why, and leaves the save as it was.
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "app/Application.h"
#include "flow/GameManager.h"
#include "platform/store/SqlitePrefStore.h"
#include "progress/Stats.h"
#include "support/GameApp.h"

namespace zv {
namespace {

// Each case starts a real game in a data directory, closes it by dropping the app, and starts
// again over the same directory, so the second start meets whatever the first one stored. The
// first test gives that second start a scene builder that fails; the other changes which settings
// file is in place between starts and reads the resulting prices from GameManager.
TEST(BootTest, AGameThatCannotStartSaysWhyAndKeepsTheSave) {
  struct Case {
    const char* name;
    Application::SceneBuilder build;
    const char* error;
  };
  const Case cases[] = {
      {"the scene throws", [](Scene&) { throw std::runtime_error("no level file"); },
       "the scene could not be built: no level file"},
      {"an empty scene", [](Scene&) {}, "the scene has no run loop (GameManager)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::GameApp game;
    game.Launch();
    Stats::Instance().coins(321);
    game.app.reset();

    game.app = std::make_unique<Application>(game.options, c.build);
    EXPECT_FALSE(game.app->Boot());
    EXPECT_EQ(game.app->bootError(), c.error);
    // The failed app goes before the store is opened directly, so the read sees what that start
    // left on disk.
    game.app.reset();

    SqlitePrefStore store(game.dir() / SqlitePrefStore::kFileName);
    EXPECT_EQ(store.GetInt("num_coins", 0), 321) << "a failed start loses nothing of the save";
  }
}

TEST(BootTest, TheGamesOwnSettingsHoldUntilTheDataDirectoryHasSettingsOfItsOwn) {
  test::GameApp game;
  game.options.shippedRemoteConfig = std::string(ZORVANE_ASSETS_DIR) + "/remote-config.json";
  game.Launch();
  EXPECT_EQ(GameManager::Instance->_firstJumpDistanceStartPrice, 120) << "the shipped price";
  game.app.reset();

  std::ofstream(game.dir() / "remote-config.json") << R"({"upgrade_price_jump": 90})";
  game.Launch();
  // The file in the data directory replaces the shipped one whole: it sets only the step price, so
  // the start price is 500, not the shipped 120.
  EXPECT_EQ(GameManager::Instance->_firstJumpDistanceStartPrice, 500) << "the built-in price";
  EXPECT_EQ(GameManager::Instance->_firstJumpDistancedStepPrice, 90);
  game.app.reset();

  // A file named on the command line is the whole truth, even when it is absent.
  std::filesystem::remove(game.dir() / "remote-config.json");
  game.options.remoteConfig = (game.dir() / "none.json").string();
  game.Launch();
  EXPECT_EQ(GameManager::Instance->_firstJumpDistanceStartPrice, 500);
}

}  // namespace
}  // namespace zv
