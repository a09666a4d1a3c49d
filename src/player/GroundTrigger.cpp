/*
 * Raises the shared grounded flag on contact; PlayerController::Start clears it for the next ride.
 */
#include "player/GroundTrigger.h"

#include "platform/core/Object.h"
#include "platform/physics/Collider.h"
#include "run/Data.h"

namespace zv {

void GroundTrigger::OnTriggerEnter(Collider& other) {
  if (other.object().CompareTag("Ground")) Data::s_isGrounded = true;
}

}  // namespace zv
