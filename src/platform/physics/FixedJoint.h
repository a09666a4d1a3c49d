#pragma once

#include "platform/physics/PhysicsJoint.h"

namespace zv {

/// Holds the body and its connected body in the relative pose they had when the joint was made.
class FixedJoint : public PhysicsJoint {};

}  // namespace zv
