#include "player/GroundTrigger.h"

#include "flow/Data.h"
#include "platform/Collider.h"
#include "platform/Object.h"

namespace zv {

void GroundTrigger::OnTriggerEnter(Collider& other) {
  if (other.object().CompareTag("Ground")) Data::s_isGrounded = true;
}

}  // namespace zv
