#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace zv {

/// The shared state of the run in progress: process-wide values that the rider, the run loop,
/// the camera, the level streamer and the in-run display read and write directly.
class Data : public Component {
 public:
  /// World position of the rider's pelvis; z runs along the track, y is up.
  static glm::vec3 s_playerPosition;
  /// z of the jump line, the origin of the distance flown.
  static float s_jumpLinePositionZ;
  /// Launch quality: the factor of the last start zone entered; 0 none yet, exactly 1 perfect.
  static float s_firstJumpFactor;
  static glm::vec3 s_velocity;
  /// Distance flown in metres; negative before the jump line, -1 at restart.
  static float s_distanceInAir;
  /// The rider has touched ground after leaving the ramp.
  static bool s_isGrounded;
  static bool s_isGameOver;
  /// One-shot tap, consumed by the rider's next physics step.
  static bool s_isButtonPressed;

  /// Creating the record clears the distance, the velocity and the three flags.
  Data();
};

}  // namespace zv
