/*
 * Drives a frame in a fixed order: clocks, input, starts, the physics steps owed, updates, delayed
 * calls, routines, late updates and destruction. In the browser, RunInBrowser stores a callback
 * that OnBrowserFrame calls with the measured delta until it returns false.
 */
#include "platform/core/MainLoop.h"

#include <algorithm>
#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/core/Input.h"
#include "platform/core/Scene.h"

namespace zv {

void MainLoop::RunFrame(double unscaledDelta) {
  GameTime& t = m_scene.time();
  unscaledDelta = std::max(0.0, unscaledDelta);
  ++t.frameCount;
  t.unscaledFrameDelta = unscaledDelta;
  t.unscaledTime += unscaledDelta;
  t.realtimeSinceStartup += unscaledDelta;
  // The cap applies before scaling and only to game time, so a long stall does not owe a flood of
  // physics steps, while the unscaled clocks still take the full delta.
  t.frameDelta = std::min(unscaledDelta, GameTime::kMaximumDelta) * std::max(0.0, t.timeScale);
  t.time += t.frameDelta;

  m_input.Dispatch();
  m_scene.RunStarts();

  // Runs as many whole steps as game time has moved ahead. With a step of 0.02, 0.05 seconds owed
  // give two steps and leave 0.01 for later frames.
  while (t.fixedTime + t.fixedStep <= t.time + GameTime::kSlack) {
    t.fixedTime += t.fixedStep;
    ++t.fixedStepCount;
    t.inFixedStep = true;
    m_scene.FixedUpdateAll();
    if (m_physicsStep) m_physicsStep(static_cast<float>(t.fixedStep));
    t.inFixedStep = false;
    m_scene.RunStarts();
  }

  m_scene.RunStarts();
  m_scene.UpdateAll();
  m_scene.scheduler().RunDelayedCalls(t);
  m_scene.scheduler().RunRoutines(t);
  m_scene.LateUpdateAll();
  m_scene.FlushDestroyed();
}

#ifdef __EMSCRIPTEN__
namespace {
// The browser calls back through a plain function: the frame outlives main().
std::function<bool(double)>& BrowserFrame() {
  static std::function<bool(double)> frame;
  return frame;
}
double g_lastFrameMs = -1.0;

void OnBrowserFrame() {
  const double now = emscripten_get_now();
  // A negative last time marks the first call, which gets a delta of 0; later ones convert
  // milliseconds to seconds.
  const double delta = g_lastFrameMs < 0.0 ? 0.0 : (now - g_lastFrameMs) / 1000.0;
  g_lastFrameMs = now;
  if (!BrowserFrame()(delta)) emscripten_cancel_main_loop();
}
}  // namespace

void MainLoop::RunInBrowser(std::function<bool(double)> frame) {
  BrowserFrame() = std::move(frame);
  // Restores the first-call marker, so a newly started loop does not count the time since an
  // earlier one.
  g_lastFrameMs = -1.0;
  // 0 frames a second: the browser's animation frames pace the loop.
  emscripten_set_main_loop(OnBrowserFrame, 0, 0);
}
#endif

}  // namespace zv
