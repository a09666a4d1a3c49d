#include "content/ParticlePresets.h"

#include "platform/core/Object.h"
#include "platform/render/MeshBuilders.h"
#include "platform/render/ParticleEmitter.h"

namespace zv {

void ThrottleFlame(ParticleEmitter& e) {
  e.ratePerSecond = 90.0f;
  e.lifetime = 0.3f;
  e.lifetimeSpread = 0.3f;
  e.startSpeed = 2.4f;
  e.speedSpread = 0.3f;
  e.direction = {0.0f, -1.0f, 0.0f};
  e.spreadDegrees = 10.0f;
  // A tongue of flame that rides with the nozzle (the ribbon and the smoke mark the path).
  e.worldSpace = false;
  // A white-hot core that reddens and shrinks as it leaves the nozzle.
  e.startSize = 0.3f;
  e.endSize = 0.08f;
  e.startColor = {1.0f, 0.9f, 0.55f, 1.0f};
  e.endColor = {1.0f, 0.3f, 0.04f, 0.0f};
  e.additive = true;
}

void JetpackSmoke(ParticleEmitter& e) {
  // Dense enough to overlap into one plume behind a fast rider, and short-lived, so that the
  // plume ends before it reaches the camera behind the rider.
  e.ratePerSecond = 240.0f;
  e.lifetime = 0.16f;
  e.lifetimeSpread = 0.3f;
  e.startSpeed = 1.8f;
  e.speedSpread = 0.5f;
  e.direction = {0.0f, -1.0f, 0.0f};
  e.spreadDegrees = 25.0f;
  e.startRadius = 0.06f;
  e.gravityFactor = -0.04f;  // smoke drifts up a little
  // Puffs swell behind the flame, never past the rider's torso.
  e.startSize = 0.28f;
  e.endSize = 0.42f;
  e.startColor = {0.8f, 0.79f, 0.77f, 0.45f};
  e.endColor = {0.94f, 0.94f, 0.93f, 0.0f};
  e.maxParticles = 64;
  e.playOnEnable = false;
  // Its own scatter: the smoke changes nothing a run computes.
  e.noiseSalt = 0x5A0Eu;
}

void IgnitionFlame(ParticleEmitter& e) {
  e.burstCount = 24;
  e.ratePerSecond = 30.0f;
  e.lifetime = 0.35f;
  e.lifetimeSpread = 0.4f;
  e.startSpeed = 2.5f;
  e.speedSpread = 0.5f;
  e.direction = {0.0f, -1.0f, 0.0f};
  e.spreadDegrees = 40.0f;
  e.worldSpace = false;
  e.startSize = 0.22f;
  e.endSize = 0.05f;
  e.startColor = {1.0f, 0.85f, 0.4f, 1.0f};
  e.endColor = {1.0f, 0.3f, 0.05f, 0.0f};
  e.additive = true;
}

Template BoxEffect(const std::string& name) {
  return Template{name,
                  [](Object& root) { AddShape(root, "Box", glm::vec3(0.0f), glm::vec3(0.3f)); }};
}

void RiderTrail(ParticleEmitter& e) {
  // The rate, the lifetime and the cap set how many numbers it draws from the engine's
  // generator, which a seeded run's course depends on: only its look may change.
  e.ratePerSecond = 70.0f;
  e.lifetime = 0.7f;
  // It draws nothing: the jetpack's flame, smoke and ribbon mark the flight.
  e.startColor = {1.0f, 1.0f, 1.0f, 0.0f};
  e.endColor = {1.0f, 1.0f, 1.0f, 0.0f};
  e.maxParticles = 64;
}

// The lambda copies the function pointer, so the template stays usable after this call returns. A
// lambda with captures cannot be passed as `setUp`.
Template ParticleEffect(const std::string& name, void (*setUp)(ParticleEmitter&)) {
  return Template{name, [setUp](Object& root) { root.AddComponentWith<ParticleEmitter>(setUp); }};
}

void DropSmoke(ParticleEmitter& e) {
  e.burstCount = 14;
  e.lifetime = 0.9f;
  e.lifetimeSpread = 0.4f;
  e.startSpeed = 1.6f;
  e.speedSpread = 0.6f;
  e.spreadDegrees = 70.0f;
  e.startRadius = 0.2f;
  e.gravityFactor = -0.03f;  // dust drifts up a little
  // No puff grows past the rider's torso, and a few together still let the rider show through.
  e.startSize = 0.24f;
  e.endSize = 0.42f;
  e.startColor = {0.62f, 0.60f, 0.57f, 0.5f};
  e.endColor = {0.75f, 0.74f, 0.72f, 0.0f};
}

void Splash(ParticleEmitter& e) {
  e.burstCount = 28;
  e.lifetime = 0.8f;
  e.lifetimeSpread = 0.3f;
  e.startSpeed = 4.0f;
  e.speedSpread = 0.2f;
  // Low around the up axis: the puffs leave in a ring.
  e.spreadDegrees = 72.0f;
  // At 72 degrees off the up axis, a speed of 4 gives about 3.8 outwards and 1.2 upwards.
  e.ring = true;
  e.startRadius = 0.3f;
  e.gravityFactor = 0.8f;
  e.startSize = 0.3f;
  e.endSize = 0.6f;
  e.startColor = {0.85f, 0.93f, 1.0f, 0.9f};
  e.endColor = {1.0f, 1.0f, 1.0f, 0.0f};
}

void Confetti(ParticleEmitter& e) {
  e.burstCount = 90;
  e.lifetime = 2.2f;
  e.lifetimeSpread = 0.3f;
  e.startSpeed = 8.0f;
  e.speedSpread = 0.5f;
  e.spreadDegrees = 35.0f;
  e.startRadius = 0.3f;
  e.gravityFactor = 0.35f;
  e.startSize = 0.22f;
  e.endSize = 0.18f;
  e.palette = {{0.95f, 0.25f, 0.30f, 1.0f},
               {0.25f, 0.65f, 0.98f, 1.0f},
               {0.98f, 0.85f, 0.20f, 1.0f},
               {0.35f, 0.85f, 0.40f, 1.0f},
               {0.80f, 0.40f, 0.95f, 1.0f}};
  // One end colour serves the whole palette: pieces pale towards white and end at an alpha of 0.2,
  // where the other presets reach 0.
  e.endColor = {1.0f, 1.0f, 1.0f, 0.2f};
}

}  // namespace zv
