#pragma once

#include "content/SceneryKit.h"

namespace zv::scenery {

// The landmarks that pass close enough to read the speed by, each standing at `at` on the side
// `side` (-1 or +1) of the track, facing it.

/// A windmill: a white tower in two steps, a cap, and four sails facing the track.
void Windmill(Object& root, vec3 at, float side);
/// A water tower: four legs, a red tank with a white band, and its cap.
void WaterTower(Object& root, vec3 at);
/// A billboard on two posts, turned to face the ride.
void Billboard(Object& root, vec3 at, float side);
/// A red barn with a white cross on its doors and a grey roof.
void Barn(Object& root, vec3 at, float side);
/// A village church: a white nave under a slate roof, and its tower with a spire and a clock.
void Church(Object& root, vec3 at, float side);
/// A wooden jetty from the lake's near shore out over the water, two boats moored at it.
void Jetty(Object& root, vec3 at, float side);
/// A rowing boat or a small sailing boat on the water, by `kind`.
void Boat(Object& root, vec3 at, int kind);
/// A red-and-white radio mast on a concrete foot.
void Mast(Object& root, vec3 at);
/// A rounded grassy hill `size` across and tall, off the ground's edge.
void Hill(Object& root, vec3 at, vec3 size, int look);
/// A paddock fence along the track from `z0` to `z1` at `x`: posts and two rails.
void Fence(Object& root, float x, float z0, float z1);

}  // namespace zv::scenery
