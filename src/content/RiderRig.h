#pragma once

#include <string>

#include <glm/glm.hpp>

#include "flow/FlightTuning.h"
#include "platform/core/Scene.h"
#include "progress/Tunable.h"

namespace zv {

class GameManager;

// The designers' values of the rider rig (section "Rider" of assets/rider.json): masses in
// kilograms and drags.
#define ZV_RIDER_BODY_TUNING(X)                                                      \
  X(float, riderBodyMass, 80.0f, 0.01, kTunableMax)                                  \
  X(float, bikeMass, 15.0f, 0.01, kTunableMax)                                       \
  X(float, pelvisMass, 10.0f, 0.01, kTunableMax)                                     \
  X(float, spineMass, 10.0f, 0.01, kTunableMax)                                      \
  X(float, headMass, 4.0f, 0.01, kTunableMax)                                        \
  X(float, upperArmMass, 2.0f, 0.01, kTunableMax)                                    \
  X(float, foreArmMass, 1.5f, 0.01, kTunableMax)                                     \
  X(float, upperLegMass, 5.0f, 0.01, kTunableMax)                                    \
  X(float, lowerLegMass, 3.5f, 0.01, kTunableMax)                                    \
  X(float, jetpackMass, 5.0f, 0.01, kTunableMax)                                     \
  /* Linear drag of the pelvis and the jetpack (the limbs' drag is the flight's). */ \
  X(float, pelvisDrag, 0.05f, 0.0, kTunableMax)                                      \
  X(float, riderBodyAngularDrag, 5.0f, 0.0, kTunableMax)

/// The rider's masses and drags.
struct RiderBodyTuning {
  ZV_RIDER_BODY_TUNING(ZV_TUNABLE_MEMBER)
};

/// The designers' values of the rider: the rig's masses and drags, the run loop's flight values,
/// and where the rig stands.
struct RiderSettings : RiderBodyTuning {
  FlightTuning flight;
  /// Where the rider body stands: the ramp's top at the rider's start (`RiderStartPosition`).
  glm::vec3 start{0.0f, 0.5f, 0.0f};
};

/// Where the designers keep the rider's values: assets/rider.json.
std::string RiderPath();
/// The built-in values with those of `path` over them. A missing or malformed file logs one line
/// and gives the built-in values; a faulty value logs one line and keeps its built-in one.
RiderSettings LoadRiderSettings(const std::string& path);

/// Gives the run loop the designers' flight values.
void ApplyFlightTuning(GameManager& gm, const FlightTuning& flight);

/// The rider rig with the designers' values from assets/rider.json, standing at the top of the
/// designers' ramp (assets/ramp.json).
Template RiderTemplate();
/// The rider rig: rider body, bicycle, ragdoll with jetpack, head, parachute, skins, animators,
/// collision relays and the ground trigger. Its root is at the origin, the rider body at
/// `settings.start`; the ramp it rides down is the scene's.
Template RiderTemplate(const RiderSettings& settings);

}  // namespace zv
