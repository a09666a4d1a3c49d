#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"

namespace zv {

class Object;

/// The ground map: of the tiles laid out along +z as children of the map object, only the one
/// under the rider and the one ahead are on. Past the last authored tile, copies of the final
/// tile follow at a fixed spacing; they are kept, switched off, and reused by later runs at the
/// same places, so a run makes new ones only beyond the farthest.
class MapController : public Component {
 public:
  static MapController* Instance;

  MapController();
  ~MapController() override;

  void Start() override;
  void Update() override;

  /// Tile 0 on, every other tile off (the final tiles too), back to the first tile.
  void ResetMap();
  /// Tile 0 off (while a shop window is open).
  void DisableMap();
  /// How many times the map was reset.
  int resets() const { return m_resets; }

  /// The tiles in order along +z: the map object's children, then the final tiles.
  std::vector<Ref<Object>> m_levelPrefabs;
  /// Newest tile switched on by the advance.
  int m_index = 0;
  /// A tile is switched on once its z is less than the rider's z plus this.
  float m_mapOffset = 350.0f;
  /// The final tile, repeated without end after the authored tiles.
  std::optional<Template> m_finalPrefabs;
  /// z distance between the last tile and each appended final tile.
  float m_finalPrefabLenght = 1448.0f;

 private:
  void SetTileActive(int index, bool active);
  float TileZ(int index) const;

  int m_resets = 0;
};

}  // namespace zv
