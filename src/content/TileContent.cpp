#include "content/TileContent.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "content/LowPoly.h"
#include "content/SceneryBands.h"
#include "content/SceneryKit.h"
#include "platform/core/Object.h"
#include "platform/render/MeshBuilders.h"
#include "world/MapController.h"

namespace zv {
namespace {

constexpr float kGroundWidth = 60.0f;
/// Distance along z between two solid buildings on one side.
constexpr float kSceneryStep = 120.0f;
/// Distance of the solid buildings from the track's centre line.
constexpr float kSceneryX = 18.0f;
/// Ground length behind the rider's start.
constexpr float kBehindStart = 200.0f;

using namespace scenery;

/// Buildings up to this height get a gable roof; taller ones a flat one.
constexpr float kGableUpTo = 13.0f;

/// Gives a solid building the look of a house: a roof, and windows on the side facing the track.
void DressBuilding(Object& root, Object& solid, vec3 at, vec3 size, float side, Scatter& s) {
  const Paints& p = Colours();
  const std::size_t look = static_cast<std::size_t>(s.Pick(3));
  // Painted walls in the solid's own space (its scale is its size), which stand for its box.
  static const std::array<vec4, 3> kFlats{
      {{0.92f, 0.87f, 0.78f, 1.0f}, {0.76f, 0.84f, 0.92f, 1.0f}, {0.95f, 0.78f, 0.66f, 1.0f}}};
  Part(solid, "BuildingWalls", Shape::Box, vec3(0.0f), vec3(1.0f),
       size.y > kGableUpTo ? SharedPaint(kFlats[look]) : p.wall[look]);
  if (size.y > kGableUpTo) {
    // A block of flats: a flat roof with a rim and a tank on it.
    Part(root, "BuildingRoof", Shape::Box, {at.x, size.y + 0.15f, at.z},
         {size.x + 0.4f, 0.3f, size.z + 0.4f}, p.roof[1]);
    Part(root, "BuildingTank", Shape::Box, {at.x, size.y + 1.0f, at.z}, {2.0f, 1.6f, 2.0f},
         p.steel);
  } else {
    Roof(root, vec3(at.x, 0.0f, at.z), size.x, size.z, size.y, p.roof[look]);
  }
  const float face = at.x - side * (size.x * 0.5f + 0.05f);
  // Two rows of windows at most: the upper floors read from afar without them.
  for (float y = 2.5f; y < std::min(size.y - 1.0f, 9.0f); y += 3.5f) {
    for (const float dz : {-size.z * 0.25f, size.z * 0.25f}) {
      Part(root, "BuildingWindow", Shape::Box, {face, y, at.z + dz}, {0.12f, 1.2f, 1.2f}, p.window);
    }
  }
}

/// `style` varies the scenery between tiles without drawing the engine's random numbers;
/// `origin` is the tile's world z, where its bands of scenery start.
void BuildTile(Object& root, float length, int style, float origin) {
  Object& ground =
      AddSolid(root, "BoxGround", {0.0f, -0.5f, length * 0.5f}, {kGroundWidth, 1.0f, length});
  ground.SetTag("Ground");
  Scatter dress(style + 101);
  std::vector<vec3> buildings;
  int n = 0;
  for (float z = kSceneryStep * 0.5f; z < length; z += kSceneryStep, ++n) {
    for (const float side : {-1.0f, 1.0f}) {
      const int kind = (n + style + (side > 0.0f ? 1 : 0)) % 3;
      const float x = side * (kSceneryX + static_cast<float>((n * 7 + style * 3) % 5));
      if (kind == 0) {
        const float h = 8.0f + static_cast<float>((n * 5 + style) % 4) * 4.0f;
        Object& solid = AddSolid(root, "BoxBuilding", {x, h * 0.5f, z}, {8.0f, h, 8.0f});
        DressBuilding(root, solid, {x, h * 0.5f, z}, {8.0f, h, 8.0f}, side, dress);
        buildings.push_back({x, 0.0f, z});
      }
    }
  }
  BuildBandedScenery(root, length, origin, style, buildings);
}

}  // namespace

Template GroundTileTemplate(int index, float length) {
  return Template{"Tile" + std::to_string(index), [index, length](Object& root) {
                    BuildTile(root, length, index, static_cast<float>(index) * length);
                    // The first tile also carries the ground under the ramp, behind the start.
                    if (index == 0) {
                      AddSolid(root, "BoxGround", {0.0f, -0.5f, -kBehindStart * 0.5f},
                               {kGroundWidth, 1.0f, kBehindStart})
                          .SetTag("Ground");
                    }
                  }};
}

Template FinalTileTemplate(float length) {
  return Template{"FinalTile", [length](Object& root) { BuildTile(root, length, 0, 0.0f); }};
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
