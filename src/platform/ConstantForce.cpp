/*
 * Adds the force again on each fixed step while the object has an enabled body.
 */
#include "platform/ConstantForce.h"

#include "platform/Object.h"
#include "platform/Rigidbody.h"

namespace zv {

void ConstantForce::FixedUpdate() {
  if (auto* body = object().GetComponent<Rigidbody>(); body && body->enabled()) body->AddForce(force);
}

}  // namespace zv
