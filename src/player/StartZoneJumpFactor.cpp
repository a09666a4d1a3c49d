/*
 * Stores this zone's jump factor in the shared run data when a bicycle part enters with the rider
 * still on it.
 */
#include "player/StartZoneJumpFactor.h"

#include "platform/core/Object.h"
#include "platform/physics/Collider.h"
#include "player/PlayerController.h"
#include "run/Data.h"

namespace zv {

void StartZoneJumpFactor::OnTriggerEnter(Collider& other) {
  if (!other.object().CompareTag("Bike")) return;
  const PlayerController* rider = PlayerController::Instance;
  if (!rider || !rider->m_isOnBike) return;
  Data::s_firstJumpFactor = m_jumpFactor;
}

}  // namespace zv
