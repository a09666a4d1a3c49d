/*
 * Adds its force anew on each fixed step, unless the body is missing or disabled.
 */
#include "platform/physics/ConstantForce.h"

#include "platform/core/Object.h"
#include "platform/physics/Rigidbody.h"

namespace zv {

void ConstantForce::FixedUpdate() {
  if (auto* body = object().GetComponent<Rigidbody>(); body && body->enabled())
    body->AddForce(force);
}

}  // namespace zv
