/*
 * Moves a bike driver one physics step at a time once the rider is off its own bicycle. Volumes
 * tagged ObstacleZone set a flag that Ride reads to shift the sideways offset out or back, and the
 * offset in turn decides the lean through Pos. A crash sets m_isTouched, which stops the steps.
 */
#include "player/DynamicTargetController.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "player/PlayerController.h"
#include "run/Data.h"

namespace zv {

namespace {
/// Physics steps per second the forward speed is counted in.
constexpr float kStepsPerSecond = 60.0f;
}  // namespace

void DynamicTargetController::Start() {
  m_startPosX = transform().position().x;
  m_isCanJump = true;
}

void DynamicTargetController::FixedUpdate() {
  const PlayerController* rider = PlayerController::Instance;
  // It waits, motionless, until the rider has left its bicycle.
  if (!rider || rider->m_isOnBike || m_isTouched) return;
  Ride();
}

void DynamicTargetController::Ride() {
  const float z = transform().position().z;
  // The offset used here is the one the previous step left; it changes further down.
  transform().SetPosition({m_startPosX + m_detourOffset, 0.0f, z + _bikeSpeed / kStepsPerSecond});

  // Doubling and capping gives the full lean from a quarter to three quarters of the swerve: at
  // limit 2 and offset 0.5, Pos is 0.5 and the lean 25 degrees.
  const float angle = std::min(2.0f * Pos(), 1.0f) * m_maxAngle;
  const float limit = m_maxDetourOfffset;
  const float step = m_detourSpeed;
  float& o = m_detourOffset;
  float lean = 0.0f;
  if (m_isFrontDetour) {
    if (m_isInObstacleZone) {
      if (o < limit) o += step;
      lean = -angle;
    } else {
      if (o > 0.0f) o -= step;
      lean = angle;
    }
  } else {
    if (m_isInObstacleZone) {
      if (o > -limit) o -= step;
      lean = angle;
    } else {
      if (o < 0.0f) o += step;
      lean = -angle;
    }
  }
  transform().SetEulerAngles({0.0f, 0.0f, lean});
}

float DynamicTargetController::Pos() const {
  const float limit = m_maxDetourOfffset;
  if (!(limit > 0.0f)) return 0.0f;  // no room to swerve: upright
  return std::abs(std::abs((limit - std::abs(m_detourOffset)) / limit - 0.5f) - 0.5f) * 2.0f;
}

void DynamicTargetController::Crash() {
  if (!m_isCanJump) return;
  m_isTouched = true;
  for (const Ref<Animator>& animator : m_Amimators) {
    if (animator) animator->SetBool("isCrash", true);
  }
  for (const Ref<BoxCollider>& box : m_boxColliders) {
    if (box) box->SetEnabled(false);
  }
}

void DynamicTargetController::OnTriggerEnter(Collider& other) {
  const Object& o = other.object();
  // For a rider still in the air, PlayerController::GetCollide makes the call to Crash instead.
  if (o.CompareTag("Player") && Data::s_isGrounded) Crash();
  if (o.CompareTag("ObstacleZone")) m_isInObstacleZone = true;
}

void DynamicTargetController::OnTriggerExit(Collider& other) {
  if (other.object().CompareTag("ObstacleZone")) m_isInObstacleZone = false;
}

}  // namespace zv
