#include "content/TileContent.h"

#include <string>

#include "content/CatalogueContent.h"
#include "platform/Object.h"
#include "world/MapController.h"

namespace zv {
namespace {

constexpr float kGroundWidth = 60.0f;
/// Distance along z between two pieces of scenery on one side.
constexpr float kSceneryStep = 120.0f;
/// Distance of the scenery from the track's centre line.
constexpr float kSceneryX = 18.0f;
/// Ground length behind the rider's start.
constexpr float kBehindStart = 200.0f;

/// `style` varies the scenery between tiles without drawing random numbers.
void BuildTile(Object& root, float length, int style) {
  Object& ground = AddSolid(root, "BoxGround", {0.0f, -0.5f, length * 0.5f},
                            {kGroundWidth, 1.0f, length});
  ground.SetTag("Ground");
  int n = 0;
  for (float z = kSceneryStep * 0.5f; z < length; z += kSceneryStep, ++n) {
    for (const float side : {-1.0f, 1.0f}) {
      const int kind = (n + style + (side > 0.0f ? 1 : 0)) % 3;
      const float x = side * (kSceneryX + static_cast<float>((n * 7 + style * 3) % 5));
      if (kind == 0) {
        const float h = 8.0f + static_cast<float>((n * 5 + style) % 4) * 4.0f;
        AddSolid(root, "BoxBuilding", {x, h * 0.5f, z}, {8.0f, h, 8.0f});
      } else {
        AddShape(root, "CylinderTree", {x, 2.5f, z}, {1.5f, 5.0f, 1.5f});
      }
    }
  }
}

}  // namespace

Template GroundTileTemplate(int index, float length) {
  return Template{"Tile" + std::to_string(index),
                  [index, length](Object& root) {
                    BuildTile(root, length, index);
                    // The first tile also carries the ground under the ramp, behind the start.
                    if (index == 0) {
                      AddSolid(root, "BoxGround", {0.0f, -0.5f, -kBehindStart * 0.5f},
                               {kGroundWidth, 1.0f, kBehindStart})
                          .SetTag("Ground");
                    }
                  }};
}

Template FinalTileTemplate(float length) {
  return Template{"FinalTile", [length](Object& root) { BuildTile(root, length, 0); }};
}

MapController& BuildGroundMap(Object& map, const MapSettings& settings) {
  for (int i = 0; i < settings.tiles; ++i) {
    const glm::vec3 at{0.0f, 0.0f, static_cast<float>(i) * settings.m_finalPrefabLenght};
    map.scene().Instantiate(GroundTileTemplate(i, settings.m_finalPrefabLenght), &map, at,
                            glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  }
  return map.AddComponentWith<MapController>([&settings](MapController& m) {
    m.m_mapOffset = settings.m_mapOffset;
    m.m_finalPrefabLenght = settings.m_finalPrefabLenght;
    m.m_finalPrefabs = FinalTileTemplate(settings.m_finalPrefabLenght);
  });
}

}  // namespace zv
