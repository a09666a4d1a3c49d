#pragma once

#include "platform/PhysicsInternal.h"

namespace zv {

/// Builds the simulation shape of `state.collider` at its object's current scale: shape, volume,
/// rough radius and offset from the object. A mesh becomes its convex hull when `needConvex`.
/// Leaves `state.shape` null (with a log message) for a shape that cannot be built.
void BuildPhysicsShape(PhysicsColliderState& state, bool needConvex);

}  // namespace zv
