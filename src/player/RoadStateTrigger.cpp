/*
 * Copies this volume's road state to the current rider on entry; leaving changes nothing, so the
 * last volume entered decides.
 */
#include "player/RoadStateTrigger.h"

#include "platform/core/Object.h"
#include "platform/physics/Collider.h"
#include "player/PlayerController.h"

namespace zv {

void RoadStateTrigger::OnTriggerEnter(Collider& other) {
  if (!other.object().CompareTag("Player")) return;
  if (PlayerController* rider = PlayerController::Instance) rider->SetRoadState(m_roadState);
}

}  // namespace zv
