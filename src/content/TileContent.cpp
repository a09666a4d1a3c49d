#include "content/TileContent.h"

#include <memory>
#include <string>

#include "platform/render/MeshBuilders.h"
#include "platform/core/Object.h"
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

/// Distance along z between two lighter bands across the ground: they show the speed.
constexpr float kBandStep = 35.0f;
constexpr float kBandLength = 6.0f;
/// Distance along z between two trees on one side.
constexpr float kTreeStep = 45.0f;

/// A blocky tree, `height` metres tall: a square trunk under one or two turned cubes of leaves.
void Tree(Object& root, glm::vec3 at, float height, int variant) {
  static const auto trunk = Paint({0.45f, 0.30f, 0.18f, 1.0f});
  static const std::shared_ptr<Material> leaves[] = {Paint({0.22f, 0.56f, 0.25f, 1.0f}),
                                                     Paint({0.30f, 0.64f, 0.22f, 1.0f}),
                                                     Paint({0.16f, 0.46f, 0.28f, 1.0f})};
  const auto& crown = leaves[variant % 3];
  const float trunkHeight = height * 0.45f;
  AddMesh(root, "TreeTrunk", MeshRenderer::Shape::Box, at + glm::vec3(0.0f, trunkHeight * 0.5f, 0.0f),
       {0.4f, trunkHeight, 0.4f}, trunk);
  const float cube = height * 0.5f;
  const float turn = static_cast<float>((variant * 37) % 90);
  AddMesh(root, "TreeCrown", MeshRenderer::Shape::Box, at + glm::vec3(0.0f, trunkHeight + cube * 0.4f, 0.0f),
       glm::vec3(cube), crown, {0.0f, turn, 0.0f});
  if (variant % 2 == 0) {
    AddMesh(root, "TreeCrown", MeshRenderer::Shape::Box, at + glm::vec3(0.0f, trunkHeight + cube * 1.05f, 0.0f),
         glm::vec3(cube * 0.6f), crown, {0.0f, turn + 45.0f, 0.0f});
  }
}

/// Lighter bands across the ground and trees along both sides. Positions follow fixed
/// patterns, so every tile of one index looks the same.
void Scenery(Object& root, float length, int style) {
  static const auto band = Paint({0.48f, 0.76f, 0.38f, 1.0f});
  static const auto rock = Paint({0.62f, 0.62f, 0.64f, 1.0f});
  for (float z = kBandStep * 0.5f; z < length; z += kBandStep) {
    AddMesh(root, "GroundBand", MeshRenderer::Shape::Box, {0.0f, 0.01f, z}, {kGroundWidth, 0.02f, kBandLength}, band);
  }
  int n = 0;
  for (float z = kTreeStep * 0.5f; z < length; z += kTreeStep, ++n) {
    for (const float side : {-1.0f, 1.0f}) {
      const int k = n * 3 + style + (side > 0.0f ? 2 : 0);
      const float x = side * (9.0f + static_cast<float>((k * 7) % 13));
      const float dz = static_cast<float>((k * 11) % 17) - 8.0f;
      if (k % 5 == 4) {
        AddMesh(root, "Rock", MeshRenderer::Shape::Box, {x, 0.4f, z + dz}, {1.6f, 0.8f, 1.2f}, rock);
      } else {
        Tree(root, {x, 0.0f, z + dz}, 4.0f + static_cast<float>(k % 4), k);
      }
    }
  }
}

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
  Scenery(root, length, style);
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
