#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/core/Scene.h"

namespace zv {

class GameManager;

/// The flight values the designers give the run loop: base launch and thrust at level 1 and what
/// each further upgrade level adds.
struct FlightTuning {
  glm::vec3 m_baseJetFlyUpVector{0.0f, 9.0f, 11.0f};
  float m_baseJetFlyUpTime = 1.4f;
  glm::vec3 m_upgradeFlyUpVector{0.0f, 0.35f, 0.6f};
  float m_upgradeFlyUpTime = 0.03f;
  glm::vec3 m_baseJetFlyForwardVector{0.0f, 1.55f, 1.2f};
  float m_baseJetFlyForwardTime = 1.0f;
  glm::vec3 m_upgradeJetFlyForwardVector{0.0f, 0.02f, 0.12f};
  float m_upgradeJetFlyForwardTime = 0.35f;
  float m_maxHeight = 100.0f;
  float m_jetFlyAngle = 30.0f;
  /// Seconds the parachute's glide holds at parachute level 1, and what each further level adds.
  float m_baseParachuteTime = 2.0f;
  float m_upgradeParachuteTime = 0.5f;
};

/// The designers' values of the rider rig: masses and drags, and where the rig stands.
struct RiderSettings {
  FlightTuning flight;
  /// Kilograms.
  float riderBodyMass = 80.0f;
  float bikeMass = 15.0f;
  float pelvisMass = 10.0f;
  float spineMass = 10.0f;
  float headMass = 4.0f;
  float upperArmMass = 2.0f;
  float foreArmMass = 1.5f;
  float upperLegMass = 5.0f;
  float lowerLegMass = 3.5f;
  float jetpackMass = 5.0f;
  /// Linear drag of the pelvis and the jetpack (the limbs' drag is the flight's).
  float pelvisDrag = 0.05f;
  float riderBodyAngularDrag = 5.0f;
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
