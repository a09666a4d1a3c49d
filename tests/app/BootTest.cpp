// Start-up: Boot says when the game cannot start, and why, and leaves the save as it was.
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "app/Application.h"
#include "platform/store/SqlitePrefStore.h"
#include "progress/Stats.h"
#include "support/GameApp.h"

namespace zv {
namespace {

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
    // A first, working start puts a known coin count into the save; resetting the app ends it
    // before the failing one opens the same data.
    game.Launch();
    Stats::Instance().coins(321);
    game.app.reset();

    // The same options with another scene builder: a builder that throws and one that builds
    // nothing must both end as a false Boot with a reason, not as an exception reaching the
    // caller.
    game.app = std::make_unique<Application>(game.options, c.build);
    EXPECT_FALSE(game.app->Boot());
    EXPECT_EQ(game.app->bootError(), c.error);
    game.app.reset();

    SqlitePrefStore store(game.dir() / SqlitePrefStore::kFileName);
    EXPECT_EQ(store.GetInt("num_coins", 0), 321) << "a failed start loses nothing of the save";
  }
}

}  // namespace
}  // namespace zv
