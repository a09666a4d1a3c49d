#pragma once

#include <string>

#include "platform/core/Scene.h"

namespace zv {

class ParticleEmitter;

// How the game's particle effects look: each sets up an emitter.

/// A continuous orange-to-yellow stream below the nozzle while the jetpack thrusts.
void ThrottleFlame(ParticleEmitter& e);
/// A plume of grey puffs that swell and thin behind the flame while the jetpack thrusts, left in
/// the air where they were born; started and stopped by the jetpack's effect controller.
void JetpackSmoke(ParticleEmitter& e);
/// The short hot flash of the jetpack's ignition, then a small flame.
void IgnitionFlame(ParticleEmitter& e);
/// Grey puffs of dust where the rider hits the ground.
void DropSmoke(ParticleEmitter& e);
/// A ring of white puffs thrown outwards and up where the rider lands in water.
void Splash(ParticleEmitter& e);
/// A colourful burst that rains down for a record.
void Confetti(ParticleEmitter& e);
/// The stream the rider leaves behind in the air after a perfect launch: kept for its part in a
/// seeded run (its draws from the engine's generator), but clear.
void RiderTrail(ParticleEmitter& e);

/// An effect drawn by a particle emitter on its root, set up by `setUp`.
Template ParticleEffect(const std::string& name, void (*setUp)(ParticleEmitter&));
/// An effect shown as a small box (the jump texts' stand-in).
Template BoxEffect(const std::string& name);

}  // namespace zv
