#include "player/StartZoneJumpFactor.h"

#include "flow/Data.h"
#include "platform/Collider.h"
#include "platform/Object.h"
#include "player/PlayerController.h"

namespace zv {

void StartZoneJumpFactor::OnTriggerEnter(Collider& other) {
  if (!other.object().CompareTag("Bike")) return;
  const PlayerController* rider = PlayerController::Instance;
  if (!rider || !rider->m_isOnBike) return;
  Data::s_firstJumpFactor = m_jumpFactor;
}

}  // namespace zv
