/*
 * Defines the run's shared static values, zero at program start, and the constructor that resets
 * some of them.
 */
#include "run/Data.h"

namespace zv {

glm::vec3 Data::s_playerPosition{0.0f};
float Data::s_jumpLinePositionZ = 0.0f;
float Data::s_firstJumpFactor = 0.0f;
glm::vec3 Data::s_velocity{0.0f};
float Data::s_distanceInAir = 0.0f;
bool Data::s_isGrounded = false;
bool Data::s_isGameOver = false;
bool Data::s_isButtonPressed = false;

// The player position, jump line and first-jump factor keep their values.
Data::Data() {
  s_distanceInAir = 0.0f;
  s_velocity = glm::vec3(0.0f);
  s_isGrounded = false;
  s_isGameOver = false;
  s_isButtonPressed = false;
}

}  // namespace zv
