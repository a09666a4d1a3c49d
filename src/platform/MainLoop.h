#pragma once

#include <functional>

namespace zv {

class Scene;
class Input;

/// Runs one frame of the engine: pending input, the physics steps the scaled time owes, the frame
/// updates, delayed calls and routines, the after-update pass, then destruction.
class MainLoop {
 public:
  /// Called once per physics step, after every component's FixedUpdate, with the step length.
  using PhysicsStep = std::function<void(float)>;

  MainLoop(Scene& scene, Input& input) : m_scene(scene), m_input(input) {}

  void SetPhysicsStep(PhysicsStep step) { m_physicsStep = std::move(step); }
  /// Advances the clocks by `unscaledDelta` real seconds and runs one frame.
  void RunFrame(double unscaledDelta);

 private:
  Scene& m_scene;
  Input& m_input;
  PhysicsStep m_physicsStep;
};

}  // namespace zv
