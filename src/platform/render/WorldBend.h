#pragma once

#include <glm/glm.hpp>

namespace zv {

/// Bends the drawn world so that the horizon curves away ahead of the rider: every point beyond
/// the vertical bend offset (a world z) moves up by size * (z - offset)^2 * kStrength. A negative
/// size curves the world down. Only the picture bends; physics and gameplay stay flat.
class WorldBend {
 public:
  /// Scales the bend size into metres per square metre of distance. With a size of -0.4 a point
  /// 100 m beyond the offset drops 4 m, 50 m beyond drops 1 m.
  static constexpr float kStrength = 0.001f;

  /// The process-wide bend that the 3D pass applies.
  static WorldBend& Current();

  /// No bend (a fresh process; tests).
  void Reset();

  /// The world z where the bend starts.
  float verticalOffset() const { return m_verticalOffset; }
  /// Non-finite values are refused with a log line.
  void SetVerticalOffset(float z);

  /// The bend strength; negative curves down, 0 is flat.
  float verticalSize() const { return m_verticalSize; }
  /// Non-finite values are refused with a log line.
  void SetVerticalSize(float size);

  /// How far a point at world depth `z` moves up (negative: down).
  float HeightChange(float z) const;
  /// A world point as drawn.
  glm::vec3 Apply(const glm::vec3& world) const;

 private:
  float m_verticalOffset = 0.0f;
  float m_verticalSize = 0.0f;
};

}  // namespace zv
