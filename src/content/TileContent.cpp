#include "content/TileContent.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/HashNoise.h"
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

/// Distance along z between two lighter bands across the ground: they show the speed.
constexpr float kBandStep = 35.0f;
constexpr float kBandLength = 6.0f;
/// Distance along z between two clusters of scenery on one side, and how far a cluster's middle
/// strays from its even place.
constexpr float kClusterStep = 100.0f;
constexpr float kClusterJitter = 20.0f;
/// Clusters stand between these distances from the centre line: clear of the track, on the
/// ground.
constexpr float kClusterNear = 12.0f;
constexpr float kClusterFar = 27.0f;
/// Distance along z between two landmarks, on alternate sides, and their distance from the
/// centre line.
constexpr float kLandmarkStep = 260.0f;
constexpr float kLandmarkX = 24.0f;

using Shape = MeshRenderer::Shape;
using glm::vec3;
using glm::vec4;

/// The scenery's paints, one material each, shared by every piece of that colour.
struct Paints {
  std::shared_ptr<Material> trunk = Paint({0.45f, 0.30f, 0.18f, 1.0f});
  std::array<std::shared_ptr<Material>, 3> leaves{Paint({0.22f, 0.56f, 0.25f, 1.0f}),
                                                  Paint({0.30f, 0.64f, 0.22f, 1.0f}),
                                                  Paint({0.16f, 0.46f, 0.28f, 1.0f})};
  std::shared_ptr<Material> pine = Paint({0.12f, 0.40f, 0.26f, 1.0f});
  std::shared_ptr<Material> bush = Paint({0.34f, 0.62f, 0.24f, 1.0f});
  std::array<std::shared_ptr<Material>, 2> rock{Paint({0.62f, 0.62f, 0.64f, 1.0f}),
                                                Paint({0.52f, 0.53f, 0.56f, 1.0f})};
  std::shared_ptr<Material> band = Paint({0.48f, 0.76f, 0.38f, 1.0f});
  std::array<std::shared_ptr<Material>, 3> wall{Paint({0.95f, 0.92f, 0.84f, 1.0f}),
                                                Paint({0.80f, 0.26f, 0.20f, 1.0f}),
                                                Paint({0.98f, 0.84f, 0.52f, 1.0f})};
  std::array<std::shared_ptr<Material>, 3> roof{Paint({0.72f, 0.22f, 0.16f, 1.0f}),
                                                Paint({0.36f, 0.38f, 0.46f, 1.0f}),
                                                Paint({0.55f, 0.30f, 0.16f, 1.0f})};
  std::shared_ptr<Material> door = Paint({0.40f, 0.25f, 0.14f, 1.0f});
  std::shared_ptr<Material> window = Paint({0.55f, 0.78f, 0.95f, 1.0f});
  std::shared_ptr<Material> white = Paint({0.96f, 0.96f, 0.96f, 1.0f});
  std::shared_ptr<Material> hay = Paint({0.92f, 0.78f, 0.36f, 1.0f});
  std::shared_ptr<Material> red = Paint({0.88f, 0.22f, 0.20f, 1.0f});
  std::shared_ptr<Material> steel = Paint({0.55f, 0.57f, 0.62f, 1.0f});
  std::shared_ptr<Material> billboard = Paint({0.20f, 0.46f, 0.92f, 1.0f});
  std::shared_ptr<Material> gold = Paint({1.0f, 0.80f, 0.18f, 1.0f});
  std::shared_ptr<Material> wood = Paint({0.62f, 0.42f, 0.24f, 1.0f});
};

const Paints& Colours() {
  static const Paints paints;
  return paints;
}

/// The scatter of one tile: a fixed function of the tile's style and a running count, so every
/// tile of one index looks the same on every run.
class Scatter {
 public:
  explicit Scatter(int style) : m_salt(0x5CE7u + static_cast<std::uint32_t>(style) * 7919u) {}
  float Range(float a, float b) { return HashNoise::Range(a, b, m_next++, m_salt); }
  int Pick(int n) { return std::min(n - 1, static_cast<int>(Range(0.0f, static_cast<float>(n)))); }

 private:
  std::uint32_t m_salt;
  std::uint32_t m_next = 0;
};

Object& Part(Object& root, const char* name, Shape shape, vec3 at, vec3 size,
             const std::shared_ptr<Material>& paint, vec3 euler = vec3(0.0f)) {
  return AddMesh(root, name, shape, at, size, paint, euler);
}

/// A blocky tree, `height` metres tall: a square trunk under one or two turned cubes of leaves.
void Tree(Object& root, vec3 at, float height, Scatter& s) {
  const Paints& p = Colours();
  const auto& crown = p.leaves[static_cast<std::size_t>(s.Pick(3))];
  const float trunkHeight = height * 0.45f;
  Part(root, "TreeTrunk", Shape::Box, at + vec3(0.0f, trunkHeight * 0.5f, 0.0f),
       {0.4f, trunkHeight, 0.4f}, p.trunk);
  const float cube = height * 0.5f;
  const float turn = s.Range(0.0f, 90.0f);
  Part(root, "TreeCrown", Shape::Box, at + vec3(0.0f, trunkHeight + cube * 0.4f, 0.0f), vec3(cube),
       crown, {0.0f, turn, 0.0f});
  if (s.Range(0.0f, 1.0f) < 0.5f) {
    Part(root, "TreeCrown", Shape::Box, at + vec3(0.0f, trunkHeight + cube * 1.05f, 0.0f),
         vec3(cube * 0.6f), crown, {0.0f, turn + 45.0f, 0.0f});
  }
}

/// A pine: a short trunk under three turned tiers, each smaller than the one below.
void Pine(Object& root, vec3 at, float height, Scatter& s) {
  const Paints& p = Colours();
  Part(root, "PineTrunk", Shape::Box, at + vec3(0.0f, height * 0.1f, 0.0f),
       {0.35f, height * 0.2f, 0.35f}, p.trunk);
  const float turn = s.Range(0.0f, 90.0f);
  for (int tier = 0; tier < 3; ++tier) {
    const float k = 1.0f - 0.28f * static_cast<float>(tier);
    const float w = height * 0.42f * k;
    Part(root, "PineTier", Shape::Box,
         at + vec3(0.0f, height * (0.3f + 0.24f * static_cast<float>(tier)), 0.0f),
         {w, height * 0.26f, w}, p.pine, {0.0f, turn + 30.0f * static_cast<float>(tier), 0.0f});
  }
}

void Bush(Object& root, vec3 at, Scatter& s) {
  const float size = s.Range(0.8f, 1.4f);
  Part(root, "Bush", Shape::Box, at + vec3(0.0f, size * 0.35f, 0.0f),
       {size, size * 0.7f, size * 0.9f}, Colours().bush, {0.0f, s.Range(0.0f, 90.0f), 0.0f});
}

void Rock(Object& root, vec3 at, Scatter& s) {
  const vec3 size{s.Range(0.8f, 2.0f), s.Range(0.5f, 1.2f), s.Range(0.8f, 1.6f)};
  Part(root, "Rock", Shape::Box, at + vec3(0.0f, size.y * 0.4f, 0.0f), size,
       Colours().rock[static_cast<std::size_t>(s.Pick(2))],
       {s.Range(-12.0f, 12.0f), s.Range(0.0f, 90.0f), s.Range(-12.0f, 12.0f)});
}

/// A gable roof over a `width` by `depth` block whose top is at `top`: a box turned a quarter
/// about the ridge, half of it inside the block.
void Roof(Object& root, vec3 at, float width, float depth, float top,
          const std::shared_ptr<Material>& paint) {
  const float side = width * 0.72f;
  Part(root, "Roof", Shape::Box, at + vec3(0.0f, top, 0.0f), {side, side, depth + 0.4f}, paint,
       {0.0f, 0.0f, 45.0f});
}

/// A small house facing the track (its door toward x = 0): walls, roof, door and two windows.
void House(Object& root, vec3 at, float side, Scatter& s) {
  const Paints& p = Colours();
  const float w = s.Range(4.0f, 6.0f);
  const float d = s.Range(4.0f, 6.0f);
  const float h = s.Range(2.8f, 3.6f);
  const std::size_t look = static_cast<std::size_t>(s.Pick(3));
  Part(root, "HouseWalls", Shape::Box, at + vec3(0.0f, h * 0.5f, 0.0f), {w, h, d}, p.wall[look]);
  Roof(root, at, w, d, h, p.roof[look]);
  const float face = at.x - side * (w * 0.5f + 0.05f);
  Part(root, "HouseDoor", Shape::Box, {face, 0.9f, at.z}, {0.12f, 1.8f, 1.0f}, p.door);
  for (const float dz : {-d * 0.3f, d * 0.3f}) {
    Part(root, "HouseWindow", Shape::Box, {face, h * 0.6f, at.z + dz}, {0.12f, 0.8f, 0.8f},
         p.window);
  }
}

void Haystack(Object& root, vec3 at, Scatter& s) {
  const float r = s.Range(0.8f, 1.1f);
  Part(root, "Haystack", Shape::Cylinder, at + vec3(0.0f, r, 0.0f), {2.0f * r, 2.0f * r, 2.0f * r},
       Colours().hay, {90.0f, s.Range(0.0f, 90.0f), 0.0f});
}

enum class Cluster { Grove, Pines, Rocks, Farm, Meadow };

/// One cluster of scenery around `centre`, on the side `side` (-1 or +1) of the track.
void BuildCluster(Object& root, vec3 centre, float side, Scatter& s) {
  const auto kind = static_cast<Cluster>(s.Pick(5));
  const auto near = [&](float spread) {
    vec3 at = centre + vec3(s.Range(-spread, spread), 0.0f, s.Range(-spread * 1.5f, spread * 1.5f));
    // Never out onto the track nor off the ground's edge.
    at.x = side * std::clamp(std::abs(at.x), kClusterNear - 2.0f, kGroundWidth * 0.5f - 1.0f);
    return at;
  };
  switch (kind) {
    case Cluster::Grove: {
      const int n = 3 + s.Pick(3);
      for (int i = 0; i < n; ++i) Tree(root, near(5.0f), s.Range(4.0f, 7.5f), s);
      Bush(root, near(4.0f), s);
      break;
    }
    case Cluster::Pines: {
      const int n = 3 + s.Pick(2);
      for (int i = 0; i < n; ++i) Pine(root, near(4.5f), s.Range(5.0f, 9.0f), s);
      Rock(root, near(4.0f), s);
      break;
    }
    case Cluster::Rocks: {
      const int n = 2 + s.Pick(3);
      for (int i = 0; i < n; ++i) Rock(root, near(3.0f), s);
      Bush(root, near(3.0f), s);
      Bush(root, near(3.0f), s);
      break;
    }
    case Cluster::Farm: {
      House(root, centre, side, s);
      Haystack(root, near(4.0f) + vec3(0.0f, 0.0f, 4.0f), s);
      Tree(root, near(4.0f) - vec3(0.0f, 0.0f, 4.0f), s.Range(4.5f, 6.5f), s);
      break;
    }
    case Cluster::Meadow: {
      for (int i = 0; i < 3; ++i) Bush(root, near(4.0f), s);
      Tree(root, near(3.0f), s.Range(4.0f, 6.0f), s);
      break;
    }
  }
}

/// A windmill: a white tower in two steps, a cap, and four sails facing the track.
void Windmill(Object& root, vec3 at, float side) {
  const Paints& p = Colours();
  Part(root, "WindmillTower", Shape::Cylinder, at + vec3(0.0f, 3.5f, 0.0f), {4.4f, 7.0f, 4.4f},
       p.white);
  Part(root, "WindmillTower", Shape::Cylinder, at + vec3(0.0f, 9.0f, 0.0f), {3.4f, 4.0f, 3.4f},
       p.white);
  Part(root, "WindmillCap", Shape::Box, at + vec3(0.0f, 11.6f, 0.0f), {3.0f, 1.6f, 3.0f}, p.roof[0],
       {0.0f, 45.0f, 0.0f});
  const vec3 hub = at + vec3(-side * 1.9f, 10.4f, 0.0f);
  Part(root, "WindmillHub", Shape::Box, hub, {0.6f, 0.8f, 0.8f}, p.wood);
  for (const float turn : {20.0f, 110.0f}) {
    Part(root, "WindmillSail", Shape::Box, hub + vec3(-side * 0.2f, 0.0f, 0.0f),
         {0.15f, 11.0f, 0.9f}, p.wood, {turn, 0.0f, 0.0f});
  }
}

/// A water tower: four legs, a red tank with a white band, and its cap.
void WaterTower(Object& root, vec3 at) {
  const Paints& p = Colours();
  for (const float dx : {-1.6f, 1.6f}) {
    for (const float dz : {-1.6f, 1.6f}) {
      Part(root, "TowerLeg", Shape::Box, at + vec3(dx, 4.0f, dz), {0.3f, 8.0f, 0.3f}, p.steel);
    }
  }
  Part(root, "TowerTank", Shape::Cylinder, at + vec3(0.0f, 9.6f, 0.0f), {5.0f, 3.4f, 5.0f}, p.red);
  Part(root, "TowerBand", Shape::Cylinder, at + vec3(0.0f, 9.6f, 0.0f), {5.1f, 0.6f, 5.1f},
       p.white);
  Part(root, "TowerCap", Shape::Box, at + vec3(0.0f, 11.6f, 0.0f), {3.6f, 0.6f, 3.6f}, p.steel,
       {0.0f, 45.0f, 0.0f});
}

/// A billboard on two posts, turned to face the ride: a blue board in a white frame with a big
/// gold coin.
void Billboard(Object& root, vec3 at, float side) {
  const Paints& p = Colours();
  const float turn = -side * 35.0f;
  for (const float dz : {-3.5f, 3.5f}) {
    const vec3 post = at + vec3(side * dz * std::sin(glm::radians(35.0f)), 2.5f,
                                dz * std::cos(glm::radians(35.0f)));
    Part(root, "BillboardPost", Shape::Box, post, {0.4f, 5.0f, 0.4f}, p.steel, {0.0f, turn, 0.0f});
  }
  Object& board = root.scene().CreateObject("Billboard", &root);
  board.transform().SetLocalPosition(at + vec3(0.0f, 7.0f, 0.0f));
  board.transform().SetLocalEulerAngles({0.0f, 90.0f + turn, 0.0f});
  Part(board, "BillboardFrame", Shape::Box, vec3(0.0f), {10.6f, 4.6f, 0.3f}, p.white);
  Part(board, "BillboardFace", Shape::Box, {0.0f, 0.0f, -0.05f}, {10.0f, 4.0f, 0.3f}, p.billboard);
  Part(board, "BillboardCoin", Shape::Cylinder, {-2.8f, 0.0f, -0.25f}, {3.0f, 0.2f, 3.0f}, p.gold,
       {90.0f, 0.0f, 0.0f});
  Part(board, "BillboardStripe", Shape::Box, {1.8f, 0.6f, -0.25f}, {4.4f, 0.7f, 0.1f}, p.white);
  Part(board, "BillboardStripe", Shape::Box, {1.4f, -0.6f, -0.25f}, {3.6f, 0.7f, 0.1f}, p.gold);
}

/// A red barn with a white cross on its doors and a grey roof.
void Barn(Object& root, vec3 at, float side) {
  const Paints& p = Colours();
  Part(root, "BarnWalls", Shape::Box, at + vec3(0.0f, 3.0f, 0.0f), {8.0f, 6.0f, 10.0f}, p.wall[1]);
  Roof(root, at, 8.0f, 10.0f, 6.0f, p.roof[1]);
  const float face = at.x - side * 4.05f;
  Part(root, "BarnDoor", Shape::Box, {face, 2.0f, at.z}, {0.1f, 4.0f, 3.6f}, p.white);
  for (const float turn : {48.0f, -48.0f}) {
    Part(root, "BarnCross", Shape::Box, {face - side * 0.06f, 2.0f, at.z}, {0.1f, 5.2f, 0.35f},
         p.wall[1], {turn, 0.0f, 0.0f});
  }
}

/// Landmark `n` of a tile: a windmill, a water tower, a billboard or a barn, in turn.
void Landmark(Object& root, int n, vec3 at, float side) {
  switch (n % 4) {
    case 0:
      Windmill(root, at, side);
      break;
    case 1:
      Billboard(root, at, side);
      break;
    case 2:
      WaterTower(root, at);
      break;
    default:
      Barn(root, at, side);
      break;
  }
}

/// Buildings up to this height get a gable roof; taller ones a flat one.
constexpr float kGableUpTo = 13.0f;

/// Gives a solid building the look of a house: a roof, and windows on the side facing the track.
void DressBuilding(Object& root, vec3 at, vec3 size, float side, Scatter& s) {
  const Paints& p = Colours();
  const std::size_t look = static_cast<std::size_t>(s.Pick(3));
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

/// Lighter bands across the ground, clusters of trees, rocks, bushes and farms along both sides,
/// and a landmark every so often. Positions are a fixed function of the tile's style, so every
/// tile of one index looks the same.
void Scenery(Object& root, float length, int style) {
  const Paints& p = Colours();
  for (float z = kBandStep * 0.5f; z < length; z += kBandStep) {
    Part(root, "GroundBand", Shape::Box, {0.0f, 0.01f, z}, {kGroundWidth, 0.02f, kBandLength},
         p.band);
  }
  Scatter s(style);
  for (float z = kClusterStep * 0.5f; z < length; z += kClusterStep) {
    for (const float side : {-1.0f, 1.0f}) {
      const float cz =
          std::clamp(z + s.Range(-kClusterJitter, kClusterJitter), 5.0f, length - 5.0f);
      BuildCluster(root, {side * s.Range(kClusterNear, kClusterFar), 0.0f, cz}, side, s);
    }
  }
  int n = style;
  for (float z = kLandmarkStep * 0.5f; z < length; z += kLandmarkStep, ++n) {
    const float side = n % 2 == 0 ? 1.0f : -1.0f;
    // Clear of the solid buildings' row, which stands at kSceneryX.
    Landmark(root, n, {side * (kLandmarkX + 2.0f), 0.0f, z + kSceneryStep * 0.25f}, side);
  }
}

/// `style` varies the scenery between tiles without drawing the engine's random numbers.
void BuildTile(Object& root, float length, int style) {
  Object& ground =
      AddSolid(root, "BoxGround", {0.0f, -0.5f, length * 0.5f}, {kGroundWidth, 1.0f, length});
  ground.SetTag("Ground");
  Scatter dress(style + 101);
  int n = 0;
  for (float z = kSceneryStep * 0.5f; z < length; z += kSceneryStep, ++n) {
    for (const float side : {-1.0f, 1.0f}) {
      const int kind = (n + style + (side > 0.0f ? 1 : 0)) % 3;
      const float x = side * (kSceneryX + static_cast<float>((n * 7 + style * 3) % 5));
      if (kind == 0) {
        const float h = 8.0f + static_cast<float>((n * 5 + style) % 4) * 4.0f;
        AddSolid(root, "BoxBuilding", {x, h * 0.5f, z}, {8.0f, h, 8.0f});
        DressBuilding(root, {x, h * 0.5f, z}, {8.0f, h, 8.0f}, side, dress);
      }
    }
  }
  Scenery(root, length, style);
}

}  // namespace

Template GroundTileTemplate(int index, float length) {
  return Template{"Tile" + std::to_string(index), [index, length](Object& root) {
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
