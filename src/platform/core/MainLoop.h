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

#ifdef __EMSCRIPTEN__
  /// Hands the frame loop to the browser: `frame` is called once per display frame with the real
  /// seconds since the previous call (0 the first time) until it returns false. Returns at once;
  /// the page keeps running after main() has returned.
  static void RunInBrowser(std::function<bool(double)> frame);
#endif

 private:
  Scene& m_scene;
  Input& m_input;
  PhysicsStep m_physicsStep;
};

}  // namespace zv
