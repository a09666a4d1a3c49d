#pragma once

#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"

namespace zv {

class Object;

/// The ground map: of the tiles laid out along +z as children of the map object, only the one
/// under the rider and the one ahead are on. Past the last authored tile, copies of the final
/// tile are appended at a fixed spacing. The newest few copies are kept built for later runs; a
/// tile needed beyond them takes the place of the copy farthest from it, so a flight of any
/// length holds the same number of tiles.
class MapController : public Component {
 public:
  static MapController* Instance;

  MapController();
  ~MapController() override;

  void Start() override;
  void Update() override;

  /// Tile 0 on, every other tile off, back to the first tile.
  void ResetMap();
  /// Tile 0 off (while a shop window is open).
  void DisableMap();
  /// How many times the map was reset.
  int resets() const { return m_resets; }

  /// Final tiles kept built at most; more would only be switched off behind the rider.
  static constexpr int kKeptFinalTiles = 6;

  /// The tiles in order along +z: the map object's children, then the appended final tiles. A
  /// final tile's place is empty while its copy stands elsewhere; it is built again when needed.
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
  /// The tile of place `index`: the authored one, the copy standing there, or a copy built or
  /// moved there (switched off) when the place is empty.
  Object* TileAt(int index);
  /// A built copy outside the tiles in use to move to place `index`, once kKeptFinalTiles are
  /// built; -1 otherwise.
  int DonorFor(int index) const;
  /// A new place for a final tile after the last one, with its tile switched off.
  void AppendFinalTile();

  int m_resets = 0;
  /// The map object's own tiles come first; the rest are copies of the final tile.
  int m_authored = 0;
  int m_builtFinals = 0;
  /// Where each place's tile stands along z.
  std::vector<float> m_placeZ;
};

}  // namespace zv
