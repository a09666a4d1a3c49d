#pragma once

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

namespace zv {

/// How the particles of one effect leave their source and age: the settings that a stream of
/// quads (`ParticleEmitter`) and a burst of mesh pieces share. Sizes in metres, speeds in m/s,
/// times in seconds of scaled game time. Each effect draws its own numbers (the engine's
/// generator or hashed noise) and hands the drawn values to the helpers here.
struct ParticleSettings {
  /// Seconds each particle lives; each gets between `lifetime * (1 - lifetimeSpread)` and that.
  float lifetime = 1.0f;
  float lifetimeSpread = 0.0f;
  /// Metres per second at birth; each gets between `startSpeed * (1 - speedSpread)` and that.
  float startSpeed = 1.0f;
  float speedSpread = 0.0f;
  /// Direction of flight (the source's own axes) and the half-angle, in degrees, of the cone
  /// around it.
  glm::vec3 direction{0.0f, 1.0f, 0.0f};
  float spreadDegrees = 0.0f;
  /// Every particle leaves along the cone's edge: a ring around `direction`.
  bool ring = false;
  /// Particles are born within this many metres of the source.
  float startRadius = 0.0f;
  float startSize = 0.1f;
  float endSize = 0.1f;

  /// The largest share of the lifetime and of the speed a particle may lose, in [0, 1].
  float LifetimeCut() const { return std::clamp(lifetimeSpread, 0.0f, 1.0f); }
  float SpeedCut() const { return std::clamp(speedSpread, 0.0f, 1.0f); }
  /// A particle's lifetime and speed once `cut` (drawn within the cuts above) is taken off.
  float LifetimeAfter(float cut) const { return std::max(1e-3f, lifetime * (1.0f - cut)); }
  float SpeedAfter(float cut) const { return startSpeed * (1.0f - cut); }
  /// The size at `k` of the way through a life.
  float SizeAt(float k) const { return startSize + (endSize - startSize) * k; }

  /// The cosine of a cone's half-angle of `degrees` (held to 0..180): the least `z` a draw in
  /// the cone may take.
  static float ConeCos(float degrees) {
    return std::cos(glm::radians(std::clamp(degrees, 0.0f, 180.0f)));
  }
  /// `v` of length one, or straight up when it has none.
  static glm::vec3 UnitOrUp(glm::vec3 v) {
    const float length = glm::length(v);
    return length > 1e-6f ? v / length : glm::vec3(0.0f, 1.0f, 0.0f);
  }
  /// The unit vector at cosine `z` from `axis`, turned `angle` radians round it.
  static glm::vec3 ConeVector(glm::vec3 axis, float z, float angle) {
    axis = UnitOrUp(axis);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    const glm::vec3 helper = std::abs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    const glm::vec3 u = glm::normalize(glm::cross(helper, axis));
    const glm::vec3 v = glm::cross(axis, u);
    return axis * z + (u * std::cos(angle) + v * std::sin(angle)) * r;
  }
};

}  // namespace zv
