// The sounds of a whole self-played run as they reach the SDL mixer, on the dummy audio driver.
#include <cstdlib>

#include <gtest/gtest.h>

#include "app/UiAutomation.h"
#include "platform/audio/MixerAudioBackend.h"
#include "support/GameApp.h"

namespace zv {
namespace {

/// The plays, stops and volume changes of one clip so far.
MixerAudioBackend::ClipCalls CallsOf(const MixerAudioBackend& mixer, const char* name) {
  const auto it = mixer.calls().find(name);
  return it == mixer.calls().end() ? MixerAudioBackend::ClipCalls{} : it->second;
}

TEST(RunSound, ARunPlaysStopsAndTurnsItsSoundsThroughTheMixer) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  test::GameApp game;
  game.options.mixerWhenHeadless = true;
  game.options.autoplay = true;
  Application& app = game.Launch();
  MixerAudioBackend* mixer = app.mixer();
  ASSERT_NE(mixer, nullptr);
  if (!mixer->isOpen()) GTEST_SKIP() << "SDL's audio did not open, not even the dummy driver";

  app.RunFor(1.5);
  app.Pointer(PointerEvent::Type::Down);
  app.RunFrames(1);
  app.Pointer(PointerEvent::Type::Up);
  for (int i = 0; i < 60 * 60 && !app.State()["data"]["s_isGameOver"].get<bool>(); ++i)
    app.RunFrame();
  ASSERT_TRUE(app.State()["data"]["s_isGameOver"].get<bool>());
  app.RunFor(0.5);

  const auto count = [&](const char* name) { return CallsOf(*mixer, name); };
  // The ride's rolling sound starts with the run and stops when the rider leaves the bike.
  EXPECT_GE(count("bike_moving").plays, 1);
  EXPECT_GE(count("bike_moving").stops, 1);
  EXPECT_GE(count("bike_moving").volumeChanges, 1) << "it fades in";
  // The jetpack's thrust loops from the start, is turned up while the finger is held and down
  // when it lets go, and stops at the crash.
  EXPECT_EQ(count("jetpack").plays, 1);
  EXPECT_GE(count("jetpack").volumeChanges, 2);
  EXPECT_EQ(count("jetpack").stops, 1);
  EXPECT_GE(count("jetpack_start").plays, 1);
  EXPECT_GE(count("fall").plays, 1);
  EXPECT_EQ(mixer->driver(), std::getenv("SDL_AUDIODRIVER"));
}

TEST(RunSound, TheMusicLoopsUnderTheMenuAndFollowsTheSoundSwitch) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  test::GameApp game;
  game.options.mixerWhenHeadless = true;
  Application& app = game.Launch();
  MixerAudioBackend* mixer = app.mixer();
  ASSERT_NE(mixer, nullptr);
  if (!mixer->isOpen()) GTEST_SKIP() << "SDL's audio did not open, not even the dummy driver";
  const auto music = [&] { return CallsOf(*mixer, "music"); };
  app.RunFor(1.0);
  EXPECT_EQ(music().plays, 1) << "one loop, started once";
  EXPECT_EQ(music().stops, 0);

  std::string error;
  ASSERT_TRUE(UiAutomation::SetWindowVisible("WndSettings", true, error)) << error;
  app.RunFrames(1);
  ASSERT_TRUE(UiAutomation::Click(app.scene(), "UIProc/WndSettings/ToggleSound", error)) << error;
  app.RunFor(0.5);
  EXPECT_EQ(music().stops, 0) << "the sound switch leaves the music playing";
  ASSERT_TRUE(UiAutomation::Click(app.scene(), "UIProc/WndSettings/ToggleMusic", error)) << error;
  app.RunFor(0.5);
  EXPECT_EQ(music().stops, 1) << "muted by its own switch";
  ASSERT_TRUE(UiAutomation::Click(app.scene(), "UIProc/WndSettings/ToggleMusic", error)) << error;
  app.RunFor(0.5);
  EXPECT_EQ(music().plays, 2) << "back with its switch";
}

}  // namespace
}  // namespace zv
