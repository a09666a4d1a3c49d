#pragma once

#include <cstdint>

namespace zv {

/// The clocks of the main loop. Scaled time follows the global time scale; unscaled and real
/// time do not. During a physics step the delta is the fixed step.
struct GameTime {
  /// Default length of one physics step, in seconds.
  static constexpr double kDefaultFixedStep = 0.02;
  /// The scaled delta of one frame never exceeds this, so a stall cannot flood the physics.
  static constexpr double kMaximumDelta = 1.0 / 3.0;

  /// Clock comparisons allow this much, so that summed frame deltas reach a due time exactly.
  static constexpr double kSlack = 1e-9;

  double timeScale = 1.0;
  double fixedStep = kDefaultFixedStep;

  double frameDelta = 0.0;          ///< scaled seconds of the current frame
  double unscaledFrameDelta = 0.0;  ///< unscaled seconds of the current frame
  double time = 0.0;                ///< scaled seconds since start
  double fixedTime = 0.0;           ///< scaled time of the last physics step
  double unscaledTime = 0.0;        ///< unscaled seconds since start (frame-based)
  double realtimeSinceStartup = 0.0;
  std::int64_t frameCount = 0;
  std::int64_t fixedStepCount = 0;
  bool inFixedStep = false;

  /// The delta a per-frame or per-step hook should integrate with.
  float deltaTime() const { return static_cast<float>(inFixedStep ? fixedStep : frameDelta); }
  float unscaledDeltaTime() const { return static_cast<float>(unscaledFrameDelta); }
  float fixedDeltaTime() const { return static_cast<float>(fixedStep); }
};

}  // namespace zv
