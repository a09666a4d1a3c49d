/*
 * Moves the scene's clocks first, so the later stages of the frame read the new times. Fixed steps
 * then catch up with the scaled time before the frame updates run.
 */
#include "platform/MainLoop.h"

#include <algorithm>

#include "platform/Input.h"
#include "platform/Scene.h"

namespace zv {

void MainLoop::RunFrame(double unscaledDelta) {
  GameTime& t = m_scene.time();
  unscaledDelta = std::max(0.0, unscaledDelta);
  ++t.frameCount;
  t.unscaledFrameDelta = unscaledDelta;
  t.unscaledTime += unscaledDelta;
  t.realtimeSinceStartup += unscaledDelta;
  // The cap comes before the scale: at timeScale 2 a long stall still adds twice kMaximumDelta.
  t.frameDelta = std::min(unscaledDelta, GameTime::kMaximumDelta) * std::max(0.0, t.timeScale);
  t.time += t.frameDelta;

  m_input.Dispatch();
  m_scene.RunStarts();

  // With steps of 0.02 and 0.05 owed, two run and 0.01 carries over.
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

}  // namespace zv
