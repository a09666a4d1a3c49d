#pragma once

#include "platform/core/Scene.h"

namespace zv {

class MapController;
class Object;

/// The designers' values of the ground map.
struct MapSettings {
  float m_mapOffset = 350.0f;
  /// Also the length of every authored tile.
  float m_finalPrefabLenght = 1448.0f;
  /// Authored tiles; the map needs at least three.
  int tiles = 3;
};

/// Authored ground tile `index` (from 0), `length` metres long from its origin along +z: the
/// ground (tag "Ground") and scenery on both sides.
Template GroundTileTemplate(int index, float length);
/// The tile repeated without end after the authored ones.
Template FinalTileTemplate(float length);
/// Lays the authored tiles out along +z as children of `map` and adds the map component.
MapController& BuildGroundMap(Object& map, const MapSettings& settings);

}  // namespace zv
