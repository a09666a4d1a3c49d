/*
 * Emits particles in a burst from Play and at a steady rate from Simulate, which Update runs with
 * the frame's time. Simulate ages and moves the particles, drops the expired ones and only then
 * emits, so freed places can be filled at once. Particles are stored in world or object space as
 * worldSpace says, and WorldPosition and WorldVelocity convert them on reading.
 */
#include "platform/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "platform/core/HashNoise.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"

namespace zv {

// With a salt, each value depends on the running count m_draws, so adding, removing or reordering
// draws in Emit changes every later particle.
float ParticleEmitter::Draw(float a, float b) {
  if (noiseSalt == 0) return Random::Range(a, b);
  return HashNoise::Range(a, b, m_draws++, noiseSalt);
}

int ParticleEmitter::Draw(int a, int b) {
  if (noiseSalt == 0) return Random::Range(a, b);
  if (b <= a) return a;
  // The result lies in [a, b): for 0 and 4, a draw of 0.6 gives 2. The min keeps a draw of 1 from
  // returning b.
  return std::min(b - 1, a + static_cast<int>(Draw(0.0f, 1.0f) * static_cast<float>(b - a)));
}

glm::vec3 ParticleEmitter::InCone(glm::vec3 axis, float degrees, bool edge) {
  const float cosMax = ConeCos(degrees);
  const float z = edge ? cosMax : Draw(cosMax, 1.0f);
  const float angle = Draw(0.0f, 6.2831853f);
  return ConeVector(axis, z, angle);
}

glm::vec3 ParticleEmitter::InBall(float radius) {
  if (radius <= 0.0f) return glm::vec3(0.0f);
  const glm::vec3 d = InCone({0.0f, 1.0f, 0.0f}, 180.0f);
  // Volume grows with the cube of the radius, so the cube root fills the ball evenly: a draw of
  // 0.125 gives half the radius, which encloses an eighth of the volume.
  return d * radius * std::cbrt(noiseSalt == 0 ? Random::Value() : Draw(0.0f, 1.0f));
}

void ParticleEmitter::OnEnable() {
  if (playOnEnable) Play();
}

void ParticleEmitter::OnDisable() {
  m_playing = false;
  Clear();
}

void ParticleEmitter::Update() { Simulate(time().deltaTime()); }

void ParticleEmitter::Play() {
  m_playing = true;
  m_owed = 0.0f;
  // Forgets the old position, so that the new stream is not smeared from where the emitter was
  // before.
  m_hasLast = false;
  Emit(std::max(0, burstCount));
}

// Particles already out live on, as Simulate still moves and ages them.
void ParticleEmitter::Stop() { m_playing = false; }

void ParticleEmitter::Clear() {
  m_particles.clear();
  m_owed = 0.0f;
}

void ParticleEmitter::Simulate(float dt) {
  if (!(dt > 0.0f)) return;
  // Gravity pulls down the world; a local particle feels it in the object's space.
  glm::vec3 gravity{0.0f, -kGravity * gravityFactor, 0.0f};
  if (!worldSpace) gravity = transform().InverseTransformDirection(gravity);
  for (Particle& p : m_particles) {
    p.age += dt;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(m_particles, [](const Particle& p) { return p.age >= p.lifetime; });
  if (m_playing && ratePerSecond > 0.0f) {
    // The fraction carries over: 30 per second at 1/60 s owes 0.5 a frame, so one particle leaves
    // every second frame. The slack may leave m_owed just below zero, which the next frame makes
    // up.
    m_owed += ratePerSecond * dt;
    // A little slack, so that summed frame deltas reach a whole particle exactly.
    const int due = static_cast<int>(std::floor(m_owed + 1e-4f));
    m_owed -= static_cast<float>(due);
    Emit(due, dt);
  }
  // Set after Emit, which still needs the previous position.
  m_lastPosition = transform().position();
  m_hasLast = true;
}

void ParticleEmitter::Emit(int count, float span) {
  // Tested before subtracting, as the unsigned difference would wrap if maxParticles were lowered
  // below the current count. Particles that find no room are dropped, not owed.
  const std::size_t room =
      maxParticles > m_particles.size() ? maxParticles - m_particles.size() : 0;
  const std::size_t n = std::min(room, static_cast<std::size_t>(std::max(0, count)));
  const Transform& t = transform();
  for (std::size_t i = 0; i < n; ++i) {
    Particle p;
    const glm::vec3 flight = InCone(direction, spreadDegrees, ring);
    const float speed = SpeedAfter(Draw(0.0f, SpeedCut()));
    const glm::vec3 offset = InBall(startRadius);
    if (worldSpace) {
      // Spread along the way the emitter came over the last `span` seconds, each as old as
      // the time since it passed there: a fast emitter leaves an unbroken stream, not clumps.
      const float along = static_cast<float>(i + 1) / static_cast<float>(n);
      const glm::vec3 from = span > 0.0f && m_hasLast ? m_lastPosition : t.position();
      // For four particles over 0.1 s the lags are 0.075, 0.05, 0.025 and 0: the last one starts
      // at the emitter's present place.
      const float lag = span > 0.0f && m_hasLast ? (1.0f - along) * span : 0.0f;
      p.velocity = t.rotation() * flight * speed;
      p.position = glm::mix(from, t.position(), along) + t.rotation() * offset + p.velocity * lag;
      p.age = lag;
    } else {
      p.position = offset;
      p.velocity = flight * speed;
    }
    p.lifetime = LifetimeAfter(Draw(0.0f, LifetimeCut()));
    p.color = palette.empty()
                  ? startColor
                  : palette[static_cast<std::size_t>(Draw(0, static_cast<int>(palette.size())))];
    m_particles.push_back(p);
  }
}

glm::vec3 ParticleEmitter::WorldPosition(const Particle& p) const {
  return worldSpace ? p.position : transform().TransformPoint(p.position);
}

glm::vec3 ParticleEmitter::WorldVelocity(const Particle& p) const {
  return worldSpace ? p.velocity : transform().TransformDirection(p.velocity);
}

float ParticleEmitter::SizeOf(const Particle& p) const {
  return SizeAt(std::clamp(p.age / p.lifetime, 0.0f, 1.0f));
}

glm::vec4 ParticleEmitter::ColorOf(const Particle& p) const {
  const float k = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
  // A palette particle keeps its own red, green and blue for life; only its alpha moves towards
  // endColor.
  const glm::vec4 end = palette.empty() ? endColor : glm::vec4(glm::vec3(p.color), endColor.a);
  return glm::mix(p.color, end, k);
}

}  // namespace zv
