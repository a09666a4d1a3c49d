/*
 * Runs a small scene in 60 Hz steps to check delayed calls: the static RunLater hands its function
 * to the live component, which counts real seconds and takes waiting calls with it when destroyed.
 */
#include "services/TimerCall.h"

#include <gtest/gtest.h>

#include "platform/core/Input.h"
#include "platform/core/MainLoop.h"
#include "platform/core/Scene.h"

namespace zv {
namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Engine {
  Scene scene;
  Input input;
  MainLoop loop{scene, input};
  void RunFor(double seconds) {
    // The 1e-9 absorbs rounding in the summed t, so 0.1 s gives exactly 6 frames instead of
    // perhaps 7.
    for (double t = 0.0; t < seconds - 1e-9; t += kFrame) loop.RunFrame(kFrame);
  }
};

TEST(TimerCall, RunsOnRealTimeWhileTheGameIsPaused) {
  Engine e;
  Object& host = e.scene.CreateObject("timer");
  host.AddComponent<TimerCall>();
  e.scene.time().timeScale = 0.0;
  int calls = 0;
  TimerCall::RunLater([&] { ++calls; }, 2.0f);
  e.RunFor(1.9);
  EXPECT_EQ(calls, 0);
  e.RunFor(0.1);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(e.scene.time().time, 0.0);
  e.RunFor(3.0);
  EXPECT_EQ(calls, 1);
}

TEST(TimerCall, DoesNothingWithoutATimerCallAndDropsCallsWhenItGoes) {
  Engine e;
  int calls = 0;
  TimerCall::RunLater([&] { ++calls; }, 0.5f);
  Object& host = e.scene.CreateObject("timer");
  host.AddComponent<TimerCall>();
  e.RunFor(1.0);
  EXPECT_EQ(calls, 0) << "a call made while no TimerCall existed must not run later";

  TimerCall::RunLater([&] { ++calls; }, 0.5f);
  e.scene.Destroy(host);
  e.RunFor(1.0);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(TimerCall::_instance, nullptr);
  // A zero delay needs a live component too, so this call is also dropped.
  TimerCall::RunLater([&] { ++calls; }, 0.0f);
  e.RunFor(1.0);
  EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace zv
