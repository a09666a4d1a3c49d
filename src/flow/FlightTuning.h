#pragma once

#include <glm/glm.hpp>

#include "progress/DesignerValues.h"
#include "progress/Tunable.h"

namespace zv {

// The flight values the designers give the run loop (section "GameManager" of assets/rider.json):
// base values at upgrade level 1 and what each further level adds, in m/s and seconds.
#define ZV_FLIGHT_TUNING(X)                                                                     \
  X(glm::vec3, m_baseJetFlyUpVector, (glm::vec3(0.0f, 9.0f, 11.0f)), -kTunableMax, kTunableMax) \
  X(float, m_baseJetFlyUpTime, 1.4f, 0.0, kTunableMax)                                          \
  X(glm::vec3, m_upgradeFlyUpVector, (glm::vec3(0.0f, 0.35f, 0.6f)), -kTunableMax, kTunableMax) \
  X(float, m_upgradeFlyUpTime, 0.03f, 0.0, kTunableMax)                                         \
  X(glm::vec3, m_baseJetFlyForwardVector, (glm::vec3(0.0f, 1.55f, 1.2f)), -kTunableMax,         \
    kTunableMax)                                                                                \
  X(float, m_baseJetFlyForwardTime, 1.0f, 0.0, kTunableMax)                                     \
  X(glm::vec3, m_upgradeJetFlyForwardVector, (glm::vec3(0.0f, 0.02f, 0.12f)), -kTunableMax,     \
    kTunableMax)                                                                                \
  X(float, m_upgradeJetFlyForwardTime, 0.35f, 0.0, kTunableMax)                                 \
  /* Soft ceiling of the flight, in metres. */                                                  \
  X(float, m_maxHeight, 100.0f, 10.0, kTunableMax)                                              \
  /* Jetpack attitude angle, in degrees. */                                                     \
  X(float, m_jetFlyAngle, 30.0f, 0.0, kTunableMax)                                              \
  /* Seconds the parachute's glide holds at parachute level 1, and what each level adds. */     \
  X(float, m_baseParachuteTime, BuiltInFloat(Designer::ParachuteFlyTime), 0.0, kTunableMax)     \
  X(float, m_upgradeParachuteTime, BuiltInFloat(Designer::ParachuteFlyTimeUpgrade), 0.0,        \
    kTunableMax)

/// The designers' flight values; the run loop is made of them (GameManager derives from it).
struct FlightTuning {
  ZV_FLIGHT_TUNING(ZV_TUNABLE_MEMBER)
};

}  // namespace zv
