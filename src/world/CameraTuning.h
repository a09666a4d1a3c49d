#pragma once

#include <glm/glm.hpp>

#include "progress/Tunable.h"

namespace zv {

// The designers' framing of the follow camera (section "CameraController" of assets/level.json):
// the follow settles at twice these offsets from the rider, in metres of the rider's axes.
#define ZV_CAMERA_TUNING(X)                                                                   \
  /* Close and to the side at the start. */                                                   \
  X(glm::vec3, _cameraStartOffset, (glm::vec3(0.6f, 0.8f, -2.5f)), -kTunableMax, kTunableMax) \
  /* Behind and above during the ride and the flight. */                                      \
  X(glm::vec3, _cameraDefaultOffset, (glm::vec3(0.0f, 1.5f, -5.0f)), -kTunableMax, kTunableMax)

/// The designers' camera values, which the boot scene gives the camera controller.
struct CameraTuning {
  ZV_CAMERA_TUNING(ZV_TUNABLE_MEMBER)
};

}  // namespace zv
