#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/render/ParticleSettings.h"

namespace zv {

/// A small CPU particle system on its object. It emits `burstCount` particles at once when it
/// plays and `ratePerSecond` more while it plays; each flies from the object as its
/// `ParticleSettings` say (the direction object-local), falls by `gravityFactor` times the world's
/// gravity, and grows, fades and dies over its lifetime. Simulated on scaled time with the engine's
/// random numbers, so a seed repeats it exactly, or, with a noise salt, with numbers of its own
/// that leave the engine's sequence (and so the course of a run) untouched. The 3D pass draws its
/// live particles as camera-facing quads.
class ParticleEmitter : public Component, public ParticleSettings {
 public:
  struct Particle {
    glm::vec3 position{0.0f};  ///< in the world, or in the object's space when not `worldSpace`
    glm::vec3 velocity{0.0f};  ///< metres per second, in the same space
    glm::vec4 color{1.0f};     ///< the colour at birth
    float age = 0.0f;
    float lifetime = 1.0f;
  };

  /// Metres per second squared that a gravity factor of 1 pulls down.
  static constexpr float kGravity = 9.81f;

  int burstCount = 0;
  float ratePerSecond = 0.0f;
  float gravityFactor = 0.0f;
  glm::vec4 startColor{1.0f};
  glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
  /// When not empty, each particle is born in one of these colours instead of `startColor`, and
  /// fades to that colour with the alpha of `endColor`.
  std::vector<glm::vec4> palette;
  /// Quads stretch along the flight by this many seconds of travel (streaks); 0 draws round
  /// soft dots.
  float stretch = 0.0f;
  /// Light that adds to what is behind it (flames, sparks) instead of covering it (smoke, dust).
  bool additive = false;
  /// World-space particles stay where they were born; local ones move with the object.
  bool worldSpace = true;
  bool playOnEnable = true;
  /// No more live particles than this; emission waits for room.
  std::size_t maxParticles = 256;
  /// When not zero, the scatter comes from a hash of this salt and a running count instead of
  /// the engine's generator: an effect added to a run sets one, so that it moves nothing else.
  std::uint32_t noiseSalt = 0;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  /// Emits the burst and starts the rate emission.
  void Play();
  /// Stops emitting; live particles live out their lives.
  void Stop();
  /// Removes every live particle.
  void Clear();
  bool isPlaying() const { return m_playing; }

  /// Advances the particles by `dt` seconds and emits what the rate asks for.
  void Simulate(float dt);

  const std::vector<Particle>& particles() const { return m_particles; }
  /// Where a particle is in the world now.
  glm::vec3 WorldPosition(const Particle& p) const;
  /// A particle's world velocity now.
  glm::vec3 WorldVelocity(const Particle& p) const;
  float SizeOf(const Particle& p) const;
  glm::vec4 ColorOf(const Particle& p) const;

 private:
  /// Emits `count` particles; world-space ones spread along the emitter's way over the last
  /// `span` seconds.
  void Emit(int count, float span = 0.0f);
  /// The scatter: the engine's generator, or the hashed numbers of `noiseSalt`.
  float Draw(float a, float b);
  int Draw(int a, int b);
  /// A unit vector within `degrees` of `axis`, spread evenly over the cone's cap (on its edge
  /// with `edge`).
  glm::vec3 InCone(glm::vec3 axis, float degrees, bool edge = false);
  /// A point within `radius` of the origin.
  glm::vec3 InBall(float radius);

  std::vector<Particle> m_particles;
  bool m_playing = false;
  float m_owed = 0.0f;             // fractional particles the rate still owes
  std::uint32_t m_draws = 0;       // hashed numbers drawn so far
  glm::vec3 m_lastPosition{0.0f};  // where the object was at the end of the last step
  bool m_hasLast = false;
};

}  // namespace zv
