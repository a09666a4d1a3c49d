// The record's ghost through whole runs: a record keeps its recording beside the save, the next
// run flies it beside the rider, the setting hides it, and showing it changes nothing of the run.
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "progress/Stats.h"
#include "support/GameApp.h"
#include "world/GhostTrack.h"
#include "world/RunGhost.h"

namespace zv {
namespace {

struct Flown {
  float distance = 0.0f;
  nlohmann::json pelvis;
  bool ghostShown = false;
};

/// Taps to start, lets self-play fly the run to its end; whether the ghost was seen on the way.
Flown FlyARun(Application& app) {
  app.RunFor(1.5);
  app.Pointer(PointerEvent::Type::Down);
  app.RunFrames(1);
  app.Pointer(PointerEvent::Type::Up);
  Flown f;
  for (int i = 0; i < 60 * 120 && !app.State()["data"]["s_isGameOver"].get<bool>(); ++i) {
    app.RunFrame();
    f.ghostShown = f.ghostShown || (RunGhost::Instance && RunGhost::Instance->shown());
  }
  EXPECT_TRUE(app.State()["data"]["s_isGameOver"].get<bool>()) << "the run ends";
  f.distance = app.State()["data"]["s_distanceInAir"].get<float>();
  f.pelvis = app.State()["data"]["s_playerPosition"];
  app.RunFor(4.0);  // the record's delay and the result screen
  return f;
}

/// Two runs, the first a record; with the ghost hidden by the setting or not.
std::pair<Flown, Flown> TwoRuns(test::GameApp& game, bool hidden) {
  game.options.autoplay = true;
  Application& app = game.Launch();
  if (hidden) {
    EXPECT_TRUE(app.SetPreference(RunGhost::kHiddenKey, 1));
  }
  const Flown first = FlyARun(app);
  EXPECT_TRUE(app.RestartRun());
  const Flown second = FlyARun(app);
  return {first, second};
}

TEST(RunGhostGame, ARecordIsFlownAgainBesideTheNextRunAtNoCostToIt) {
  Flown record, next;
  {
    test::GameApp shown;
    std::tie(record, next) = TwoRuns(shown, false);
    const std::optional<GhostTrack> kept = GhostTrack::Load(shown.dir());
    ASSERT_TRUE(kept) << "the record's ghost is in the data folder";
    EXPECT_FLOAT_EQ(kept->distance, record.distance);
    EXPECT_TRUE(kept->landing);
    EXPECT_GT(kept->frames.size(), 60u);
  }
  ASSERT_GT(record.distance, 5.0f);
  EXPECT_FALSE(record.ghostShown) << "the first run has no ghost";
  EXPECT_TRUE(next.ghostShown) << "the next run flies beside the ghost";

  // The same runs with the ghost hidden by the setting: never shown, and the runs end exactly
  // where they did.
  test::GameApp hidden;
  const auto [hiddenRecord, hiddenNext] = TwoRuns(hidden, true);
  EXPECT_FALSE(hiddenNext.ghostShown);
  EXPECT_EQ(hiddenRecord.distance, record.distance);
  EXPECT_EQ(hiddenNext.distance, next.distance);
  EXPECT_EQ(hiddenNext.pelvis, next.pelvis);
}

TEST(RunGhostGame, ADamagedGhostFileIsIgnored) {
  test::GameApp game;
  std::filesystem::create_directories(game.dir());
  std::ofstream(game.dir() / GhostTrack::kFileName) << "not a ghost";
  game.options.autoplay = true;
  Application& app = game.Launch();
  ASSERT_TRUE(RunGhost::Instance);
  EXPECT_FALSE(RunGhost::Instance->track());
  const Flown run = FlyARun(app);
  EXPECT_FALSE(run.ghostShown);
  // The record replaces the damaged file.
  EXPECT_TRUE(GhostTrack::Load(game.dir()));
}

}  // namespace
}  // namespace zv
