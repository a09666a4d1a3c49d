// An idle main menu: up and untouched for a while it is drawn at a lower rate; a touch or a key
// brings the full rate back, and a run under way is never idle.
#include <gtest/gtest.h>

#include "app/Application.h"
#include "support/GameApp.h"

namespace zv {
namespace {

int Frames(double seconds) { return static_cast<int>(seconds * 60.0) + 1; }

TEST(IdleMenuTest, FollowsTheMenuAndThePlayersLastTouch) {
  test::GameApp game;
  Application& app = game.Launch();
  app.RunFrames(Frames(Application::kIdleMenuAfter - 1.0));
  EXPECT_FALSE(app.idleMenu()) << "touched too recently (never, but just launched)";
  app.RunFrames(Frames(1.5));
  EXPECT_TRUE(app.idleMenu());

  app.Key("x", true);
  app.RunFrames(1);
  EXPECT_FALSE(app.idleMenu()) << "a key is a touch";
  app.RunFrames(Frames(Application::kIdleMenuAfter + 0.5));
  EXPECT_TRUE(app.idleMenu());

  // A tap starts the run: the menu goes, and the run is never idle however long it lasts.
  app.Pointer(PointerEvent::Type::Down);
  app.Pointer(PointerEvent::Type::Up);
  app.RunFrames(Frames(Application::kIdleMenuAfter + 1.0));
  EXPECT_FALSE(app.idleMenu());
}

}  // namespace
}  // namespace zv
