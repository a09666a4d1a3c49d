// The ground tiles' scenery: the same for every tile of one index, grouped in clusters off the
// track, a landmark every so often, a band of country after another, no piece that the physics
// sees, and a bounded drawing cost.
#include "content/TileContent.h"

#include "content/SceneryBands.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PrimitiveMeshes.h"

namespace zv {
namespace {

constexpr float kLength = 1448.0f;

/// One drawn piece of a tile: its name, where it stands and how big it is.
struct Piece {
  std::string name;
  glm::vec3 at;
  glm::vec3 size;
  bool operator==(const Piece&) const = default;
};

std::vector<Piece> Pieces(Object& tile) {
  std::vector<Piece> out;
  for (MeshRenderer* r : tile.GetComponentsInChildren<MeshRenderer>(true)) {
    out.push_back({r->object().name(), r->object().transform().position(),
                   r->size * r->object().transform().lossyScale()});
  }
  return out;
}

std::size_t Triangles(Object& tile) {
  std::size_t n = 0;
  for (MeshRenderer* r : tile.GetComponentsInChildren<MeshRenderer>(true)) {
    switch (r->shape) {
      case MeshRenderer::Shape::Box:
        n += PrimitiveMeshes::Box(glm::vec3(1.0f)).triangleCount();
        break;
      case MeshRenderer::Shape::Sphere:
        n += PrimitiveMeshes::Sphere(0.5f).triangleCount();
        break;
      case MeshRenderer::Shape::Capsule:
        n += PrimitiveMeshes::Capsule(0.5f, 2.0f).triangleCount();
        break;
      case MeshRenderer::Shape::Cylinder:
        n += PrimitiveMeshes::Cylinder(0.5f, 1.0f).triangleCount();
        break;
      case MeshRenderer::Shape::Cone:
        n += PrimitiveMeshes::Cone(0.5f, 1.0f, MeshLibrary::kConeSides).triangleCount();
        break;
      case MeshRenderer::Shape::Pyramid:
        n += PrimitiveMeshes::Pyramid(glm::vec3(1.0f)).triangleCount();
        break;
    }
  }
  return n;
}

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

/// Which landmark a piece belongs to, or empty.
std::string LandmarkOf(const std::string& name) {
  for (const char* kind : {"Windmill", "Billboard", "Tower", "Barn", "Church", "Jetty", "Mast"}) {
    if (StartsWith(name, kind)) return kind;
  }
  return "";
}

bool IsClusterPiece(const std::string& name) {
  for (const char* kind : {"Tree", "Pine", "Rock", "Bush", "House", "Haystack"}) {
    if (StartsWith(name, kind)) return true;
  }
  return false;
}

class TileContentTest : public ::testing::TestWithParam<int> {
 protected:
  Object& Tile(Scene& in) { return in.Instantiate(GroundTileTemplate(GetParam(), kLength)); }
  Scene scene;
};

TEST_P(TileContentTest, EveryTileOfAnIndexIsTheSame) {
  Scene other;
  const std::vector<Piece> a = Pieces(Tile(scene));
  const std::vector<Piece> b = Pieces(Tile(other));
  ASSERT_GT(a.size(), 100u);
  EXPECT_EQ(a, b);
}

TEST_P(TileContentTest, SceneryStandsInClustersOffTheTrackWithALandmarkEverySoOften) {
  const std::vector<Piece> pieces = Pieces(Tile(scene));
  std::vector<glm::vec3> cluster;
  std::map<std::string, std::vector<float>> landmarks;
  for (const Piece& p : pieces) {
    if (IsClusterPiece(p.name)) cluster.push_back(p.at);
    if (const std::string kind = LandmarkOf(p.name); !kind.empty())
      landmarks[kind].push_back(p.at.z);
  }
  ASSERT_GT(cluster.size(), 200u);
  for (const glm::vec3& at : cluster) {
    EXPECT_GE(std::abs(at.x), 9.0f) << "clear of the track at z " << at.z;
    EXPECT_LE(std::abs(at.x), 30.0f) << "on the ground at z " << at.z;
    // Grouped: another piece stands near every piece.
    float nearest = 1e9f;
    for (const glm::vec3& other : cluster) {
      if (&other != &at && other != at)
        nearest =
            std::min(nearest, glm::distance(glm::vec2(at.x, at.z), glm::vec2(other.x, other.z)));
    }
    EXPECT_LT(nearest, 12.0f) << "alone at x " << at.x << ", z " << at.z;
  }
  // Both sides, all along the tile: no stretch of 150 m without a cluster.
  for (const float side : {-1.0f, 1.0f}) {
    for (float z = 0.0f; z + 150.0f < kLength; z += 50.0f) {
      const bool any = std::any_of(cluster.begin(), cluster.end(), [&](const glm::vec3& at) {
        return at.x * side > 0.0f && at.z >= z && at.z < z + 150.0f;
      });
      EXPECT_TRUE(any) << "side " << side << " from z " << z;
    }
  }
  // Each band's own: a tile spans four or five bands.
  EXPECT_GE(landmarks.size(), 6u) << "windmill, barn, church, jetty, billboard, mast, water tower";
  std::vector<float> zs;
  for (const auto& [kind, at] : landmarks) zs.insert(zs.end(), at.begin(), at.end());
  std::sort(zs.begin(), zs.end());
  ASSERT_FALSE(zs.empty());
  EXPECT_LT(zs.front(), 350.0f);
  for (std::size_t i = 1; i < zs.size(); ++i)
    EXPECT_LT(zs[i] - zs[i - 1], 350.0f) << "a landmark every so often";
}

TEST_P(TileContentTest, ThePhysicsSeesOnlyTheGroundAndTheBuildingsAndTheCostIsBounded) {
  Object& tile = Tile(scene);
  std::set<std::string> solids;
  for (Collider* c : tile.GetComponentsInChildren<Collider>(true))
    solids.insert(c->object().name());
  EXPECT_EQ(solids, (std::set<std::string>{"BoxGround", "BoxBuilding"}));
  // The drawing budget of one tile (about a seventh of it is in view): a few thousand low-poly
  // triangles, in a few hundred objects.
  EXPECT_LT(Triangles(tile), 9000u);
  EXPECT_LT(tile.GetComponentsInChildren<MeshRenderer>(true).size(), 600u);
}

TEST_P(TileContentTest, EachBandOfCountryHasItsOwnFeaturesAndLandmarksAndNoneElsewhere) {
  const float origin = static_cast<float>(GetParam()) * kLength;
  const std::vector<Piece> pieces = Pieces(Tile(scene));
  const std::vector<std::pair<const char*, SceneryBand>> owned{
      {"Fence", SceneryBand::Meadow},   {"Church", SceneryBand::Village},
      {"LakeWater", SceneryBand::Lake}, {"Jetty", SceneryBand::Lake},
      {"Hill", SceneryBand::Hills},     {"Mast", SceneryBand::Hills},
      {"TowerTank", SceneryBand::Town}};
  std::map<std::string, int> seen;
  for (const Piece& p : pieces) {
    for (const auto& [prefix, band] : owned) {
      if (!StartsWith(p.name, prefix)) continue;
      ++seen[prefix];
      EXPECT_EQ(SceneryBandAt(origin + p.at.z), band) << p.name << " at z " << p.at.z;
    }
    if (StartsWith(p.name, "LakeWater")) {
      EXPECT_GE(std::abs(p.at.x) - p.size.x * 0.5f, 9.0f) << "the track stays dry";
    }
  }
  // Every band wholly inside the tile shows its features (a jetty only clear of the buildings).
  for (const auto& [prefix, band] : owned) {
    const bool whole = [&, b = band] {
      for (float z = std::ceil(origin / kSceneryBandRun) * kSceneryBandRun;
           z + kSceneryBandRun <= origin + kLength; z += kSceneryBandRun) {
        if (SceneryBandAt(z) == b) return true;
      }
      return false;
    }();
    if (whole && std::string(prefix) != "Jetty") {
      EXPECT_GT(seen[prefix], 0) << prefix;
    }
  }
  // A few hundred metres a band: the ground's tinted stripes change with them.
  std::set<std::string> tints;
  for (MeshRenderer* r : Tile(scene).GetComponentsInChildren<MeshRenderer>(true)) {
    if (r->object().name() != "GroundBand") continue;
    const glm::vec4 c = r->color();
    tints.insert(std::to_string(c.r) + "," + std::to_string(c.g));
  }
  EXPECT_GE(tints.size(), 4u);
}

INSTANTIATE_TEST_SUITE_P(Tiles, TileContentTest, ::testing::Values(0, 1, 2));

}  // namespace
}  // namespace zv
