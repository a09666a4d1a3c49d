#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace zv {

class Object;

/// The kinds of country the flight passes over, a band of each after the other.
enum class SceneryBand { Meadow, Village, Lake, Hills, Town };

/// Metres of world z that one band of scenery runs, and how far either side of a border the
/// pieces of the two bands mix.
inline constexpr float kSceneryBandRun = 320.0f;
inline constexpr float kSceneryBandBlend = 60.0f;

/// The band at world z `z`, without the blend.
SceneryBand SceneryBandAt(float z);

/// Scenery along a tile `length` metres long whose origin lies at world z `origin`: lighter
/// stripes across the ground tinted by band; clusters along both sides of the kinds each band
/// grows (meadows and haystacks, houses, reeds on a lake shore, pines, town houses); each band's
/// own features (paddock fences, a lake with its jetty and boats, hills beyond the edge) and two
/// landmarks that pass close (a windmill and a barn, a church, a jetty and a billboard, a radio
/// mast, a water tower). A fixed function of `style` and the origin, clear of the solid
/// buildings' footprints `buildings` (their centres; 8 m square).
void BuildBandedScenery(Object& root, float length, float origin, int style,
                        const std::vector<glm::vec3>& buildings);

}  // namespace zv
