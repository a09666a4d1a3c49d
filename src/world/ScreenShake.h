#pragma once

#include <glm/glm.hpp>

namespace zv {

/// The camera's short jolts: a shake (a quick, decaying tremble) and a bounce (one dip and
/// recovery), each an offset in the camera's own axes that dies out within its time. The offsets
/// are a fixed function of the time since the jolt, so a jolt looks the same on every run, and
/// they move only the picture: nothing the run computes reads them.
class ScreenShake {
 public:
  /// No jolt lasts longer than this, in seconds.
  static constexpr float kMaxSeconds = 0.3f;

  /// Starts a shake of `amplitude` metres for `seconds` (at most kMaxSeconds); a weaker one still
  /// running gives way, a stronger one goes on.
  void Shake(float amplitude, float seconds);
  /// Starts a bounce that dips `depth` metres and recovers within `seconds` (at most kMaxSeconds).
  void Bounce(float depth, float seconds);
  /// Moves the jolts on by `seconds` (of real time: slow motion and pauses do not stretch them).
  void Advance(float seconds);
  /// The camera's offset now, in its own axes (x right, y up).
  glm::vec3 Offset() const;
  bool active() const { return ShakeLeft() > 0.0f || BounceLeft() > 0.0f; }

  /// Seconds of the shake and of the bounce still to run.
  float ShakeLeft() const;
  float BounceLeft() const;

 private:
  struct Jolt {
    float size = 0.0f;
    float seconds = 0.0f;
    float age = 0.0f;
    /// The share of its time the jolt has run, 0 to 1; 1 when there is none.
    float Progress() const;
    float Left() const;
    void Start(float joltSize, float joltSeconds);
  };
  Jolt m_shake;
  Jolt m_bounce;
};

}  // namespace zv
