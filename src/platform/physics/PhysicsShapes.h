#pragma once

#include "platform/physics/PhysicsInternal.h"

namespace zv {

/// Builds the simulation shape of `state.collider` at its object's current scale: shape, volume,
/// rough radius and offset from the object. `needConvex` marks a part of a body's compound: a mesh
/// becomes its convex hull and a box stays one box. A collider with an object of its own (static
/// or trigger) that is a box longer than `kMaxBoxPiece` on any side is tiled with equal boxes no
/// longer than that, because contact queries against one box lose precision with its size (a
/// 12 cm capsule lying on a 1.4 km slab jitters by 20 cm). Leaves `state.shape` null (with a log
/// message) for a shape that cannot be built.
void BuildPhysicsShape(PhysicsColliderState& state, bool needConvex);

/// The longest side of one tile of a large box, in metres.
inline constexpr float kMaxBoxPiece = 50.0f;

}  // namespace zv
